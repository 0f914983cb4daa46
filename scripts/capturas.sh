#!/usr/bin/env bash
# Takes the pictures of the window in docs/ again: the real program on the
# demo pharmacy, under Xvfb with a small window manager (openbox), so that the
# title bars show as a user sees them. Look at them before committing.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/instala-dependencias.sh"
if ! command -v openbox >/dev/null 2>&1; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq openbox >/dev/null
fi
[ -f "$raiz/build/CMakeCache.txt" ] || "$raiz/scripts/compila.sh"
cmake --build "$raiz/build" -j"$(nproc)" --target receituario livro criabancos geradados capturas >/dev/null
export TORVENIA_DIR="$(mktemp -d)"
trap 'rm -rf "$TORVENIA_DIR"' EXIT
"$raiz/scripts/prepara-demo.sh" "$TORVENIA_DIR" "$raiz/build"
# The demo month's book, so that "Mostrar na Tela" has lines to show.
LIVRO_SENHA=1234 "$raiz/build/livro" preparar --inicio 01/11/2026 --fim 30/11/2026 \
  --pdf "$TORVENIA_DIR/livro.pdf" --usuario DEMO >/dev/null 2>&1 || true
# The user's documents folder the save dialog opens in.
export HOME="$TORVENIA_DIR/casa"
mkdir -p "$HOME/Documentos" "$HOME/.config"
echo 'XDG_DOCUMENTS_DIR="$HOME/Documentos"' >"$HOME/.config/user-dirs.dirs"
xvfb-run -a -s "-screen 0 1280x800x24" sh -c \
  "openbox >/dev/null 2>&1 & sleep 1; '$raiz/build/scripts/capturas' '$raiz/build' '$raiz/docs'"
