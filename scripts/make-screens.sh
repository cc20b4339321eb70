#!/usr/bin/env bash
# Remakes the screenshots of the README (docs/screens/*.png). Each docs/screens/*.txt is
# played headless at 450 x 800 with seed 1 and start time 1700000000 (UTC), in English
# and in Chinese, on a data folder of its own: fresh, or a settings store prepared with
# the sqlite3 shell (levels won, the level last entered), so every run shows the same.
# Usage: bash scripts/make-screens.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
fe_install_deps "${FE_SCREEN_PACKAGES[@]}"
cmake --preset play >/dev/null
cmake --build --preset play --target fondelia checkin-server >/dev/null
game=build/play/desktop/fondelia
export TZ=UTC

scratch=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# prepare_store DIR WON CURRENT: a store in which levels 1 to WON are won with three
# stars and CURRENT is the level last entered (the map opens scrolled to it). The table
# is the game's own: settings(key, kind, value), kind 0 for an integer, values as text;
# a level's record is ue7_<level>_ischallenged, _star and _score.
prepare_store() {
  local dir=$1 won=$2 current=$3 level
  mkdir -p "$dir"
  {
    echo "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value TEXT NOT NULL);"
    echo "BEGIN;"
    for ((level = 1; level <= won; level++)); do
      echo "INSERT INTO settings VALUES('ue7_${level}_ischallenged', 0, '1'), ('ue7_${level}_star', 0, '3'), ('ue7_${level}_score', 0, '100');"
    done
    echo "INSERT INTO settings VALUES('ml', 0, '$won'), ('level', 0, '$current');"
    echo "COMMIT;"
  } | sqlite3 "$dir/UserDefault.sqlite"
}

# shoot SCRIPT WON CURRENT [FLAG...]: plays docs/screens/SCRIPT.txt in both languages,
# each on a fresh copy of its prepared data folder (WON 0: a fresh folder), and keeps
# every screenshot NAME as docs/screens/NAME-LANGUAGE.png.
shoot() {
  local script=$1 won=$2 current=$3 language data shots
  shift 3
  for language in en zh; do
    data="$scratch/$script-$language/data"
    shots="$scratch/$script-$language/shots"
    mkdir -p "$data"
    [ "$won" -gt 0 ] && prepare_store "$data" "$won" "$current"
    "$game" --headless --script "docs/screens/$script.txt" --window 450x800 --seed 1 \
      --start-time 1700000000 --language "$language" --data-dir "$data" \
      --screenshot-dir "$shots" "$@" >"$scratch/$script-$language/output.txt" 2>&1 || {
      echo "make-screens: $script ($language) failed:" >&2
      tail -20 "$scratch/$script-$language/output.txt" >&2
      exit 1
    }
    for shot in "$shots"/*.png; do
      cp "$shot" "docs/screens/$(basename "$shot" .png)-$language.png"
    done
  done
}

# The wheel asks the check-in server for the day; this one always answers the start time.
build/play/tools/checkin-server/checkin-server --port 0 --fixed-time 1700000000 \
  >"$scratch/server.txt" 2>&1 &
server_pid=$!
for _ in $(seq 50); do
  grep -q "listening on" "$scratch/server.txt" && break
  sleep 0.1
done
server=$(grep -o "http://[^ ]*" "$scratch/server.txt" | head -1)
[ -n "$server" ] || { echo "make-screens: the check-in server did not start" >&2; exit 1; }

rm -f docs/screens/*.png
shoot map 0 1
shoot map-top 399 400
shoot wheel 0 1 --set "checkin_server=$server"
shoot won 0 1 --level 1
shoot boosters 11 12 --level 12
shoot game-over 7 8 --level 8
echo "make-screens: docs/screens/*.png remade"
