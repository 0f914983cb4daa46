#!/usr/bin/env bash
# confiabilidade.sh [PASTA_DO_BUILD]
#
# Reliability figures of the book runs of `livro` against a private Firebird
# server on 127.0.0.1 (its own root folder, port, lock folder and security
# database; the system's own server and configuration are left alone), over
# the demo pharmacy. Not part of CI: it takes minutes and prints what it
# measured, one line per figure, without judging.
#
#   1. the server killed in the middle of a preparation, started again, and
#      the run repeated: exit statuses, book lines against booked formulas,
#      numbers used twice;
#   2. two stations of one store preparing the same period at once, and two
#      stations of different stores;
#   3. a row of the period locked by another program during a preparation:
#      how long until the run ends and what it says;
#   4. SIGTERM and SIGINT (once, and twice close together) while a big book
#      is drawn over an earlier PDF: time to exit, exit status, whether the
#      earlier file is byte for byte the same, files left beside it;
#   5. two stores started together at several offsets: which run is refused
#      and when, whether the refused store kept its lines, and whether the
#      other book is complete (its check) with no number lost or repeated;
#   6. the components of an order locked by another program during a
#      preparation: how long until the run ends and what it says;
#   7. SIGTERM to the window in the middle of a preparation: time to exit,
#      dialogs shown, the in-use marker;
#   8. the run stopped while its printout is recorded (the replaced record,
#      the new one and the next folha are one statement, held here by another
#      program): the run killed, the server killed, the lock wait left to end;
#      the record before and after, the preparation's mark, the rerun;
#   9. five stations of three stores started together, several rounds (the
#      third store and two stations are added for it): who ran, who was
#      refused and whom the refusal named; each store's book at the end;
#  10. `livro configurar --livro` while a preparation numbers, and a killed
#      run of one part of the month followed by another part.
#
# FORMULAS (default 2000) sets the size of the demo pharmacy; LIMITE (default
# 120) the seconds a run may wait on the lock before the script stops it;
# RODADAS (default 4) the rounds of 9.
set -uo pipefail

fonte="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$fonte/build}" && pwd)"
formulas="${FORMULAS:-2000}"
limite="${LIMITE:-120}"
instalacao=/usr/lib/x86_64-linux-gnu/firebird/3.0
configuracao=/etc/firebird/3.0
seguranca=/var/lib/firebird/3.0/system/security3.fdb

for f in /usr/sbin/firebird "$instalacao" "$seguranca" "$build/livro" "$build/db/criabancos" "$build/db/geradados"; do
  [ -e "$f" ] || { echo "confiabilidade: falta $f" >&2; exit 2; }
done
command -v isql-fb >/dev/null || { echo "confiabilidade: falta isql-fb" >&2; exit 2; }

trabalho="$(mktemp -d)"
raiz="$trabalho/torvenia"   # the platform root the databases live in
fb="$trabalho/servidor"     # the private server's root
programa="$trabalho/programa"
servidor_pid=""
outro_pid=""

encerra() {
  [ -n "$outro_pid" ] && kill -9 "$outro_pid" 2>/dev/null
  para_servidor # SIGKILL when it has not ended within ten seconds
  wait 2>/dev/null
  rm -rf "$trabalho"
}
trap encerra EXIT

agora_ms() { local t="${EPOCHREALTIME/[.,]/}"; echo $((t / 1000)); }
figura() { printf '%-58s %s\n' "$1" "$2"; }

# --- the server -------------------------------------------------------------
porta=3051
while (echo >"/dev/tcp/127.0.0.1/$porta") 2>/dev/null; do porta=$((porta + 1)); done
mkdir -p "$fb"/{data,lock,tmp,intl}
for p in firebird.msg plugins UDF lib; do ln -s "$instalacao/$p" "$fb/$p"; done
# The character sets module must be a file of this root, not a link.
cp "$instalacao/intl/libfbintl.so" "$fb/intl/"
cp "$configuracao"/{firebird.conf,plugins.conf,fbintl.conf} "$fb/"
cp "$configuracao/fbintl.conf" "$fb/intl/"
cp "$seguranca" "$fb/data/security3.fdb"
chmod 600 "$fb/data/security3.fdb"
cat >>"$fb/firebird.conf" <<EOF

RemoteServicePort = $porta
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $fb/data/security3.fdb
GuardianOption = 0
EOF
{
  echo "C:\\torvenia\\dados\\torvenia.bd = $raiz/dados/torvenia.bd"
  for e in 01 02 03 04 05; do echo "C:\\torvenia\\Interfac$e\\torvenia.bd = $raiz/Interfac$e/torvenia.bd"; done
} >"$fb/databases.conf"
FIREBIRD="$fb" FIREBIRD_LOCK="$fb/lock" FIREBIRD_TMP="$fb/tmp" isql-fb -q -user SYSDBA "$fb/data/security3.fdb" >/dev/null <<'EOF'
create or alter user SYSDBA password 'quartzine' using plugin Srp;
commit;
exit;
EOF

inicia_servidor() {
  # Started directly (not through a function), so that $! is the server itself.
  FIREBIRD="$fb" FIREBIRD_LOCK="$fb/lock" FIREBIRD_TMP="$fb/tmp" /usr/sbin/firebird >>"$trabalho/servidor.log" 2>&1 &
  servidor_pid=$!
  local i
  for i in $(seq 1 300); do
    (echo >"/dev/tcp/127.0.0.1/$porta") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "confiabilidade: o servidor não abriu a porta $porta" >&2
  exit 2
}

