#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs each one for a bounded time, one after the
# other. Any crash, sanitizer report, leak, slow input or broken property fails the run; the
# input that did it is left in build-fuzz/findings/ (copy it into fuzz/regressions/<target>/ and
# into the unit tests of its area once it is fixed).
#
#   scripts/fuzz.sh                    60 s per target (what CI runs)
#   scripts/fuzz.sh 3600               an hour per target
#   scripts/fuzz.sh 600 translator     one target
#
# The corpus each run grows is kept in build-fuzz/corpus/<target>/ for the next local run; the
# seeds come from the statement catalogue, the conformance table and the filter tests, and every
# input in fuzz/regressions/ runs first.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(translator criterio formats editmask)

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (scripts/install-deps.sh installs clang and libclang-rt-14-dev)" >&2
  exit 1
fi
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the targets that run: a long run of another one keeps its binary.
build_targets=()
for t in "${targets[@]}"; do build_targets+=(--target "fuzz_$t"); done
cmake --build build-fuzz -j"$jobs" "${build_targets[@]}"

# Seeds, written again on every run so they follow the tests.
seeds=build-fuzz/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{translator,criterio,formats,editmask}
# Every statement of the catalogue (between its "-- @name" header and "-- @end").
awk -v dir="$seeds/translator" '
  /^-- @name/ { n++; body = ""; inside = 1; next }
  /^-- @end/  { if (inside) { f = sprintf("%s/catalogue-%04d", dir, n); printf "%s", body > f; close(f) } inside = 0; next }
  inside && !/^-- @/ { body = body $0 "\n" }
' tests/engine/catalogue/*.sql
# The statements of the conformance table and the criteria of the filter tests: the first
# string of each row, its C++ escapes undone.
row_strings() {
  sed -n 's/^ *QTest::newRow("[^"]*") *<< *"\(\([^"\\]\|\\.\)*\)".*/\1/p' "$1" | sed 's/\\"/"/g; s/\\\\/\\/g'
}
n=0
while IFS= read -r s; do
  n=$((n + 1)); printf '%s' "$s" > "$seeds/translator/conformance-$n"
done < <(row_strings tests/engine/tst_conformance.cpp)
n=0
while IFS= read -r s; do
  n=$((n + 1)); printf '%s' "$s" > "$seeds/criterio/filter-$n"
  printf '%s' "$s" > "$seeds/translator/filter-$n"
done < <(row_strings tests/framework/clausulatest.cpp)
# Formats: the text or model, then (read from the end) a small number, a value and the mode.
for t in '1234,5' '-0,000125' '1E20' '31/12/2024 23:59:59' '29/02/2000' '01/01/0001 00:00:00' \
         '#,##0.00;(#,##0.00);zero' '00000' 'dd/mm/yyyy hh:nn:ss' 'dddd, d "de" mmmm "de" yyyy' \
         '1.5' '-.25' 'FM9G999G990D00' '9,999.99' 'DD/MM/YYYY HH24:MI:SS' '31/12/1999 13:45:00'; do
  for mode in 0 1 3 4 5 6 7 8; do
    printf "%s\\x00\\x00\\x00\\x00\\x80\\x4a\\x93\\x40\\x00\\x05\\x$(printf %02x $mode)" "$t" > "$seeds/formats/$mode-$(printf '%s' "$t" | cksum | cut -d' ' -f1)"
  done
done
# Edit masks: the mask (its own backslashes doubled), "\x" and a typed text.
for m in '!90:00;1; ' '00/00/0000;0;_' '00000\\-000;1;_' '>LL<llll;1;_' 'AAA-9999;0;*' '(00) 0000-0000;1;_' 'CCC\\;ccc;1;_'; do
  for v in '' '0830' '9:30' '12345678' 'abC-12'; do
    printf '%s\\x%s' "$m" "$v" > "$seeds/editmask/$(printf '%s-%s' "$m" "$v" | cksum | cut -d' ' -f1)"
  done
done

mkdir -p build-fuzz/findings
status=0
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus"
  echo "== fuzz_$t: ${seconds}s"
  log=build-fuzz/findings/$t.log
  inputs=("$corpus" "$seeds/$t")
  [ ! -d fuzz/regressions/"$t" ] || inputs+=(fuzz/regressions/"$t")
  # FUZZ_SEED (CI sets it) makes the run repeatable: the same seed and inputs give the same
  # sequence, so a red run is a regression and not the luck of a random draw; FUZZ_RUNS bounds it
  # (the time bound still holds: a slower machine runs a prefix of the same sequence).
  repeatable=()
  [ -z "${FUZZ_SEED:-}" ] || repeatable+=(-seed="$FUZZ_SEED")
  [ -z "${FUZZ_RUNS:-}" ] || repeatable+=(-runs="$FUZZ_RUNS")
  if ! build-fuzz/fuzz_"$t" -max_total_time="$seconds" "${repeatable[@]}" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$t"- "${inputs[@]}" >"$log" 2>&1; then
    echo "fuzz_$t FAILED; its report:" >&2
    grep -v '^#[0-9]' "$log" | tail -60 >&2
    status=1
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$log" || true
done
exit $status
