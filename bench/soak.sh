#!/usr/bin/env bash
# A long headless session: the game's own player plays LEVELS levels (default 1000) on a
# fresh data folder, and every 100 levels this prints the resident memory and the number
# of live engine objects. After the first 100 levels both must stay within 5 % of their
# value at level 100; exits 1 when they do not or the bot got stuck.
#
#   bash bench/soak.sh [PROGRAM] [LEVELS] [--autoplay-boosters]
#
# PROGRAM defaults to build/default/desktop/fondelia.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/default/desktop/fondelia}
levels=${2:-1000}
extra=${3:-}
[ -x "$program" ] || {
    echo "no program at $program (cmake --build --preset default --target fondelia)" >&2
    exit 2
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

start=$(date +%s.%N)
status=0
# shellcheck disable=SC2086
"$program" --resources "$here/Resources" --headless --window 450x800 --seed 1 \
    --start-time 1700000000 --data-dir "$work/data" --events "$work/events.jsonl" \
    --autoplay "$levels" $extra > "$work/out.txt" 2> "$work/log.txt" || status=$?
end=$(date +%s.%N)
grep '^autoplay:' "$work/out.txt" || true

python3 - "$work/events.jsonl" "$start" "$end" "$status" <<'EOF'
import json, sys
path, start, end, status = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
health, virtual = [], 0.0
for line in open(path):
    try:
        e = json.loads(line)
    except ValueError:
        continue
    virtual = e.get("t", virtual)
    if e.get("type") == "autoplay_health" and e["played"] % 100 == 0:
        health.append(e)
print(f"{'levels':>7} {'resident KB':>12} {'live objects':>13}")
for h in health:
    print(f"{h['played']:>7} {h['rss_kb']:>12} {h['live_objects']:>13}")
print(f"{virtual:.0f} s of play in {float(end) - float(start):.1f} s of wall time")
ok = status == 0
if len(health) >= 2:
    base = health[0]
    for key, name in (("rss_kb", "resident memory"), ("live_objects", "live objects")):
        worst = max(abs(h[key] - base[key]) / max(base[key], 1) for h in health[1:])
        flat = worst <= 0.05
        ok &= flat
        print(f"{name}: at most {worst * 100:.1f} % from level {base['played']} "
              f"({'flat' if flat else 'NOT flat'}, limit 5 %)")
else:
    print("fewer than 200 levels: nothing to compare")
if status:
    print(f"the program ended with status {status}")
sys.exit(0 if ok else 1)
EOF
