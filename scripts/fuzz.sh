#!/usr/bin/env bash
# Fuzzes every target under fuzz/ for SECONDS each (default 60), with the address and
# undefined-behaviour sanitizers and leak checks, starting from the committed corpus; what
# the fuzzer finds new goes to build/fuzz/corpus/<target>, crashes to build/fuzz/crashes/.
# FUZZ_JOBS=N runs N fuzzing processes a target side by side, sharing its corpus; the runs
# printed are theirs together. Installs clang and what the build needs.
# Usage: [FUZZ_JOBS=N] bash scripts/fuzz.sh [SECONDS] [TARGET...]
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

jobs=${FUZZ_JOBS:-1}
root=$PWD
mkdir -p build/fuzz/crashes
failed=0
for n in "${names[@]}"; do
  work=$root/build/fuzz/corpus/$n
  logs=$root/build/fuzz/logs/$n
  rm -rf "$logs"
  mkdir -p "$work" "$logs"
  # libFuzzer writes each job's log as fuzz-<job>.log in the folder it runs in.
  status=failed
  if (cd "$logs" && ASAN_OPTIONS=detect_leaks=1 "$root/build/fuzz/fuzz/fuzz_$n" \
        -max_total_time="$seconds" -print_final_stats=1 -jobs="$jobs" -workers="$jobs" \
        -artifact_prefix="$root/build/fuzz/crashes/$n-" "$work" "$root/fuzz/corpus/$n" \
        >fuzz.log 2>&1); then
    status=ok
  fi
  if [ "$status" != ok ] || compgen -G "$root/build/fuzz/crashes/$n-*" >/dev/null; then
    status="FAILED (see $logs)"
    failed=1
  fi
  # The jobs' own logs: fuzz.log repeats their last lines.
  runs=$(cat "$logs"/fuzz-*.log | grep -o 'stat::number_of_executed_units: [0-9]*' |
         awk '{ total += $2 } END { print total + 0 }')
  printf '%-10s %12s runs  %s\n' "$n" "$runs" "$status"
done
exit $failed
