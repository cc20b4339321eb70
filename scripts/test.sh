#!/usr/bin/env bash
# Builds and runs every test: the optimised build, then the same tests under the
# address and undefined-behaviour sanitizers. `scripts/test.sh default` runs one preset.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
fe_install_deps "${FE_TEST_PACKAGES[@]}"

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(default asan)
jobs=$(nproc)
for preset in "${presets[@]}"; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
