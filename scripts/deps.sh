#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (root, fresh machine).
# `deps.sh run` leaves out those that only the tests and benchmarks need
# (test_only below); `deps.sh test`, the default, installs them all. While
# another package install holds the package lock (a fresh machine running its
# automatic updates does), it waits for it, up to TALVERO_APT_WAIT seconds.
set -euo pipefail
packages=(
  qt6-base-dev qt6-serialport-dev qt6-translations-l10n libmariadb-dev libmariadb-dev-compat fonts-roboto-unhinted
  libusb-1.0-0-dev fonts-noto-cjk fonts-dejavu-core cmake ninja-build g++
  libgtest-dev libbenchmark-dev pkg-config
  mariadb-server umockdev libumockdev-dev dbus-daemon openssl poppler-utils
)
test_only=(libgtest-dev libbenchmark-dev mariadb-server umockdev libumockdev-dev dbus-daemon openssl poppler-utils)
case "${1:-test}" in
  run)
    wanted=()
    for p in "${packages[@]}"; do
      [[ " ${test_only[*]} " == *" $p "* ]] || wanted+=("$p")
    done
    packages=("${wanted[@]}")
    ;;
  test) ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

# apt-get with the arguments; while another package tool holds one of the
# locks it waits and tries again.
apt_get_waiting() {
  local deadline=$((SECONDS + ${TALVERO_APT_WAIT:-1800}))
  local log rc
  log=$(mktemp)
  while :; do
    rc=0
    apt-get -o DPkg::Lock::Timeout=60 "$@" 2>&1 | tee "$log" || rc=${PIPESTATUS[0]}
    if [ "$rc" -ne 0 ] && [ "$SECONDS" -lt "$deadline" ] &&
      grep -qE "Could not get lock|Unable to lock|Unable to acquire the dpkg frontend lock" "$log"; then
      echo "Another package install holds the package lock; waiting for it..." >&2
      sleep 10
      continue
    fi
    rm -f "$log"
    return "$rc"
  done
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt_get_waiting update -qq
  apt_get_waiting install -y -qq --no-install-recommends "${missing[@]}"
fi
