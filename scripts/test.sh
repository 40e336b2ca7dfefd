#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a throw-away
# database server (and a second one for the tests that need two), runs every
# test, stops the servers and prints the summary and the total time.
set -euo pipefail
start=$(date +%s)
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZBT_BUILD_DIR:-$root/build}
bash "$root/scripts/install-packages.sh"
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
ccache -z >/dev/null 2>&1 || true
bash "$root/scripts/build.sh"

db1=$(mktemp -d /tmp/zbt-test-db1.XXXXXX)
db2=$(mktemp -d /tmp/zbt-test-db2.XXXXXX)
cleanup() {
  bash "$root/scripts/dbserver.sh" stop "$db1" || true
  bash "$root/scripts/dbserver.sh" stop "$db2" || true
  rm -rf "$db1" "$db2"
}
trap cleanup EXIT
# A server that does not start stops the run here: without it the database
# half of the suite would only skip.
start_server() {  # start_server DIR PREFIX [PORT HOST]
  local env
  env=$(bash "$root/scripts/dbserver.sh" start "$1" "${3:-}" "${4:-}") \
    || { echo "test.sh: the database server in $1 did not start; no test was run" >&2; exit 1; }
  eval "$(printf '%s\n' "$env" | sed "s/ZBT_DB_/$2_/")"
  local v
  for v in HOST PORT USER PASSWORD; do
    local name="$2_$v"
    [ -n "${!name:-}" ] || { echo "test.sh: $name is empty after starting the server in $1; no test was run" >&2; exit 1; }
  done
}
start_server "$db1" ZBT_DB
# The second server stands for "another server" as the session names it: another
# host of the loopback range at the port the session uses.
start_server "$db2" ZBT_DB2 "$ZBT_DB_PORT" 127.0.0.2

# Every database test must run here: one that would skip fails instead.
export ZBT_DB_REQUIRED=1
export QT_QPA_PLATFORM=offscreen
status=0
log="$db1/ctest.log"
# pipefail: the status is ctest's.
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600 2>&1 | tee "$log" || status=$?
if grep -q "(Skipped)" "$log"; then
  echo "test.sh: some tests were skipped; every test must run" >&2
  status=1
fi

echo "ccache: $(ccache -s 2>/dev/null | grep -E "^ *(Hits|Misses):" | tr -s " " | paste -sd ";" -)"
echo "Total time: $(( $(date +%s) - start )) s"
exit $status
