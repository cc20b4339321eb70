#!/usr/bin/env bash
# Regenerates every picture, sheet, particle file, sound, font and text under
# Resources/res (the desktop icons in res/icons among them, and the contact sheets under
# docs/art) from tools/artgen.
# Usage: scripts/make-content.sh [--skip-sounds] [--check]
#   --skip-sounds  leaves the sounds as they are
#   --check        regenerates, then fails if any committed file came out different
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
args=()
for a in "$@"; do
  case "$a" in
    --check) check=1 ;;
    *) args+=("$a") ;;
  esac
done
source scripts/deps.sh
fe_install_deps "${FE_TOOL_PACKAGES[@]}"
cmake --preset default >/dev/null
cmake --build --preset default -j8 --target artgen
./build/default/tools/artgen/artgen . "${args[@]}"
if [ "$check" -eq 1 ]; then
  changed=$(git status --porcelain -- Resources/res docs/art)
  if [ -n "$changed" ]; then
    echo "make-content: the generator's output differs from the committed files:" >&2
    echo "$changed" >&2
    exit 1
  fi
  echo "make-content: output matches the committed files"
fi
