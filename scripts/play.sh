#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game; paths in
# them are read from the folder this is run in. The play build (build/play) leaves the
# tests and benchmarks out, so it needs none of their packages.
#   FE_PLAY_BUILD_DIR   another folder for the play build
#   FE_PLAY_CMAKE_ARGS  more configure arguments (the fresh-machine test hides packages)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
source "$root/scripts/build-quietly.sh"
fe_install_deps
build="${FE_PLAY_BUILD_DIR:-$root/build/play}"
[[ "$build" = /* ]] || build="$PWD/$build"
# shellcheck disable=SC2086 # the extra arguments are words
(cd "$root" && cmake --preset play -B "$build" --no-warn-unused-cli ${FE_PLAY_CMAKE_ARGS:-} >/dev/null)
fe_build_quietly "$build" fondelia
exec "$build/desktop/fondelia" --resources "$root/Resources" "$@"
