#!/usr/bin/env bash
# Crash safety of a save: a host saving company 1's parameters in a loop (crashsave) is killed with
# SIGKILL at a random moment, RUNS times. After each kill the database file must pass SQLite's
# integrity check and the row must hold one whole generation (its three columns written by one
# save agree), the last one reported saved or the one after it (killed after its commit, before
# the report). Usage: tests/crash/crash-save.sh [RUNS] [BUILD_DIR]
set -euo pipefail
runs=${1:-20}
build=$(cd "${2:-$(dirname "$0")/../../build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVA_CONFIG="$work/korva.ini"
db="$work/crash.db"
"$build/bin/korva-sql" --db "$db" --init-demo >/dev/null
sql() { "$build/bin/korva-sql" --db "$db" -c "$1" | tail -n 1 | tr -d ' '; }
jobs_before=$(sql "SELECT COUNT(*) FROM DBA_JOBS")

next=1
for run in $(seq 1 "$runs"); do
  : >"$work/out"
  "$build/bin/crashsave" "$db" "$next" >"$work/out" 2>"$work/err" &
  pid=$!
  # The first save of this run, then a random moment within the next saves.
  for _ in $(seq 1 600); do
    grep -q SAVED "$work/out" && break
    kill -0 "$pid" 2>/dev/null || { echo "run $run: the host ended by itself"; cat "$work/err"; exit 1; }
    sleep 0.05
  done
  sleep "0.$(printf '%03d' $((RANDOM % 1000)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  last=$(grep SAVED "$work/out" | tail -n 1 | cut -d' ' -f2)
  [ -n "$last" ] || { echo "run $run: nothing saved before the kill"; cat "$work/err"; exit 1; }

  check=$(sqlite3 "$db" "PRAGMA integrity_check")
  [ "$check" = "ok" ] || { echo "run $run: integrity_check: $check"; exit 1; }
  row=$(sql "SELECT COMPLEMENTO_TITULO || '|' || ISENTA_IPI || '|' || TO_CHAR(PERIODO_CONSUMO_INICIAL, 'DD') FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1")
  IFS='|' read -r title tick day <<<"$row"
  g=${title#G}
  expected="$g|$((g % 2))|$(printf '%02d' $((1 + g % 28)))"
  [ "$g|$tick|$day" = "$expected" ] || { echo "run $run: the row mixes generations: $row"; exit 1; }
  if [ "$g" != "$last" ] && [ "$g" != "$((last + 1))" ]; then
    echo "run $run: stored generation $g, last reported $last"; exit 1
  fi
  jobs=$(sql "SELECT COUNT(*) FROM DBA_JOBS")
  [ "$jobs" = "$jobs_before" ] || { echo "run $run: $jobs jobs, $jobs_before before"; exit 1; }
  echo "run $run: killed after generation $last, stored $g: ok"
  next=$((g + 1))
done
echo "crash-save: $runs runs, every one whole"
