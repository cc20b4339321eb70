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
fe_build_quietly "$build" fondelia checkin-server

# The daily wheel asks a check-in server for the day. Unless the settings name one (the
# shipped file, the data folder's settings.json or a --set flag), ours runs on a free
# loopback port for as long as the game does; its request log is build/play/checkin-server.log.
fe_names_checkin_server() {
  local data="${XDG_DATA_HOME:-$HOME/.local/share}/veltrano/fondelia" prev="" a
  local named='"checkin_server"[[:space:]]*:[[:space:]]*"[^"]'
  for a in "$@"; do
    case "$prev=$a" in --set=checkin_server=* | *=--set=checkin_server=*) return 0 ;; esac
    [[ "$prev" = --data-dir ]] && data="$a"
    prev="$a"
  done
  grep -Eqs "$named" "$root/Resources/res/config/settings.json" "$data/settings.json"
}
checkin=()
if ! fe_names_checkin_server "$@" && [[ -x "$build/tools/checkin-server/checkin-server" ]]; then
  log="$build/checkin-server.log"
  "$build/tools/checkin-server/checkin-server" --port 0 >"$log" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    url="$(sed -n 's/^checkin-server: listening on //p' "$log")"
    [[ -n "$url" ]] && checkin=(--set "checkin_server=$url") && break
    sleep 0.1
  done
fi
status=0
"$build/desktop/fondelia" --resources "$root/Resources" "${checkin[@]}" "$@" || status=$?
exit "$status"
