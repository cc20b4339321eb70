#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
fe_install_deps
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target fondelia
exec build/default/desktop/fondelia --resources Resources "$@"
