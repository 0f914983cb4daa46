#!/usr/bin/env bash
# fila-impressao.sh: the book printed on a print queue, as a pharmacist prints
# on paper, compared with the book's PDF. Installs the system's print service
# (cups) with a PDF printer (cups-pdf) and a queue for it, prepares the demo
# pharmacy's month, prints the book from the window's print path (preview,
# "Imprimir...", the queue chosen in the print dialog) and compares what the
# queue wrote with `livro mostrar --pdf`: page count, page size and
# orientation, and each page's text. Not part of CI: it changes the machine's
# print service (run it as root, or with sudo at hand).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
fila="${RMG_FILA:-RMG_Livro_PDF}"
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

cupsd_proprio=""
export TORVENIA_DIR="$(mktemp -d)"
encerra() {
  rm -rf "$TORVENIA_DIR"
  [ -z "$cupsd_proprio" ] || $sudo_cmd kill "$cupsd_proprio" 2>/dev/null || true
}
trap encerra EXIT

# --- The print service and the PDF printer.
if ! command -v cupsd >/dev/null 2>&1 || ! [ -x /usr/lib/cups/backend/cups-pdf ]; then
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq cups printer-driver-cups-pdf poppler-utils >/dev/null
fi
servico_ativo() { LC_ALL=C lpstat -r 2>/dev/null | grep -q 'is running'; }
# A machine without a service manager: the print service is started here, in
# the foreground of a background job, and stopped again when the script ends.
if ! servico_ativo; then
  $sudo_cmd mkdir -p /run/cups
  $sudo_cmd cupsd -f &
  cupsd_proprio=$!
  for _ in $(seq 1 50); do servico_ativo && break; sleep 0.2; done
fi
servico_ativo || { echo "FALHA: o serviço de impressão (cupsd) não está rodando" >&2; exit 1; }
# Where cups-pdf writes the jobs: a folder of this run.
saida_fila="$(mktemp -d)"
chmod 1777 "$saida_fila"
conf=/etc/cups/cups-pdf.conf
$sudo_cmd sed -i -e '/^Out /d' -e '/^AnonDirName /d' "$conf"
printf 'Out %s\nAnonDirName %s\n' "$saida_fila" "$saida_fila" | $sudo_cmd tee -a "$conf" >/dev/null
ppd="$(find /usr/share/ppd /usr/share/cups/model -iname 'CUPS-PDF_opt.ppd*' 2>/dev/null | head -n1)"
[ -n "$ppd" ] || ppd="$(find /usr/share/ppd /usr/share/cups/model -iname 'CUPS-PDF*.ppd*' 2>/dev/null | head -n1)"
# The PDF reaches cups-pdf as PostScript; made by cairo, the fonts keep their
# text (poppler's and Ghostscript's own conversions keep only the glyphs, and
# the written file's text could not be compared).
$sudo_cmd lpadmin -p "$fila" -E -v cups-pdf:/ -P "$ppd" -o PageSize=A4 -o pdftops-renderer-default=pdftocairo
echo "fila: $fila ($(lpstat -v "$fila"))"

# --- The program and the demo pharmacy's month.
[ -f "$raiz/build/CMakeCache.txt" ] || "$raiz/scripts/compila.sh"
cmake --build "$raiz/build" -j"$(nproc)" --target receituario livro criabancos geradados imprimefila >/dev/null
"$raiz/scripts/prepara-demo.sh" "$TORVENIA_DIR" "$raiz/build"
LIVRO_SENHA=1234 "$raiz/build/livro" preparar --inicio 01/11/2026 --fim 30/11/2026 \
  --pdf "$TORVENIA_DIR/preparado.pdf" --usuario DEMO >/dev/null
referencia="$TORVENIA_DIR/livro.pdf"
LIVRO_SENHA=1234 "$raiz/build/livro" mostrar --pdf "$referencia" --usuario DEMO >/dev/null

# --- The book from the window to the queue.
antes="$(ls "$saida_fila" | wc -l)"
QT_QPA_PLATFORM=offscreen "$raiz/build/scripts/imprimefila" "$raiz/build" "$fila"
impresso=""
for _ in $(seq 1 600); do
  impresso="$(ls -t "$saida_fila"/*.pdf 2>/dev/null | head -n1 || true)"
  if [ -n "$impresso" ] && [ "$(ls "$saida_fila" | wc -l)" -gt "$antes" ] && ! lpstat -o "$fila" 2>/dev/null | grep -q .; then
    break
  fi
  sleep 0.5
