#!/usr/bin/env bash
# Fuzzes every target under fuzz/ for SECONDS each (default 60), with the address and
# undefined-behaviour sanitizers and leak checks, starting from the committed corpus; what
# the fuzzer finds new goes to build/fuzz/corpus/<target>, crashes to build/fuzz/crashes/.
# Installs clang and what the build needs. Usage: bash scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
fe_install_deps clang-14 libclang-rt-14-dev

seconds=${1:-60}
shift || true
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in fuzz/*_fuzz.cpp; do
    n=$(basename "$src" _fuzz.cpp)
    names+=("$n")
  done
fi
targets=()
for n in "${names[@]}"; do targets+=("fuzz_$n"); done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"

mkdir -p build/fuzz/crashes
failed=0
for n in "${names[@]}"; do
  work=build/fuzz/corpus/$n
  mkdir -p "$work"
  log=build/fuzz/$n.log
  if ASAN_OPTIONS=detect_leaks=1 "build/fuzz/fuzz/fuzz_$n" -max_total_time="$seconds" \
      -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$n-" "$work" "fuzz/corpus/$n" \
      >"$log" 2>&1; then
    status=ok
  else
    status="FAILED (see $log)"
    failed=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  printf '%-10s %12s runs  %s\n' "$n" "$runs" "$status"
done
exit $failed