# SIGTERM, and SIGKILL when the server has not ended within ten seconds.
para_servidor() {
  [ -n "$servidor_pid" ] || return 0
  kill "$servidor_pid" 2>/dev/null
  local i
  for i in $(seq 1 100); do
    [ "$(ps -o stat= -p "$servidor_pid" 2>/dev/null | cut -c1)" = Z ] && break
    kill -0 "$servidor_pid" 2>/dev/null || break
    sleep 0.1
  done
  { kill -9 "$servidor_pid"; wait "$servidor_pid"; } 2>/dev/null
  servidor_pid=""
}

# Every scenario starts from the same demo data.
guarda_bancos() { cp -a "$raiz" "$trabalho/original"; }
restaura_bancos() {
  para_servidor
  rm -rf "$raiz"
  cp -a "$trabalho/original" "$raiz"
  inicia_servidor
}

# --- the demo pharmacy --------------------------------------------------------
# Stations 04 and 05 are given users and a third store in 9.
"$build/db/criabancos" "$raiz" 01 02 03 04 05 || exit 2
geracao="$("$build/db/geradados" --raiz "$raiz" --formulas "$formulas" --semente 2026)" || exit 2
echo "Farmácia de demonstração: $geracao"
inicio="$(grep -o '[0-9][0-9]/[0-9][0-9]/[0-9]\{4\}' <<<"$geracao" | sed -n 1p)"
fim="$(grep -o '[0-9][0-9]/[0-9][0-9]/[0-9]\{4\}' <<<"$geracao" | sed -n 2p)"
mkdir -p "$raiz/rpt"
cp "$fonte/rpt/rptTombario.rav" "$raiz/rpt/"
rm -f "$raiz/SaltaLiv.db"
mkdir -p "$programa"
cp "$build/livro" "$programa/"
sed "s|^\(IP DO SERVIDOR CENTRAL\.*:\).*|\1 localhost/$porta|" "$fonte/scripts/TORVENIA.INI.demo" >"$programa/TORVENIA.INI"
export TORVENIA_DIR="$raiz"
guarda_bancos
inicia_servidor

banco="localhost/$porta:C:\\torvenia\\dados\\torvenia.bd"
# One value from the main database through the server.
valor() {
  printf 'set heading off;\n%s;\n' "$1" | isql-fb -q -user SYSDBA -password quartzine "$banco" 2>&1 |
    tr -s ' \n' ' ' | sed 's/^ *//; s/ *$//'
}
livro_codigo="$(valor "select CODIGOLIVRO from DADOSGER where CGC = (select CNPJ from ESTACOES where ESTACAO = '01')")"
loja1="$(valor "select CNPJ from ESTACOES where ESTACAO = '01'")"
# Runs one block (statements separated by ";" inside) and commits.
bloco() {
  printf 'set term ^ ;\n%s^\nset term ; ^\ncommit;\n' "$1" | isql-fb -q -user SYSDBA -password quartzine "$banco" 2>&1
}
repetidos() {
  valor "select count(*) from (select CODLIVRO from PEDIFORM where LIVRO = '$livro_codigo' and CODLIVRO > 0 group by CODLIVRO having count(*) > 1)"
}
numerados() { valor "select count(*) from PEDIFORM where LIVRO = '$livro_codigo' and CODLIVRO > 0"; }
linhas_livro() { valor "select count(*) from LIVROSC where LOJA = '$1'"; }

# livro USUARIO SENHA SAIDA ARGS...: runs in the background; sets ultimo_pid.
livro() {
  local usuario="$1" senha="$2" saida="$3"
  shift 3
  LIVRO_SENHA="$senha" "$programa/livro" "$@" --usuario "$usuario" >"$saida.out" 2>"$saida.err" &
  ultimo_pid=$!
}
preparar() { livro "$1" "$2" "$3" preparar --inicio "$inicio" --fim "$fim" --pdf "$3.pdf" "${@:4}"; }
resumo_err() { tr '\n' ' ' <"$1.err" | cut -c1-160; }

echo "Período: $inicio a $fim; livro $livro_codigo da loja $loja1; servidor 127.0.0.1:$porta"
echo

# --- 1. the server killed in the middle of a preparation ----------------------
echo "1. Servidor derrubado no meio da preparação, preparação repetida"
antes="$(numerados)"
preparar DEMO 1234 "$trabalho/s1"
pid=$ultimo_pid
# The server goes down once the run has given QUEDA numbers (default 150).
while kill -0 "$pid" 2>/dev/null && [ "$(numerados)" -lt $((antes + ${QUEDA:-150})) ] 2>/dev/null; do sleep 0.05; done
kill -0 "$pid" 2>/dev/null || echo "  (a execução terminou antes da queda do servidor)"
numerados_na_queda="$(numerados)"
{ kill -9 "$servidor_pid"; wait "$servidor_pid"; } 2>/dev/null
servidor_pid=""
t0=$(agora_ms)
wait "$pid"
status=$?
figura "  saída da execução interrompida" "$status em $(($(agora_ms) - t0)) ms após a queda; $(resumo_err "$trabalho/s1")"
inicia_servidor
figura "  fórmulas numeradas: antes / na queda / após" "$antes / $numerados_na_queda / $(numerados)"
preparar DEMO 1234 "$trabalho/s1b"
wait "$ultimo_pid"
status=$?
figura "  saída da execução repetida" "$status"
figura "  linhas do livro / fórmulas numeradas" "$(linhas_livro "$loja1") / $(numerados)"
figura "  números usados mais de uma vez" "$(repetidos)"
echo

