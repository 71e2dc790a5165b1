# Sourced by the test scripts: a throwaway PostgreSQL cluster for the server backend's tests.
# start_pgcluster runs initdb in a temporary folder as the postgres user (UTF-8, C.UTF-8 so that
# upper() knows accented letters), listens on a Unix socket in that folder only (no TCP; postgres
# trusted, every other role by its password), creates
# the database korva with the orafce extension and exports KORVA_PG_URI. stop_pgcluster stops
# the server and removes the folder, whatever state start_pgcluster left behind.
pgcluster_dir=""

pgcluster_bin() {
  local dir
  dir="$(pg_config --bindir 2>/dev/null || true)"
  if [ -z "$dir" ] || [ ! -x "$dir/initdb" ]; then
    dir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
  fi
  echo "$dir"
}

# Runs a command as the postgres user (from root), or as is when already that user.
pgcluster_as_postgres() {
  if [ "$(id -un)" = "postgres" ]; then
    "$@"
  elif [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    sudo -n -u postgres -- "$@"
  fi
}

start_pgcluster() {
  local bin
  bin="$(pgcluster_bin)"
  if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "PostgreSQL is not installed (scripts/install-deps.sh installs it)" >&2
    return 1
  fi
  pgcluster_dir="$(mktemp -d /tmp/korva-pg.XXXXXX)"
  chmod 700 "$pgcluster_dir"
  chown postgres:postgres "$pgcluster_dir" 2>/dev/null || sudo -n chown postgres:postgres "$pgcluster_dir"
  pgcluster_as_postgres "$bin/initdb" -D "$pgcluster_dir/data" -U postgres --auth=trust \
    --encoding=UTF8 --locale=C.UTF-8 >"$pgcluster_dir/initdb.log" 2>&1 || {
    cat "$pgcluster_dir/initdb.log" >&2
    return 1
  }
  # The administrator (the URI's user) is trusted on the socket; every other role logs in with
  # its password, as on a real server, so a wrong one is refused.
  printf 'local all postgres trust\nlocal all all scram-sha-256\n' >"$pgcluster_dir/data/pg_hba.conf"
  pgcluster_as_postgres "$bin/pg_ctl" -D "$pgcluster_dir/data" -l "$pgcluster_dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$pgcluster_dir' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || {
    cat "$pgcluster_dir/server.log" >&2
    return 1
  }
  pgcluster_as_postgres "$bin/psql" -h "$pgcluster_dir" -U postgres -d postgres -v ON_ERROR_STOP=1 -q \
    -c "CREATE DATABASE korva" -c "\\c korva" -c "CREATE EXTENSION orafce" >/dev/null || return 1
  export KORVA_PG_URI="postgresql:///korva?host=$pgcluster_dir&user=postgres"
}

stop_pgcluster() {
  if [ -z "$pgcluster_dir" ]; then
    return 0
  fi
  local bin
  bin="$(pgcluster_bin)"
  if [ -f "$pgcluster_dir/data/postmaster.pid" ]; then
    pgcluster_as_postgres "$bin/pg_ctl" -D "$pgcluster_dir/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
  fi
  rm -rf "$pgcluster_dir"
  pgcluster_dir=""
  unset KORVA_PG_URI
}
