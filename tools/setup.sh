#!/usr/bin/env bash
# Installs the Debian packages the project builds with. Quick when nothing is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev
  librecast-dev
  libpng-dev zlib1g-dev
  libgmp-dev
  libsdl2-dev libsdl2-ttf-dev libgl-dev
  xvfb xauth fonts-dejavu-core
  clang libclang-rt-14-dev
  libssl-dev libhowardhinnant-date-dev libicu-dev locales
  libbullet-dev  # the contacts side-by-side benchmark only
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

install_font() {
  # The UI font ships from Debian's fonts-dejavu-core, with its licence beside it.
  local dir=assets/fonts src=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  if [ -f "$src" ] && [ ! -f "$dir/DejaVuSans.ttf" ]; then
    mkdir -p "$dir"
    cp "$src" "$dir/DejaVuSans.ttf"
    if [ -f /usr/share/doc/fonts-dejavu-core/copyright ]; then
      cp /usr/share/doc/fonts-dejavu-core/copyright "$dir/DejaVuSans-LICENSE.txt"
    fi
  fi
}

cd "$(dirname "$0")/.."

if [ ${#missing[@]} -eq 0 ]; then
  install_font
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
install_font
