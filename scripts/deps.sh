#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the build needs, or says how when not root.
# Usage: source from the play and test scripts; call fe_install_deps [extra packages...].
FE_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libegl1 libegl-mesa0 libgl1-mesa-dri libepoxy-dev
  libdbus-1-dev libsqlite3-dev libcurl4-openssl-dev libpugixml-dev libpng-dev zlib1g-dev
  nlohmann-json3-dev libcpp-httplib-dev
  fonts-droid-fallback
)
# xvfb: the window tests run the program on a virtual X server of their own (and the window
# storm benchmark on one); openbox is the window manager some of them run there, as a
# player's desktop has one, and xprop (x11-utils) tells them when it is up. SFML is for
# that benchmark only.
FE_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libssl-dev default-jdk-headless xvfb openbox x11-utils libsfml-dev desktop-file-utils appstream)
# Only for regenerating the committed content (scripts/make-content.sh).
FE_TOOL_PACKAGES=(libcairo2-dev lame fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-comic-neue fonts-droid-fallback)
# Only for remaking the README's screenshots (scripts/make-screens.sh): it writes the
# prepared settings stores with the sqlite3 shell.
FE_SCREEN_PACKAGES=(sqlite3)

fe_install_deps() {
  local wanted=("${FE_PACKAGES[@]}" "$@") missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" || {
      echo "apt-get install failed" >&2; exit 1; }
  else
    echo "Missing packages. Run as root, then run this script again:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}
