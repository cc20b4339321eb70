#!/usr/bin/env bash
# Remakes the screenshots of the README (docs/screens/*.png) by playing
# docs/screens/gallery.txt headless, in English and in Chinese, on a fresh data folder.
# Usage: scripts/make-screens.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
fe_install_deps
cmake --preset play >/dev/null
cmake --build --preset play --target fondelia >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for language in en zh; do
  ./build/play/desktop/fondelia --headless --script docs/screens/gallery.txt \
    --window 450x800 --seed 1 --start-time 1700000000 --language "$language" \
    --data-dir "$scratch/$language" --screenshot-dir "$scratch/shots-$language" >/dev/null
  for shot in "$scratch/shots-$language"/*.png; do
    cp "$shot" "docs/screens/$(basename "$shot" .png)-$language.png"
  done
done
echo "make-screens: docs/screens/*.png remade"
