#!/usr/bin/env bash
# Builds and runs every test: the optimised build, then the same tests under the
# address and undefined-behaviour sanitizers. `scripts/test.sh default` runs one preset.
# A passing run prints each preset's summary; a failing one every test that failed,
# with its output. The whole report is in build/PRESET/test-report.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/build-quietly.sh
fe_install_deps "${FE_TEST_PACKAGES[@]}"

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(default asan)
jobs=$(nproc)
for preset in "${presets[@]}"; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  fe_build_quietly "build/$preset"
  report="build/$preset/test-report.txt"
  if ctest --preset "$preset" -j "$jobs" >"$report" 2>&1; then
    grep -E '^[0-9]+% tests passed|^Total Test time' "$report"
  else
    # Everything but the start and the one-line result of each passing test.
    grep -v -E -e '^ *Start +[0-9]+: ' -e '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +' "$report"
    exit 1
  fi
done