# --- 2. two stations at once -------------------------------------------------
echo "2. Duas estações da mesma loja ao mesmo tempo"
restaura_bancos
preparar DEMO 1234 "$trabalho/s2a" --renumerar
pa=$ultimo_pid
preparar ANA ANA123 "$trabalho/s2b" --renumerar
pb=$ultimo_pid
wait "$pa"
sa=$?
wait "$pb"
sb=$?
figura "  estação 01: saída" "$sa; $(resumo_err "$trabalho/s2a")"
figura "  estação 02: saída" "$sb; $(resumo_err "$trabalho/s2b")"
figura "  linhas do livro / fórmulas numeradas" "$(linhas_livro "$loja1") / $(numerados)"
figura "  números usados mais de uma vez" "$(repetidos)"
echo "   Duas lojas diferentes ao mesmo tempo"
restaura_bancos
loja2="$(valor "select CNPJ from ESTACOES where ESTACAO = '03'")"
preparar DEMO 1234 "$trabalho/s2c"
pa=$ultimo_pid
preparar BRUNO PAMPA "$trabalho/s2d"
pb=$ultimo_pid
wait "$pa"
sa=$?
wait "$pb"
sb=$?
figura "  loja 1: saída, linhas" "$sa, $(linhas_livro "$loja1"); $(resumo_err "$trabalho/s2c")"
figura "  loja 2: saída, linhas" "$sb, $(linhas_livro "$loja2"); $(resumo_err "$trabalho/s2d")"
echo

# --- 3. a locked row ----------------------------------------------------------
# segura SAIDA SQL: another program (isql) runs SQL and keeps its transaction
# open, holding the rows SQL changed, until solta.
segura() {
  local fifo="$trabalho/outro.fifo"
  rm -f "$fifo"
  mkfifo "$fifo"
  isql-fb -q -user SYSDBA -password quartzine "$banco" <"$fifo" >"$1.outro" 2>&1 &
  outro_pid=$!
  exec 3>"$fifo"
  echo "$2" >&3
  sleep 1
}
solta() {
  { kill -9 "$outro_pid"; wait "$outro_pid"; } 2>/dev/null # rolled back by the server
  exec 3>&-
  outro_pid=""
}
# bloqueio ROTULO SAIDA UPDATE: another program (isql) holds the rows UPDATE
# changes, uncommitted, while a preparation runs; how long until the run ends
# and what it says.
bloqueio() {
  local rotulo="$1" saida="$2"
  segura "$saida" "$3"
  local t0 t1 pid
  t0=$(agora_ms)
  preparar DEMO 1234 "$saida" --renumerar
  pid=$ultimo_pid
  while kill -0 "$pid" 2>/dev/null && [ $(($(agora_ms) - t0)) -lt $((limite * 1000)) ]; do sleep 0.2; done
  if kill -0 "$pid" 2>/dev/null; then
    t1=$(agora_ms)
    kill -TERM "$pid"
    wait "$pid"
    figura "  $rotulo" "a execução ainda esperava após $limite s; SIGTERM: saída $? em $(($(agora_ms) - t1)) ms"
  else
    wait "$pid"
    figura "  $rotulo" "saída $? em $(($(agora_ms) - t0)) ms (espera de bloqueio 30 s); $(grep -c '^Mensagem\|^Erro' "$saida.err") mensagem(ns); $(resumo_err "$saida")"
  fi
  solta
}

echo "3. Pedido do período bloqueado por outro programa"
restaura_bancos
pedido="$(valor "select first 1 ESTACAO || '.' || NPEDIDO from PEDIDOS p where exists (select 1 from PEDIFORM f where f.ESTACAO = p.ESTACAO and f.NPEDIDO = p.NPEDIDO and f.LIVRO = '$livro_codigo' and f.CODLIVRO > 0) order by DATAPEDIDO")"
bloqueio "pedido $pedido bloqueado" "$trabalho/s3" "update PEDIDOS set NOME = NOME where ESTACAO || '.' || NPEDIDO = '$pedido';"
echo

