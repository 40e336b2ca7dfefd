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
eval "$(bash "$root/scripts/dbserver.sh" start "$db1")"
eval "$(bash "$root/scripts/dbserver.sh" start "$db2" | sed 's/ZBT_DB_/ZBT_DB2_/')"

export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600 || status=$?

echo "ccache: $(ccache -s 2>/dev/null | grep -E "^ *(Hits|Misses):" | tr -s " " | paste -sd ";" -)"
echo "Total time: $(( $(date +%s) - start )) s"
exit $status
