#!/usr/bin/env bash
# tst_readme.sh SOURCE_DIR BUILD_DIR: runs every ```sh block of the README, in
# order, as a newcomer would from a fresh checkout, and fails when a command
# fails. It runs in a scratch checkout (the scripts, the report project and the
# schema linked from the source, build/ linked to this build), so the demo it
# prepares and the files it writes never touch the developer's own.
#
# Stood in for, because the run that started this test already did them:
#   scripts/instala-dependencias.sh, scripts/compila.sh  -> nothing to do
#   scripts/testes.sh                                    -> skipped (it is this run)
# Changed so that they leave the machine alone:
#   scripts/demo.sh (with the window)  -> the window starts offscreen and must
#                                         still be up after a few seconds
#   cmake --install ... --prefix P     -> installs under a scratch DESTDIR
set -uo pipefail
fonte="$(cd "$1" && pwd)"
build="$(cd "$2" && pwd)"

area="$(mktemp -d)"
trap 'rm -rf "$area"' EXIT
checkout="$area/checkout"
mkdir -p "$checkout/scripts"
for item in "$fonte"/*; do
  nome="$(basename "$item")"
  case "$nome" in scripts | build | demo) ;; *) ln -s "$item" "$checkout/$nome" ;; esac
done
for item in "$fonte"/scripts/*; do
  ln -s "$item" "$checkout/scripts/$(basename "$item")"
done
for script in instala-dependencias.sh compila.sh; do
  rm "$checkout/scripts/$script"
  printf '#!/bin/sh\n# installed and built by the test run\nexit 0\n' >"$checkout/scripts/$script"
  chmod +x "$checkout/scripts/$script"
done
ln -s "$build" "$checkout/build"

# The ```sh blocks, each command with its continuation lines joined.
comandos="$area/comandos.txt"
awk '
  /^```sh[[:space:]]*$/ { dentro = 1; next }
  /^```/               { dentro = 0; next }
  dentro {
    linha = linha $0
    if (linha ~ /\\$/) { sub(/\\$/, "", linha); next }
    if (linha ~ /[^[:space:]]/) print linha
    linha = ""
  }' "$fonte/README.md" >"$comandos"

[ -s "$comandos" ] || { echo "FALHOU: o README não tem blocos sh" >&2; exit 1; }

falhas=0
n=0
while IFS= read -r comando; do
  n=$((n + 1))
  sem_comentario="${comando%%#*}"
  echo "== $n: $comando"
  (
    cd "$checkout" || exit 1
    export DESTDIR="$area/instalado"
    case "$sem_comentario" in
    *scripts/testes.sh*)
      echo "   (é esta execução)"
      exit 0
      ;;
    *DEMO_SEM_JANELA=1*) bash -c "$comando" ;;
    *scripts/demo.sh*)
      # The window waits for a login: up after a few seconds is a start.
      QT_QPA_PLATFORM=offscreen timeout -k 5 15 bash -c "$comando"
      r=$?
      [ $r -eq 124 ] || [ $r -eq 137 ] && exit 0
      exit $r
      ;;
    *) bash -c "$comando" ;;
    esac
  ) </dev/null >"$area/saida.txt" 2>&1
  r=$?
  if [ $r -ne 0 ]; then
    falhas=$((falhas + 1))
    echo "FALHOU ($r): $comando"
    sed 's/^/   | /' "$area/saida.txt" | tail -20
  fi
done <"$comandos"

echo "$n comandos do README, $falhas falharam"
[ $falhas -eq 0 ]
