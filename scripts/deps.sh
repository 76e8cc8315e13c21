#!/usr/bin/env bash
# Installs the Debian packages the build and the data generators need (./run.sh), and with
# --test also the test, sanitizer, fuzzing and packaging tools (./test.sh).
# Idempotent and quiet when everything is already there.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config git gettext
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libfreetype-dev libfontconfig-dev libgif-dev
  libvorbis-dev libogg-dev libmp3lame-dev
  libespeak-ng-dev espeak-ng librsvg2-dev librsvg2-bin libstb-dev
  libpixman-1-dev libxmp-dev
  libgl-dev libegl-dev libopengl-dev libgl1-mesa-dri libegl-mesa0
  fonts-dejavu-core fonts-liberation2 fonts-wine
)
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth clang libclang-rt-14-dev
  help2man lintian desktop-file-utils appstream dpkg-dev fakeroot python3
  doxygen
)
if [ "${1:-}" = "--test" ]; then PACKAGES+=("${TEST_PACKAGES[@]}"); fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
