#!/usr/bin/env bash
# How much faster than real time a headless run plays `wait 600` on the game's opening
# screen (the level map), drawing only the screenshot at its end. Each run is timed three
# times and the quickest kept (the machine is shared); a run of the launch and one second
# alone is taken off, so the figure is the wait's own. For comparison a tenth of the wait
# is timed drawing every frame (--draw-every-frame). Exits 1 when the wait runs under
# 1000 times real time.
#
#   bash bench/headless-speed.sh [PROGRAM] [SECONDS]
#
# PROGRAM defaults to build/default/desktop/fondelia (an optimised build: the sanitizer
# builds run many times slower), SECONDS to 600.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/default/desktop/fondelia}
seconds=${2:-600}
[ -x "$program" ] || {
    echo "no program at $program (cmake --build --preset default --target fondelia)" >&2
    exit 2
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The quickest wall time, in seconds, of three runs of "wait 1", "wait SECONDS" (when not
# 0) and a screenshot, with the extra flags.
quickest() {
    local wait=$1 extra=$2 best="" start end t
    { echo "wait 1"; [ "$wait" = 0 ] || echo "wait $wait"; echo "screenshot end"; } > "$work/s.txt"
    for _ in 1 2 3; do
        rm -rf "$work/data" "$work/out"
        start=$(date +%s%N)
        # shellcheck disable=SC2086
        "$program" --resources "$here/Resources" --headless --window 450x800 --seed 1 \
            --start-time 1700000000 --data-dir "$work/data" --screenshot-dir "$work/out" \
            --script "$work/s.txt" $extra > "$work/log" 2>&1 || {
            cat "$work/log" >&2
            exit 2
        }
        end=$(date +%s%N)
        t=$(( end - start ))
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    echo "$best"
}

report() {  # NAME WAIT NANOS_WITH NANOS_WITHOUT
    python3 - "$@" <<'EOF'
import sys
name, wait, with_, without = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
frames = (with_ - without) / 1e9
# On a busy machine the launch's own spread can swallow a short wait: below 20 ms the
# figure is only a lower bound, and said so, rather than a division by almost nothing.
floor = 0.02
if frames < floor:
    print(f"{name:>22}: wait {wait:g} in under {floor:.3f} s of wall time ({with_ / 1e9:.3f} s "
          f"with the launch): at least {wait / floor:,.0f} x real time")
    print(wait / floor)
else:
    print(f"{name:>22}: wait {wait:g} in {frames:.3f} s of wall time ({with_ / 1e9:.3f} s with "
          f"the launch): {wait / frames:,.0f} x real time")
    print(wait / frames)
EOF
}

base=$(quickest 0 "")
lean=$(report "drawing only the shot" "$seconds" "$(quickest "$seconds" "")" "$base")
short=$(python3 -c "print($seconds / 10)")
base_full=$(quickest 0 --draw-every-frame)
full=$(report "drawing every frame" "$short" "$(quickest "$short" --draw-every-frame)" "$base_full")
echo "$lean" | head -1
echo "$full" | head -1
python3 -c "
import sys
r = float(sys.argv[1])
print(f'headless speed: {r:,.0f} x real time (goal 1,000 x)')
sys.exit(0 if r >= 1000 else 1)" "$(echo "$lean" | tail -1)"
