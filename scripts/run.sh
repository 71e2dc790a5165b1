#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database on first use and opens the module
# in the host stand-in. Without a display it runs under a virtual one and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
db="${KORVA_DEMO_DB:-$PWD/build/demo.db}"
if [ ! -f "$db" ]; then
  build/bin/korva-sql --db "$db" --init-demo
fi
if [ -x build/bin/korva-host ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x900x24" build/bin/korva-host --db "$db" --modal \
      --screenshot "$PWD/build/korva-host.png" "$@"
    echo "screenshot: $PWD/build/korva-host.png"
  else
    build/bin/korva-host --db "$db" "$@"
  fi
else
  build/bin/korva-sql --db "$db" -c "SELECT P.CODIGO_EMPRESA, E.RAZAO_SOCIAL FROM KORVA_MAT.PARAMETRO_MATERIAIS P JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA ORDER BY 1"
fi
