#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then the fuzz targets and the
# sanitizer build (scripts/fuzz.sh, scripts/sanitize.sh). Unit tests run on Qt's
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
# With no arguments (CI), also a minute of each fuzz target and the sanitizer build; arguments
# choose tests and leave both out.
if [ $# -eq 0 ]; then
  fuzz_status=0
  # A fixed seed: each CI run replays the same sequence (one that passed when it was set), so
  # CI fails on a regression; new ground is broken by the longer local runs (scripts/fuzz.sh 3600).
  FUZZ_SEED=1 FUZZ_RUNS=60000 scripts/fuzz.sh 60 || fuzz_status=$?
  # The sanitizer build over the suite, without the server cluster and the X server, as
  # scripts/sanitize.sh runs on its own (the server's tests report themselves skipped). The
  # crash-safety run is not in it yet: it has not been run sanitized. ctest keeps the last -E,
  # so the leak tests are named again.
  env -u KORVA_PG_URI -u DISPLAY scripts/sanitize.sh -E '^crash_save$|_leaks$'
  exit "$fuzz_status"
fi
