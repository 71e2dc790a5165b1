#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds, tests and runs with (as root, or with sudo).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools linguist-qt6 libgl-dev
  libsqlite3-dev sqlite3 libsodium-dev libqt6sql6-sqlite
  poppler-utils xvfb xauth openbox xdotool imagemagick valgrind
  postgresql-15 postgresql-15-orafce libpq-dev
  clang libclang-rt-14-dev  # the fuzz targets: clang's libFuzzer runtime is only recommended by clang
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
