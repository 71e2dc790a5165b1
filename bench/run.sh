#!/bin/sh
# Runs the benchmarks: builds the programs if needed, generates the volume databases once into
# <build>/bench/ and prints the table (figure, ours, sqlite3 baseline, ratio, target), the
# search dialog's figures among them (run offscreen, no display needed), then the server's rows:
# the open and the word searches on PostgreSQL beside libpq on the same server.
#
#   bench/run.sh [korva-bench options, e.g. --pattern %SEXTAVAD% --repeat-search 5 --repeat-dialog 50]
#
# BUILD_DIR picks the build folder (default: build/ at the top of the tree; a new one is configured
# as Release); MATERIALS the size of the large database (default 1000000; the small one holds a
# tenth of it); JOBS the build's parallel jobs (default 2). The databases get a
# settings file of their own in <build>/bench/, so the generated login never touches the user's.
#
# The server's database is the one KORVA_PG_URI names (its user sets it up and loads the volume,
# as korva-sql --init does), or, without it, a throwaway cluster (scripts/pgcluster.sh) started
# here and stopped whatever happens. PG_MATERIALS is its volume (default: the small database's);
# SERVER=off leaves the server out, SERVER=only measures nothing else.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD_DIR:-$root/build}
large_n=${MATERIALS:-1000000}
small_n=$((large_n / 10))

if [ ! -f "$build/CMakeCache.txt" ]; then
  generator=""
  if command -v ninja >/dev/null 2>&1; then
    generator="-G Ninja"
  fi
  # shellcheck disable=SC2086
  cmake -S "$root" -B "$build" $generator -DCMAKE_BUILD_TYPE=Release
else
  # A build folder configured before the generator's source existed lacks its target.
  cmake -S "$root" -B "$build" >/dev/null
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
case "$build_type" in
  Release|RelWithDebInfo) ;;
  *) echo "run.sh: warning: $build is a '$build_type' build; figures of an unoptimised build mean little" >&2 ;;
esac
cmake --build "$build" --parallel "${JOBS:-2}" --target korva-bench korva-gen-volume korva-sql

out=$build/bench
mkdir -p "$out"
export KORVA_CONFIG="$out/korva.ini"

server=${SERVER:-on}
if [ "$server" != "only" ]; then
  generate() {
    db=$out/volume-$1.db
    if [ ! -f "$db" ]; then
      rm -f "$db.part"
      "$build/bin/korva-gen-volume" --db "$db.part" --materials "$1"
      mv "$db.part" "$db"
    fi
  }
  generate "$small_n"
  generate "$large_n"
  set -- --small "$out/volume-$small_n.db" --large "$out/volume-$large_n.db" "$@"
fi

if [ "$server" = "off" ]; then
  exec "$build/bin/korva-bench" "$@"
fi

pg_n=${PG_MATERIALS:-$small_n}
if [ -z "${KORVA_PG_URI:-}" ]; then
  # shellcheck source=../scripts/pgcluster.sh
  . "$root/scripts/pgcluster.sh"
  trap 'stop_pgcluster' EXIT
  trap 'exit 130' INT TERM
  start_pgcluster
fi
# Loaded when the database does not hold the volume yet; then the planner's statistics, as
# autovacuum would gather them on a live server.
loaded=$("$build/bin/korva-sql" --db "$KORVA_PG_URI" \
  -c "SELECT COUNT(*) N FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL >= 1000001" </dev/null 2>/dev/null | sed -n 2p || true)
if [ "$loaded" != "$pg_n" ]; then
  "$build/bin/korva-gen-volume" --db "$KORVA_PG_URI" --materials "$pg_n"
fi
psql "$KORVA_PG_URI" -q -v ON_ERROR_STOP=1 -c "VACUUM ANALYZE korva_mat.material, korva_mat.familia, korva_mat.grupo"

"$build/bin/korva-bench" --server "$KORVA_PG_URI" "$@"
