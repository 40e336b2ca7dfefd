#!/usr/bin/env bash
# Private MariaDB servers for development and tests.
#   dbserver.sh start DIR [PORT] [HOST]  creates DIR/data on first use, starts a server bound
#                                 to HOST (127.0.0.1 unless given; another loopback address
#                                 lets a second server share the first one's port) and
#                                 prints the variables the tests read
#   dbserver.sh env DIR           prints those variables again for a running server
#   dbserver.sh stop DIR          stops the server of DIR (its own pid only)
# Several servers can run at once, each in its own DIR.
# ZBT_DB_LOWER_CASE_TABLE_NAMES (1 unless given) is the server's
# lower_case_table_names, which holds from the data directory's creation on:
# the program needs 1 and refuses 0, MariaDB's own value on Linux, which the
# tests of that refusal start a server with.
# The servers keep MariaDB's stock (strict) sql_mode: the program's sessions
# and the tests' own connections set their mode themselves, so a path that
# leans on the server's global mode shows here.
set -euo pipefail
cmd=${1:-}; dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop|env DIR [PORT]" >&2; exit 2; }
mkdir -p "$dir"; dir=$(cd "$dir" && pwd); mkdir -p "$dir/tmp"
root_password=${ZBT_DB_ROOT_PASSWORD:-zerbat}

host_of() { cat "$dir/host" 2>/dev/null || echo 127.0.0.1; }

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

print_env() {
  local port; port=$(cat "$dir/port")
  echo "export ZBT_DB_HOST=$(host_of)"
  echo "export ZBT_DB_PORT=$port"
  echo "export ZBT_DB_USER=root"
  echo "export ZBT_DB_PASSWORD=$root_password"
  echo "export ZBT_DB_SOCKET=$dir/mysqld.sock"
}

running() {
  [ -f "$dir/mysqld.pid" ] && kill -0 "$(cat "$dir/mysqld.pid")" 2>/dev/null
}

write_config() {
  local port=$1
  cat > "$dir/my.cnf" <<CNF
[mariadbd]
datadir=$dir/data
socket=$dir/mysqld.sock
pid-file=$dir/mysqld.pid
port=$port
bind-address=$(host_of)
skip-name-resolve
lower_case_table_names=${ZBT_DB_LOWER_CASE_TABLE_NAMES:-1}
default-storage-engine=InnoDB
character-set-server=utf8mb4
collation-server=utf8mb4_general_ci
log-error=$dir/mysqld.err
# Its own folder for temporary tables: other programs clean the shared /tmp
# and took an on-disk temporary table from under a running statement.
tmpdir=$dir/tmp
innodb_buffer_pool_size=256M
innodb_log_file_size=64M
innodb_flush_log_at_trx_commit=2
innodb_doublewrite=0
max_connections=300
# Test runs hold many scratch company databases at once; a small definition
# cache makes concurrent reads of the catalogue fail with "needs to be re-prepared".
table_definition_cache=8192
table_open_cache=8192
max_allowed_packet=256M
log_bin_trust_function_creators=1
CNF
}

# Whether the server of DIR answers (with or without root's password yet).
answers() {
  mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1 \
    || mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot -p"$root_password" ping >/dev/null 2>&1
}

start() {
  if running; then print_env; return 0; fi
  local given=${1:-}
  local port=${given:-$(free_port)}
  echo "${2:-127.0.0.1}" > "$dir/host"
  local host; host=$(host_of)
  local fresh=0 attempt i pid
  for attempt in 1 2 3; do
    echo "$port" > "$dir/port"
    write_config "$port"
    if [ ! -d "$dir/data/mysql" ]; then
      fresh=1
      mariadb-install-db --defaults-file="$dir/my.cnf" --user=root \
        --auth-root-authentication-method=normal --skip-test-db > "$dir/install.log" 2>&1 \
        || { cat "$dir/install.log" >&2; exit 1; }
    fi
    mariadbd --defaults-file="$dir/my.cnf" --user=root > /dev/null 2>&1 &
    pid=$!
    # A loaded machine starting several servers at once may take a while;
    # a server that ended has failed (its port taken meanwhile, say).
    for i in $(seq 1 1200); do
      answers && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    answers && break
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # A port of its own choosing that another program took between the
    # choice and the bind is chosen again; a port given is the caller's.
    [ -z "$given" ] || break
    port=$(free_port)
  done
  answers || { echo "the database server in $dir did not start; see $dir/mysqld.err" >&2; exit 1; }
  if [ "$fresh" = 1 ]; then
    mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot <<SQL
ALTER USER 'root'@'localhost' IDENTIFIED BY '$root_password';
CREATE OR REPLACE USER 'root'@'127.0.0.1' IDENTIFIED BY '$root_password';
GRANT ALL PRIVILEGES ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;
CREATE OR REPLACE USER 'root'@'$host' IDENTIFIED BY '$root_password';
GRANT ALL PRIVILEGES ON *.* TO 'root'@'$host' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQL
  fi
  mariadb --no-defaults -h"$host" -P"$port" -uroot -p"$root_password" -e 'SELECT 1' >/dev/null \
    || { echo "the database server in $dir did not start; see $dir/mysqld.err" >&2; exit 1; }
  print_env
}

stop() {
  running || return 0
  local pid; pid=$(cat "$dir/mysqld.pid")
  kill "$pid"
  local i
  for i in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}

case "$cmd" in
  start) start "${3:-}" "${4:-}" ;;
  stop) stop ;;
  env) running || { echo "no server runs in $dir" >&2; exit 1; }; print_env ;;
  *) echo "usage: $0 start|stop|env DIR [PORT] [HOST]" >&2; exit 2 ;;
esac
