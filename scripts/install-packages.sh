#!/usr/bin/env bash
# Installs the Debian packages the program, its build and its tests need.
# Quick when everything is present: apt-get update runs only when something is missing.
set -euo pipefail
PACKAGES=(
  g++ cmake ninja-build ccache pkg-config git mold
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-5compat-dev libqt6sql6 qt6-translations-l10n
  mariadb-server mariadb-client libmariadb-dev
  liborcus-dev libfreexl-dev libxlsxwriter-dev libzip-dev libcurl4-openssl-dev mdbtools-dev
  fonts-liberation2 adwaita-icon-theme
  libgtest-dev libgmock-dev libbenchmark-dev
  libzint-dev
  python3-aiosmtpd socat poppler-utils python3-openpyxl python3-xlwt xvfb xauth zbar-tools
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
