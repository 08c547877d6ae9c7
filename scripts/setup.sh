#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tarnx need. Safe to run again:
# it only installs what is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-format ccache mold
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev libftdi1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2
  python3 python3-xlrd poppler-utils libreoffice-calc-nogui
  xvfb xauth
  file dpkg-dev locales libboost-dev
  umockdev libumockdev-dev libxlsxwriter-dev lintian python3-openpyxl python3-scipy
  help2man xdotool
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
