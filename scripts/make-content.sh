#!/usr/bin/env bash
# Regenerates every picture, sheet, particle file, sound, font and text under
# Resources/res (and the contact sheets under docs/art) from tools/artgen.
# Usage: scripts/make-content.sh [--skip-sounds]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
fe_install_deps "${FE_TOOL_PACKAGES[@]}"
cmake --preset default >/dev/null
cmake --build --preset default -j8 --target artgen
./build/default/tools/artgen/artgen . "$@"