# --- 4. SIGTERM while drawing over an earlier PDF ------------------------------
echo "4. Sinal enquanto o livro é desenhado sobre um PDF anterior"
# From the demo data again: the run of 3 was interrupted, so its book is
# incomplete and would not be shown. The big book's folhas have no limit.
restaura_bancos
linhas=20000
bloco "update DADOSGER set QDEFOLHAS = 0 where CGC = '$loja1'" >/dev/null
bloco "execute block as declare i integer = 1; begin delete from LIVROSC where LOJA = '$loja1'; while (i <= $linhas) do begin insert into LIVROSC (LOJA, CODLIVRO, NUMERO, DATA, NOMECLIENTE, ENDERECO, COMPLEMENTO, PRESCRICOES, MEDICO, CRM, NPEDIDO, CONFERIDO, CONTROLADO) values ('$loja1', '$livro_codigo', :i, '2026-11-05', 'Maria Souza', 'Rua A, 10', 'Fone: 3333-0000', 'Fluoxetina 20mg, Lactose QSP. Qde Caps:30. Posologia: 1 ao dia', 'Dr. Joao', 'CRM: 12345 - MG', '01.1.1', 'S', ' '); i = i + 1; end end"
figura "  linhas do livro a desenhar" "$(linhas_livro "$loja1")"
saida="$trabalho/saida"
anterior="$trabalho/anterior.pdf"
# The earlier book: the same command run to its end.
livro DEMO 1234 "$trabalho/s4a" mostrar --pdf "$anterior"
wait "$ultimo_pid"
figura "  PDF anterior completo" "saída $?, $(stat -c %s "$anterior" 2>/dev/null || echo 0) bytes"
# Size of the file the process is writing in the folder (the PDF being drawn,
# still a temporary file); 0 while it has none.
escrevendo() {
  local fd alvo
  for fd in /proc/"$1"/fd/*; do
    alvo="$(readlink "$fd" 2>/dev/null)" || continue
    case "$alvo" in "$saida"/*) stat -L -c %s "$fd" 2>/dev/null && return ;; esac
  done
  echo 0
}
for caso in TERM TERM TERM TERM TERM INT INT2; do
  rm -rf "$saida"
  mkdir -p "$saida"
  cp -p "$anterior" "$saida/livro.pdf"
  livro DEMO 1234 "$trabalho/s4$caso" mostrar --pdf "$saida/livro.pdf"
  pid=$ultimo_pid
  # Well into the drawing: the new pages already past 200 KB.
  while kill -0 "$pid" 2>/dev/null && [ "$(escrevendo "$pid")" -lt 204800 ]; do sleep 0.02; done
  t0=$(agora_ms)
  sinal="${caso%2}"
  if kill -"$sinal" "$pid" 2>/dev/null; then
    [ "$caso" = INT2 ] && { sleep 0.03; kill -INT "$pid" 2>/dev/null; }
    wait "$pid"
    status=$?
    if cmp -s "$anterior" "$saida/livro.pdf"; then intacto=intacto; else intacto=ALTERADO; fi
    figura "  $caso desenhando: saída, PDF anterior, arquivos" "$status em $(($(agora_ms) - t0)) ms; $intacto; $(ls -A "$saida" | wc -l) na pasta"
  else
    wait "$pid"
    figura "  $caso" "o livro terminou antes do sinal (saída $?); $(resumo_err "$trabalho/s4$caso")"
  fi
done

# --- 5. two stores started together -------------------------------------------
echo
echo "5. Duas lojas iniciadas juntas, com defasagens (DEFASAGENS, em segundos)"
loja2="$(valor "select CNPJ from ESTACOES where ESTACAO = '03'")"
livro2="$(valor "select CODIGOLIVRO from DADOSGER where CGC = '$loja2'")"
# Numbers of a store's lines that are missing between the first and the last,
# and numbers that the store's book gave twice.
faltando() { valor "select (max(NUMERO) - min(NUMERO) + 1) - count(distinct NUMERO) from LIVROSC where LOJA = '$1'"; }
# The kinds of problem `livro verificar` listed in OUT, with how many of each.
problemas() {
  awk -F'  +' 'lista && NF > 1 { n[$1]++ } /^Problema +Nº/ { lista = 1 }
    END { for (k in n) printf "%s%s: %d", (s++ ? ", " : ""), k, n[k]; if (!s) printf "nenhum" }' "$1"
}
repetidos_livro() {
  valor "select count(*) from (select CODLIVRO from PEDIFORM where LIVRO = '$1' and CODLIVRO > 0 group by CODLIVRO having count(*) > 1)"
}
recusas=0
completos=0
tentativas=0
for defasagem in ${DEFASAGENS:-0 0.05 0.2 0.5 1 2}; do
  restaura_bancos
  linhas_antes1="$(linhas_livro "$loja1")"
  linhas_antes2="$(linhas_livro "$loja2")"
  preparar DEMO 1234 "$trabalho/s5a"
  pa=$ultimo_pid
  sleep "$defasagem"
  tb0=$(agora_ms)
  preparar BRUNO PAMPA "$trabalho/s5b"
  pb=$ultimo_pid
  wait "$pb"
  sb=$?
  tb=$(($(agora_ms) - tb0))
  wait "$pa"
  sa=$?
  tentativas=$((tentativas + 1))
  recusada=""
  grep -q "Outra estação está preparando" "$trabalho/s5a.err" && recusada="loja 1"
  grep -q "Outra estação está preparando" "$trabalho/s5b.err" && recusada="${recusada:+$recusada e }loja 2"
  # The store that was not refused: its book and its check.
  if [ "$recusada" = "loja 2" ]; then
    loja="$loja1"; codigo="$livro_codigo"; usuario=DEMO; senha=1234
    intacta="$([ "$(linhas_livro "$loja2")" = "$linhas_antes2" ] && echo sim || echo não)"
  else
    loja="$loja2"; codigo="$livro2"; usuario=BRUNO; senha=PAMPA
    intacta="$([ "$(linhas_livro "$loja1")" = "$linhas_antes1" ] && echo sim || echo não)"
  fi
  livro "$usuario" "$senha" "$trabalho/s5v" verificar
  wait "$ultimo_pid"
  sv=$?
  [ -n "$recusada" ] && [ "$recusada" != "loja 1 e loja 2" ] && recusas=$((recusas + 1))
  achados="$(problemas "$trabalho/s5v.out")"
  # Complete: no gap, no number twice, no numbered formula without its line,
  # no unfinished preparation (the demo's other problems are its own data's).
  [ "$(faltando "$loja")" = 0 ] && [ "$(repetidos_livro "$codigo")" = 0 ] &&
    ! grep -qE "Número faltando|Número repetido|Fórmula sem linha|Preparação inacabada" <<<"$achados" &&
    completos=$((completos + 1))
  figura "  ${defasagem} s: saídas loja 1 / loja 2" "$sa / $sb; recusada: ${recusada:-nenhuma}; a loja 2 terminou em $tb ms; linhas da recusada intactas: $intacta"
  figura "    livro feito: linhas, faltando, repetidos, verificar" "$(linhas_livro "$loja"), $(faltando "$loja"), $(repetidos_livro "$codigo"), saída $sv ($achados)"
done
figura "  uma recusa e um livro completo" "$recusas e $completos em $tentativas"
echo

# --- 6. a component row held by another program -------------------------------
echo "6. Componentes de um pedido do período bloqueados por outro programa"
restaura_bancos
pedido="$(valor "select first 1 p.ESTACAO || '.' || p.NPEDIDO from PEDIDOS p where exists (select 1 from PEDIFORM f where f.ESTACAO = p.ESTACAO and f.NPEDIDO = p.NPEDIDO and f.LIVRO = '$livro_codigo' and f.CODLIVRO > 0) and exists (select 1 from COMPEDID c where c.ESTACAO = p.ESTACAO and c.NPEDIDO = p.NPEDIDO) order by p.DATAPEDIDO")"
bloqueio "componentes do pedido $pedido bloqueados" "$trabalho/s5" "update COMPEDID set COMPONENTE = COMPONENTE where ESTACAO || '.' || NPEDIDO = '$pedido';"
echo

# --- 7. SIGTERM to the window while it prepares ---------------------------------
# The window runs on the offscreen platform, started without a login; the
# preparation is started through its menu and period panel by the window
# test's child part, which prints PREPARANDO once the gauge has moved.
echo "7. SIGTERM à janela durante a preparação"
janela_teste="$build/tests/tst_encerramento"
if [ -x "$janela_teste" ]; then
  for vez in 1 2 3; do
    restaura_bancos
    touch "$raiz/SaltaLiv.db" "$raiz/Em_Uso.txt"
    printf "delete from PERIODO;\ninsert into PERIODO (DATAINICIAL, DATAFINAL, ESTACAO, NPEDIDO, NFORMULA) values ('%s', '%s', '01', 0, 0);\ncommit;\n" \
      "$(date -d "$(sed 's|\(..\)/\(..\)/\(....\)|\3-\2-\1|' <<<"$inicio")" +%F)" \
      "$(date -d "$(sed 's|\(..\)/\(..\)/\(....\)|\3-\2-\1|' <<<"$fim")" +%F)" |
      isql-fb -q -user SYSDBA "$raiz/interfac/torvenia.bd" >/dev/null 2>&1
    saida_janela="$trabalho/s7_$vez.out"
    RMG_JANELA_FILHA="$programa" RMG_JANELA_RAIZ="$raiz" RMG_JANELA_LOJA="$loja1" QT_QPA_PLATFORM=offscreen \
      "$janela_teste" --gtest_filter=EncerramentoFilha.Parte >"$saida_janela" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null && ! grep -qs PREPARANDO "$saida_janela"; do sleep 0.05; done
    t0=$(agora_ms)
    if kill -TERM "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      marca="apagado"
      [ -e "$raiz/Em_Uso.txt" ] && marca="ficou"
      figura "  vez $vez: saída" "$status em $(($(agora_ms) - t0)) ms; $(grep -o 'DIALOGOS [0-9]*' "$saida_janela" || echo 'sem fim próprio'); Em_Uso.txt $marca"
    else
      wait "$pid"
      figura "  vez $vez" "a janela terminou antes do sinal (saída $?)"
    fi
    rm -f "$raiz/SaltaLiv.db"
  done
else
  echo "  (falta $janela_teste: compile os testes)"
fi

# --- helpers of 8 to 10 ---------------------------------------------------------
iso() { sed 's|\(..\)/\(..\)/\(....\)|\3-\2-\1|' <<<"$1"; }
# The store's printout records as "ID:first-last folha", and its next folha.
registros() {
  valor "select coalesce(cast(list(ID || ':' || coalesce(FOLHAINICIAL, 'NULL') || '-' || coalesce(FOLHAFINAL, 'NULL'), ' ') as varchar(2000)), 'nenhum') from RMG_EMISSOES where LOJA = '$1'"
}
proxima_folha() { valor "select coalesce(max(PROXIMAFOLHA), 0) from RMG_LIVROS where LOJA = '$1'"; }
ultima_folha() { valor "select coalesce(max(FOLHAFINAL), 0) from RMG_EMISSOES where LOJA = '$1'"; }
# The preparation's mark of the store: its period and CONCLUIDA (NULL: unfinished).
marca_preparacao() {
  valor "select coalesce(max(DATAINICIAL || ' a ' || DATAFINAL || ', CONCLUIDA ' || coalesce(cast(CONCLUIDA as varchar(24)), 'NULL')), 'nenhuma') from RMG_PREPARACAO where LOJA = '$1'"
}
# ocupado PID TEXTO: 0 once the process's connection has a statement whose text
# contains TEXTO running in two polls in a row (a lock wait, not a passing
# statement); 1 when the process ended first or LIMITE passed.
ocupado() {
  local pid="$1" texto="$2" vistas=0 t0
  t0=$(agora_ms)
  while kill -0 "$pid" 2>/dev/null && [ $(($(agora_ms) - t0)) -lt $((limite * 1000)) ]; do
    if [ "$(valor "select count(*) from MON\$STATEMENTS s join MON\$ATTACHMENTS a on a.MON\$ATTACHMENT_ID = s.MON\$ATTACHMENT_ID where a.MON\$REMOTE_PID = $pid and s.MON\$STATE = 1 and s.MON\$SQL_TEXT containing '$texto'")" -gt 0 ] 2>/dev/null; then
      vistas=$((vistas + 1))
      [ "$vistas" -ge 2 ] && return 0
    else
      vistas=0
    fi
    sleep 0.2
  done
  return 1
}
# verifica USUARIO SENHA SAIDA: `livro verificar`; prints "saída N (problems)".
verifica() {
  livro "$1" "$2" "$3" verificar
  wait "$ultimo_pid"
  echo "saída $? ($(problemas "$3.out"))"
}

# --- 8. the record of a printout stopped in the middle ----------------------------
echo
echo "8. Execução parada durante o registro da impressão"
# registro_parado MODO: the whole period prepared once (the old record), then
# prepared again while another program holds the store's row of RMG_LIVROS,
# so the record's one statement waits on it; then MODO: "livro" (SIGKILL to
# the run), "servidor" (SIGKILL to the server) or "espera" (the lock wait is
# left to end).
registro_parado() {
  local modo="$1" s="$trabalho/s8$1" pid status antes t0
  restaura_bancos
  preparar DEMO 1234 "${s}a"
  wait "$ultimo_pid"
  status=$?
  antes="$(registros "$loja1")"
  figura "  $modo: primeira preparação, registro, próxima folha" "saída $status; $antes; $(proxima_folha "$loja1")"
  segura "$s" "update RMG_LIVROS set PROXIMAFOLHA = PROXIMAFOLHA where LOJA = '$loja1';"
  preparar DEMO 1234 "${s}b"
  pid=$ultimo_pid
  if ! ocupado "$pid" RMG_FOLHASEMISSAO; then
    wait "$pid"
    figura "  $modo" "a execução não esperou no registro (saída $?); $(resumo_err "${s}b")"
    solta
    return
  fi
  t0=$(agora_ms)
  case "$modo" in
  livro) kill -9 "$pid" ;;
  servidor)
    { kill -9 "$servidor_pid"; wait "$servidor_pid"; } 2>/dev/null
    servidor_pid=""
    ;;
  esac
  wait "$pid" 2>/dev/null # no job notice for the killed run
  status=$?
  solta
  [ -z "$servidor_pid" ] && inicia_servidor
  figura "  $modo: saída da execução parada" "$status em $(($(agora_ms) - t0)) ms; $(resumo_err "${s}b")"
  figura "  $modo: registro antes / depois" "$antes / $(registros "$loja1")"
  figura "  $modo: próxima folha / última folha registrada" "$(proxima_folha "$loja1") / $(ultima_folha "$loja1")"
  figura "  $modo: marca da preparação" "$(marca_preparacao "$loja1")"
  figura "  $modo: verificar" "$(verifica DEMO 1234 "${s}v")"
  preparar DEMO 1234 "${s}c"
  wait "$ultimo_pid"
  status=$?
  figura "  $modo: preparação repetida: saída, registro" "$status; $(registros "$loja1"); $(resumo_err "${s}c")"
  figura "  $modo: próxima folha / última folha registrada" "$(proxima_folha "$loja1") / $(ultima_folha "$loja1")"
  figura "  $modo: marca, verificar" "$(marca_preparacao "$loja1"); $(verifica DEMO 1234 "${s}w")"
}
for modo in livro servidor espera; do registro_parado "$modo"; done

# --- 9. five stations of three stores ----------------------------------------------
echo
echo "9. Cinco estações de três lojas iniciadas juntas (${RODADAS:-4} rodadas)"
# copia_linha TABELA CONDICAO COLUNA=VALOR...: inserts a copy of the row of
# TABELA that CONDICAO picks, the columns named changed (values as SQL).
copia_linha() {
  local tabela="$1" condicao="$2" colunas lista="" c v par
  shift 2
  # Stored columns only: a computed one takes no value.
  colunas="$(valor "select trim(r.RDB\$FIELD_NAME) from RDB\$RELATION_FIELDS r join RDB\$FIELDS f on f.RDB\$FIELD_NAME = r.RDB\$FIELD_SOURCE where r.RDB\$RELATION_NAME = '$tabela' and f.RDB\$COMPUTED_SOURCE is null order by r.RDB\$FIELD_POSITION")"
  for c in $colunas; do
    v="$c"
    for par in "$@"; do [ "${par%%=*}" = "$c" ] && v="${par#*=}"; done
    lista="${lista:+$lista, }$v"
  done
  bloco "insert into $tabela (${colunas// /, }) select $lista from $tabela where $condicao" | grep -v '^$'
}
# The login's code of a name or password (the users' table keeps codes).
codigo_login() {
  python3 -c '
import sys
b = sys.argv[1].encode("cp1252"); m = len(b) % 32
bits = [(x >> k) & 1 for x in b[:m] for k in range(7, -1, -1)]
r = bits[3:] + bits[:3]; s = ""
for g in range(m - 1, -1, -1):
    v = 0
    for k in range(8): v = (v << 1) | r[8 * g + k]
    s += chr(65 + v // 16) + chr(65 + v % 16)
print(s)' "$1"
}
restaura_bancos
loja2="$(valor "select CNPJ from ESTACOES where ESTACAO = '03'")"
livro2="$(valor "select CODIGOLIVRO from DADOSGER where CGC = '$loja2'")"
# The third store: its book B01 and the formulas of the laboratory
# "LABORATORIO CENTRAL" (the first store's, in capitals: the run compares
# exactly); station 04 (DORA) of the second store, 05 (DARIO) of the third.
loja3=44555666000177
livro3=B01
copia_linha DADOSGER "CGC = '$loja2'" "CGC='$loja3'" "CNPJ='44.555.666/0001-77'" "CODIGOLIVRO='$livro3'" "NUMEROINICIAL=1"
copia_linha TABLAB "LOJA = '$loja2'" "LOJA='$loja3'" "LABORATORIO='LABORATORIO CENTRAL'"
for u in DORA:04:$loja2:901 DARIO:05:$loja3:902; do
  IFS=: read -r nome estacao cnpj codigo <<<"$u"
  copia_linha USUARIOS "USUARIO = '$(codigo_login DEMO)'" "USUARIO='$(codigo_login "$nome")'" "CODIGO='$codigo'" "ESTACAO='$estacao'"
  copia_linha ESTACOES "ESTACAO = '01'" "ESTACAO='$estacao'" "USUARIO='$nome'" "CNPJ='$cnpj'"
done
lab1="$(valor "select LABORATORIO from TABLAB where LOJA = '$loja1'")"
usuarios=(DEMO ANA BRUNO DORA DARIO)
senhas=(1234 ANA123 PAMPA 1234 1234)
estacoes=(01 02 03 04 05)
lojas=("$loja1" "$loja1" "$loja2" "$loja2" "$loja3")
figura "  livros e suas estações" "$livro_codigo: 01 02; $livro2: 03 04; $livro3: 05"
sem_detentor=0
recusas=0
detentor_vivo=0
declare -A preparou=()
for rodada in $(seq 1 "${RODADAS:-4}"); do
  pids=()
  partida=()
  t0=$(agora_ms)
  # Each round starts the five in another order.
  for k in 0 1 2 3 4; do
    i=$(((k + rodada - 1) % 5))
    partida[$i]=$(($(agora_ms) - t0))
    preparar "${usuarios[$i]}" "${senhas[$i]}" "$trabalho/s9_$i"
    pids[$i]=$ultimo_pid
  done
  rodaram=""
  recusadas=""
  outras=""
  saidas=()
  for i in 0 1 2 3 4; do
    wait "${pids[$i]}"
    saidas[$i]=$?
  done
  for i in 0 1 2 3 4; do
    e="${estacoes[$i]}"
    if grep -q "Outra estação está preparando" "$trabalho/s9_$i.err" "$trabalho/s9_$i.out"; then
      recusas=$((recusas + 1))
      detentor="$(grep -ho '(estação [0-9]*' "$trabalho/s9_$i.err" "$trabalho/s9_$i.out" | head -1 | grep -o '[0-9]*$')"
      if [ -z "$detentor" ]; then
        grep -qh "não se identificou" "$trabalho/s9_$i.err" "$trabalho/s9_$i.out" && sem_detentor=$((sem_detentor + 1))
        detentor="?"
      fi
      recusadas="$recusadas $e(saída ${saidas[$i]}, detentor $detentor)"
      # The holder named ran in this round.
      [ "$detentor" != "?" ] && [ "${saidas[$((10#$detentor - 1))]}" = 0 ] && detentor_vivo=$((detentor_vivo + 1))
    elif [ "${saidas[$i]}" = 0 ]; then
      rodaram="$rodaram $e"
      preparou[${lojas[$i]}]=1
    else
      outras="$outras $e(saída ${saidas[$i]}: $(resumo_err "$trabalho/s9_$i" | cut -c1-80))"
    fi
  done
  # Each process from start to end (its output's last write) in ms from the
  # round's start, login included; and the store's mark, from the lock taken
  # to the run concluded (one per store: its last run's). Two marks that
  # overlap held the one lock together.
  tempos=""
  marcas=""
  for e in $rodaram; do
    i=$((10#$e - 1))
    fim_ms="$(stat -c '%.3Y' "$trabalho/s9_$i.out" "$trabalho/s9_$i.err" | sort -n | tail -1 | tr -d .)"
    tempos="$tempos $e ${partida[$i]}-$((fim_ms - t0))"
    marcas="$marcas $e $(valor "select substring(cast(INICIADA as varchar(24)) from 12 for 12) || '-' || coalesce(substring(cast(CONCLUIDA as varchar(24)) from 12 for 12), 'NULL') from RMG_PREPARACAO where LOJA = '${lojas[$i]}'")"
  done
  figura "  rodada $rodada: processos que executaram (ms)" "${tempos:- nenhum}"
  figura "  rodada $rodada: marcas das lojas que executaram" "${marcas:- nenhuma}"
  figura "  rodada $rodada: executaram / recusadas" "${rodaram:- nenhuma} /${recusadas:- nenhuma}${outras:+; outras:$outras}"
done
figura "  recusas; nomeando quem executava; sem detentor" "$recusas; $detentor_vivo; $sem_detentor"
# A store that never ran gets its one run alone, so that every book is checked.
for i in 0 2 4; do
  if [ -z "${preparou[${lojas[$i]}]:-}" ]; then
    preparar "${usuarios[$i]}" "${senhas[$i]}" "$trabalho/s9_$i"
    wait "$ultimo_pid"
    figura "  estação ${estacoes[$i]} sozinha (a loja não executou)" "saída $?; $(resumo_err "$trabalho/s9_$i")"
  fi
done
periodo_sql="p.DATAPEDIDO between '$(iso "$inicio")' and '$(iso "$fim")' and p.TIPOPEDIDO in ('Pedido', 'Repos') and p.CONSELHOPROFISSIONAL is not null and replace(p.CONSELHOPROFISSIONAL, ' ', '') <> '' and p.MEDICO <> ''"
for par in "0:$livro_codigo:$lab1" "2:$livro2:Laboratorio Pampulha" "4:$livro3:LABORATORIO CENTRAL"; do
  IFS=: read -r i codigo lab <<<"$par"
  loja="${lojas[$i]}"
  # The numbers the book gave to the period's formulas (and how many are
  # distinct), the numbers missing in its lines, and the formulas the store's
  # run takes (its laboratory, none or "Amoxarifado", shared by every store)
  # left without a number (one without components waits for them).
  contagem="$(valor "select count(*), count(distinct f.CODLIVRO) from PEDIFORM f join PEDIDOS p on p.ESTACAO = f.ESTACAO and p.NPEDIDO = f.NPEDIDO where $periodo_sql and f.LIVRO = '$codigo' and f.CODLIVRO > 0")"
  sem_numero="$(valor "select count(*) from PEDIFORM f join PEDIDOS p on p.ESTACAO = f.ESTACAO and p.NPEDIDO = f.NPEDIDO where $periodo_sql and f.CODLIVRO is null and (f.LABORATORIO = '$lab' or coalesce(f.LABORATORIO, '') = '' or f.LABORATORIO = 'Amoxarifado')")"
  figura "  livro $codigo: numeradas, distintas, faltando nas linhas, sem número" "${contagem/ /, }, $(faltando "$loja"), $sem_numero"
  figura "  livro $codigo: registros do período, linhas, verificar" "$(valor "select count(*) from RMG_EMISSOES where LOJA = '$loja' and PERIODOINICIAL = '$(iso "$inicio")' and PERIODOFINAL = '$(iso "$fim")'"), $(linhas_livro "$loja"), $(verifica "${usuarios[$i]}" "${senhas[$i]}" "$trabalho/s9v$i")"
done

# --- 10. the book changed under a run; another part of the month after a killed run
echo
echo "10. Configuração durante a preparação; outra parte do mês após uma execução derrubada"
# marcada PID PERIODO: 0 once the run has marked the store's preparation of
# PERIODO ("yyyy-mm-dd a yyyy-mm-dd") as started: past the rehearsal of the
# folhas, which waits on a held row too but is undone.
marcada() {
  while kill -0 "$1" 2>/dev/null; do
    [ "$(marca_preparacao "$loja1")" = "$2, CONCLUIDA NULL" ] && return 0
    sleep 0.2
  done
  return 1
}
# A book without a limit of folhas: no rehearsal of the folhas before the run.
sem_limite() { bloco "update DADOSGER set QDEFOLHAS = 0 where CGC = '$loja1'" >/dev/null; }
restaura_bancos
sem_limite
mes="${inicio#??/}"
# An order of the store in the 15th to the 20th, held so that the run waits on it
# halfway through the numbers.
pedido="$(valor "select first 1 p.ESTACAO || '.' || p.NPEDIDO from PEDIDOS p where p.DATAPEDIDO between '$(iso "15/$mes")' and '$(iso "20/$mes")' and exists (select 1 from PEDIFORM f where f.ESTACAO = p.ESTACAO and f.NPEDIDO = p.NPEDIDO and f.LABORATORIO = '$lab1') order by p.DATAPEDIDO desc")"
segura "$trabalho/s10a" "update PEDIDOS set NOME = NOME where ESTACAO || '.' || NPEDIDO = '$pedido';"
preparar DEMO 1234 "$trabalho/s10a"
pid=$ultimo_pid
if marcada "$pid" "$(iso "$inicio") a $(iso "$fim")" && ocupado "$pid" PEDIDOS; then
  livro ANA ANA123 "$trabalho/s10c" configurar --livro X01
  wait "$ultimo_pid"
  status=$?
  figura "  configurar --livro X01 durante a preparação" "saída $status; $(resumo_err "$trabalho/s10c")"
  solta
  wait "$pid"
  figura "  a preparação: saída; código do livro depois" "$?; $(valor "select CODIGOLIVRO from DADOSGER where CGC = '$loja1'")"
  figura "  fórmulas no livro X01; verificar" "$(valor "select count(*) from PEDIFORM where LIVRO = 'X01'"); $(verifica DEMO 1234 "$trabalho/s10v")"
else
  wait "$pid"
  figura "  configurar durante a preparação" "a execução não esperou no pedido $pedido (saída $?); $(resumo_err "$trabalho/s10a")"
  solta
fi
restaura_bancos
sem_limite
segura "$trabalho/s10b" "update PEDIDOS set NOME = NOME where ESTACAO || '.' || NPEDIDO = '$pedido';"
livro DEMO 1234 "$trabalho/s10b" preparar --inicio "11/$mes" --fim "20/$mes" --pdf "$trabalho/s10b.pdf"
pid=$ultimo_pid
if marcada "$pid" "$(iso "11/$mes") a $(iso "20/$mes")" && ocupado "$pid" PEDIDOS; then
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  figura "  11 a 20 derrubada (SIGKILL); marca" "saída $?; $(marca_preparacao "$loja1")"
else
  wait "$pid"
  figura "  11 a 20" "a execução não esperou no pedido $pedido (saída $?)"
fi
solta
livro DEMO 1234 "$trabalho/s10d" preparar --inicio "21/$mes" --fim "30/$mes" --pdf "$trabalho/s10d.pdf"
wait "$ultimo_pid"
status=$?
figura "  21 a 30 em seguida: saída, período inacabado citado" "$status; $(grep -c "11/$mes a 20/$mes" "$trabalho/s10d.err" "$trabalho/s10d.out" | awk -F: '{ n += $2 } END { print n + 0 }') vez(es); $(resumo_err "$trabalho/s10d")"
figura "  verificar depois da recusa" "$(verifica DEMO 1234 "$trabalho/s10w")"
livro DEMO 1234 "$trabalho/s10e" preparar --inicio "11/$mes" --fim "20/$mes" --pdf "$trabalho/s10e.pdf"
wait "$ultimo_pid"
figura "  11 a 20 de novo: saída; marca" "$?; $(marca_preparacao "$loja1"); $(resumo_err "$trabalho/s10e")"
livro DEMO 1234 "$trabalho/s10f" preparar --inicio "21/$mes" --fim "30/$mes" --pdf "$trabalho/s10f.pdf"
wait "$ultimo_pid"
figura "  21 a 30 depois: saída; registros; verificar" "$?; $(registros "$loja1"); $(verifica DEMO 1234 "$trabalho/s10x")"