done
[ -n "$impresso" ] || { echo "FALHA: a fila não escreveu nenhum arquivo em $saida_fila" >&2; exit 1; }
sleep 1 # the file is complete once the job has left the queue

# --- The comparison. A landscape book goes to a portrait sheet turned a
# quarter: the same paper, the content still landscape. The text is compared
# word by word, per page, in any order (the turn changes the reading order).
paginas() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }
# The sheet of page N: its size in points, the shorter side first.
folha() {
  pdfinfo -f "$2" -l "$2" "$1" 2>/dev/null | awk -v p="$2" '$1 == "Page" && $2 == p && $3 == "size:" {
    w = int($4 + 0.5); h = int($6 + 0.5); if (w > h) { t = w; w = h; h = t }; print w "x" h }'
}
# How page N is read: "paisagem" or "retrato", from the sheet and from the
# direction of its words (wider than tall: along the sheet).
orientacao() {
  pdftotext -f "$2" -l "$2" -bbox "$1" - 2>/dev/null | awk '
    /<page / { match($0, /width="[0-9.]+"/); w = substr($0, RSTART + 7, RLENGTH - 8) + 0
               match($0, /height="[0-9.]+"/); h = substr($0, RSTART + 8, RLENGTH - 9) + 0 }
    /<word / { match($0, /xMin="[0-9.]+"/); x0 = substr($0, RSTART + 6, RLENGTH - 7) + 0
               match($0, /yMin="[0-9.]+"/); y0 = substr($0, RSTART + 6, RLENGTH - 7) + 0
               match($0, /xMax="[0-9.]+"/); x1 = substr($0, RSTART + 6, RLENGTH - 7) + 0
               match($0, /yMax="[0-9.]+"/); y1 = substr($0, RSTART + 6, RLENGTH - 7) + 0
               if (length($0) - index($0, ">") > 12) { if (x1 - x0 > y1 - y0) deitadas++; else empe++ } }
    END { paisagem = (w > h); if (empe > deitadas) paisagem = !paisagem; print (paisagem ? "paisagem" : "retrato") }'
}
# A ligature (the "fi" of "Purificada") reaches the queue as a glyph without
# its letters, read as a blank: both texts read it so; control characters
# that stand for no letter are dropped.
palavras() {
  pdftotext -f "$2" -l "$2" "$1" - 2>/dev/null | perl -CSD -pe 's/[\x{FB00}-\x{FB06}]/ /g; s/[\x00-\x08\x0e-\x1f]//g' |
    tr -s ' \t\n\f' '\n' | grep -v '^$' | LC_ALL=C sort
}

falhas=0
pr="$(paginas "$referencia")"; pi="$(paginas "$impresso")"
echo "páginas: PDF $pr, fila $pi"
[ "$pr" = "$pi" ] || { echo "DIFERENTE: número de páginas"; falhas=$((falhas + 1)); }
for p in $(seq 1 "$pr"); do
  [ "$p" -le "$pi" ] || break
  fr="$(folha "$referencia" "$p") $(orientacao "$referencia" "$p")"
  fi_="$(folha "$impresso" "$p") $(orientacao "$impresso" "$p")"
  if [ "$fr" != "$fi_" ]; then
    echo "página $p: folha DIFERENTE: PDF $fr, fila $fi_"; falhas=$((falhas + 1))
  fi
  if ! diff -q <(palavras "$referencia" "$p") <(palavras "$impresso" "$p") >/dev/null; then
    echo "página $p: texto DIFERENTE"; falhas=$((falhas + 1))
    diff <(palavras "$referencia" "$p") <(palavras "$impresso" "$p") | head -n 10 || true
  fi
done
echo "página 1: PDF $(folha "$referencia" 1) pts $(orientacao "$referencia" 1) (folha em $(pdfinfo "$referencia" 2>/dev/null | awk '/^Page size:/ {print $3 "x" $5}')), fila $(folha "$impresso" 1) pts $(orientacao "$impresso" 1) (folha em $(pdfinfo "$impresso" 2>/dev/null | awk '/^Page size:/ {print $3 "x" $5}'))"
echo "palavras: PDF $(pdftotext "$referencia" - | wc -w), fila $(pdftotext "$impresso" - 2>/dev/null | wc -w)"
echo "arquivo da fila: $impresso"
if [ "$falhas" -eq 0 ]; then
  echo "IGUAIS: $pr páginas, mesma folha e orientação, o mesmo texto em cada página"
else
  echo "$falhas diferença(s)"
  exit 1
fi
