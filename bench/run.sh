#!/bin/sh
# Runs the benchmarks: builds the programs if needed, generates the volume databases once into
# <build>/bench/ and prints the table (figure, ours, sqlite3 baseline, ratio, target), the
# search dialog's figures among them (run offscreen, no display needed).
#
#   bench/run.sh [korva-bench options, e.g. --pattern %SEXTAVAD% --repeat-search 5 --repeat-dialog 50]
#
# BUILD_DIR picks the build folder (default: build/ at the top of the tree; a new one is configured
# as Release); MATERIALS the size of the large database (default 1000000; the small one holds a
# tenth of it); JOBS the build's parallel jobs (default 2). The databases get a
# settings file of their own in <build>/bench/, so the generated login never touches the user's.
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
cmake --build "$build" --parallel "${JOBS:-2}" --target korva-bench korva-gen-volume

out=$build/bench
mkdir -p "$out"
export KORVA_CONFIG="$out/korva.ini"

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

"$build/bin/korva-bench" --small "$out/volume-$small_n.db" --large "$out/volume-$large_n.db" "$@"
