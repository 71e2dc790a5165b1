#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL cluster (scripts/pgcluster.sh),
# sets up the module's schemas with the demo data in it and opens korva-host against it. The
# cluster and the settings made for it are removed when korva-host ends. Arguments go to
# korva-host; without a display it runs under a virtual one and saves a screenshot, as run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
source scripts/pgcluster.sh
settings_dir="$(mktemp -d /tmp/korva-server-settings.XXXXXX)"
trap 'stop_pgcluster; rm -rf "$settings_dir"' EXIT
start_pgcluster
# The passwords korva-sql generates for this cluster stay with it, away from the user's own settings.
export KORVA_CONFIG="$settings_dir/korva.ini"
build/bin/korva-sql --db "$KORVA_PG_URI" --init-demo
# A connection the module opens itself goes to the same server.
export KORVA_SERVER_NAME="$KORVA_PG_URI"
echo "server: $KORVA_PG_URI (korva-sql --db with it, KORVA_CONFIG=$KORVA_CONFIG, while korva-host runs)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x900x24" build/bin/korva-host --db "$KORVA_PG_URI" --modal \
    --screenshot "$PWD/build/korva-host-server.png" "$@"
  echo "screenshot: $PWD/build/korva-host-server.png"
else
  build/bin/korva-host --db "$KORVA_PG_URI" "$@"
fi
