#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (root, fresh machine).
set -euo pipefail
packages=(
  qt6-base-dev qt6-serialport-dev libmariadb-dev libmariadb-dev-compat
  libusb-1.0-0-dev fonts-noto-cjk fonts-dejavu-core cmake ninja-build g++
  libgtest-dev libbenchmark-dev pkg-config
  mariadb-server umockdev libumockdev-dev dbus-daemon openssl
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
