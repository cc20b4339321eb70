#!/usr/bin/env bash
# Builds targets of a configured build folder; a build with nothing to do says nothing.
# Usage: source, then fe_build_quietly BUILD_DIR [TARGET...]
fe_build_quietly() {
  local dir="$1"
  shift
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  # Ninja's "no work to do" (and the glob check before it) is no news at every start;
  # a failed build still fails the pipeline.
  set -o pipefail
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}" |
    { grep --line-buffered -v -x -e 'ninja: no work to do.' \
        -e '\[0/[0-9]*\] Re-checking globbed directories\.\.\.' || true; }
}
