#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Unit tests run on Qt's
# offscreen platform; the acceptance suite and the painting check run on a real X server
# (Xvfb with the openbox window manager), started here and stopped on the way out, because
# offscreen rendering hides painting and window-manager faults. A throwaway PostgreSQL cluster
# serves the server backend's tests and is stopped on the way out too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
source scripts/xserver.sh
source scripts/pgcluster.sh
trap 'stop_pgcluster; stop_xserver' EXIT
start_xserver
# The server backend's tests run against a throwaway cluster (KORVA_PG_URI reaches ctest).
start_pgcluster
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
