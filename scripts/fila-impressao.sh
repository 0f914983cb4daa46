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

# --- The print service and the PDF printer.
if ! command -v cupsd >/dev/null 2>&1 || ! [ -x /usr/lib/cups/backend/cups-pdf ]; then
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq cups printer-driver-cups-pdf poppler-utils >/dev/null
fi
if ! lpstat -r >/dev/null 2>&1; then
  $sudo_cmd cupsd # a machine without a service manager: started by hand
  for _ in $(seq 1 50); do lpstat -r >/dev/null 2>&1 && break; sleep 0.2; done
fi
lpstat -r >/dev/null
# Where cups-pdf writes the jobs: a folder of this run.
saida_fila="$(mktemp -d)"
chmod 1777 "$saida_fila"
conf=/etc/cups/cups-pdf.conf
$sudo_cmd sed -i -e '/^Out /d' -e '/^AnonDirName /d' "$conf"
printf 'Out %s\nAnonDirName %s\n' "$saida_fila" "$saida_fila" | $sudo_cmd tee -a "$conf" >/dev/null
ppd="$(find /usr/share/ppd /usr/share/cups/model -iname 'CUPS-PDF_opt.ppd*' 2>/dev/null | head -n1)"
[ -n "$ppd" ] || ppd="$(find /usr/share/ppd /usr/share/cups/model -iname 'CUPS-PDF*.ppd*' 2>/dev/null | head -n1)"
$sudo_cmd lpadmin -p "$fila" -E -v cups-pdf:/ -P "$ppd" -o PageSize=A4
echo "fila: $fila ($(lpstat -v "$fila"))"

# --- The program and the demo pharmacy's month.
[ -f "$raiz/build/CMakeCache.txt" ] || "$raiz/scripts/compila.sh"
cmake --build "$raiz/build" -j"$(nproc)" --target receituario livro criabancos geradados imprimefila >/dev/null
export TORVENIA_DIR="$(mktemp -d)"
trap 'rm -rf "$TORVENIA_DIR"' EXIT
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

# --- The comparison.
paginas() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }
# Size of page N in points, rounded, with its orientation.
tamanho() {
  pdfinfo -f "$2" -l "$2" "$1" | awk -v p="$2" '$1 == "Page" && $2 == p && $3 == "size:" {
    w = int($4 + 0.5); h = int($6 + 0.5); print w "x" h " " (w > h ? "paisagem" : "retrato") }'
}
rotacao() { pdfinfo -f "$2" -l "$2" "$1" | awk -v p="$2" '$1 == "Page" && $2 == p && $3 == "rot:" {print $4}'; }
texto() { pdftotext -f "$2" -l "$2" "$1" - | tr -s ' \t\n\f' ' ' | sed 's/^ //; s/ $//'; }

falhas=0
pr="$(paginas "$referencia")"; pi="$(paginas "$impresso")"
echo "páginas: PDF $pr, fila $pi"
[ "$pr" = "$pi" ] || { echo "DIFERENTE: número de páginas"; falhas=$((falhas + 1)); }
for p in $(seq 1 "$pr"); do
  [ "$p" -le "$pi" ] || break
  tr_="$(tamanho "$referencia" "$p") rot $(rotacao "$referencia" "$p")"
  ti="$(tamanho "$impresso" "$p") rot $(rotacao "$impresso" "$p")"
  if [ "$tr_" != "$ti" ]; then
    echo "página $p: tamanho DIFERENTE: PDF $tr_, fila $ti"; falhas=$((falhas + 1))
  fi
  if [ "$(texto "$referencia" "$p")" != "$(texto "$impresso" "$p")" ]; then
    echo "página $p: texto DIFERENTE"; falhas=$((falhas + 1))
    diff <(texto "$referencia" "$p" | tr ' ' '\n') <(texto "$impresso" "$p" | tr ' ' '\n') | head -n 10 || true
  fi
done
echo "página 1: PDF $(tamanho "$referencia" 1), fila $(tamanho "$impresso" 1)"
echo "arquivo da fila: $impresso"
if [ "$falhas" -eq 0 ]; then
  echo "IGUAIS: $pr páginas, mesmo tamanho e orientação, mesmo texto em cada página"
else
  echo "$falhas diferença(s)"
  exit 1
fi
