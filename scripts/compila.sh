#!/usr/bin/env bash
# Configures and builds everything in build/ (RelWithDebInfo). ccache, when the
# machine has it, keeps rebuilds of unchanged files cheap.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
lancador=()
command -v ccache >/dev/null 2>&1 && lancador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$raiz" -B "$raiz/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${lancador[@]}" >/dev/null
cmake --build "$raiz/build" -j"$(nproc)"
