#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts throw-away
# database servers, runs every test, stops the servers and prints the
# summary and the total time.
#
# The servers: one pair shared by most tests (127.0.0.1, and 127.0.0.2 at the
# same port for "another server" as a session names it, with a server that
# keeps letter case in table names beside them on 127.0.0.3), and pairs of the same
# shape that ctest hands out one per test to the programs that change what a
# whole server shares (the server accounts: SERVIDOR_PROPIO in
# cmake/ZbtHelpers.cmake), so those run side by side instead of one at a time.
# Their data live in memory where the machine has room: the suite makes and
# drops hundreds of company databases, and a disk's syncs would dominate it.
set -euo pipefail
start=$(date +%s)
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZBT_BUILD_DIR:-$root/build}
bash "$root/scripts/install-packages.sh"
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
ccache -z >/dev/null 2>&1 || true
bash "$root/scripts/build.sh"

cores=$(nproc)
pairs=${ZBT_PARES_SERVIDORES:-$(( cores < 4 ? 2 : (cores / 2 < 4 ? cores / 2 : 4) ))}
jobs=${ZBT_TEST_JOBS:-$(( cores * 3 / 2 < 3 ? 3 : cores * 3 / 2 ))}

shm_free=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')
if [ -w /dev/shm ] && [ "${shm_free:-0}" -gt $(( (3 + 2 * pairs) * 400 * 1024 )) ]; then
  dbroot=$(mktemp -d /dev/shm/zbt-test.XXXXXX)
else
  dbroot=$(mktemp -d /tmp/zbt-test.XXXXXX)
fi
servers=()
cleanup() {
  local d
  for d in "${servers[@]}"; do bash "$root/scripts/dbserver.sh" stop "$d" >/dev/null 2>&1 & done
  wait
  rm -rf "$dbroot"
}
trap cleanup EXIT

# start_pair NAME [CASE]: a server on 127.0.0.1 and its twin on 127.0.0.2 at
# the same port; their variables go to $dbroot/NAME.env as ZBT_DB_* and
# ZBT_DB2_*. With CASE, also a server that keeps letter case in table names
# (lower_case_table_names=0, MariaDB's own value on Linux) on 127.0.0.3 at the
# same port, as ZBT_DB_MAYUSCULAS_*: the tests of the program's refusal of
# such a server reach it as "another server" of a session. A server that does
# not start stops the run: without it part of the suite would only skip.
start_pair() {
  local name=$1 env1 env2 port caso=
  env1=$(bash "$root/scripts/dbserver.sh" start "$dbroot/$name.1") || return 1
  port=$(printf '%s\n' "$env1" | sed -n 's/^export ZBT_DB_PORT=//p')
  if [ -n "${2:-}" ]; then
    ZBT_DB_LOWER_CASE_TABLE_NAMES=0 bash "$root/scripts/dbserver.sh" start "$dbroot/$name.3" "$port" 127.0.0.3 \
      > "$dbroot/$name.3.env" & caso=$!
  fi
  env2=$(bash "$root/scripts/dbserver.sh" start "$dbroot/$name.2" "$port" 127.0.0.2) || return 1
  { printf '%s\n' "$env1"; printf '%s\n' "$env2" | sed 's/ZBT_DB_/ZBT_DB2_/'; } > "$dbroot/$name.env"
  if [ -n "$caso" ]; then
    wait "$caso" || return 1
    sed 's/ZBT_DB_/ZBT_DB_MAYUSCULAS_/' "$dbroot/$name.3.env" >> "$dbroot/$name.env"
  fi
}

names=(compartido)
for k in $(seq 1 "$pairs"); do names+=("par$k"); done
pids=()
servers+=("$dbroot/compartido.3")
for n in "${names[@]}"; do
  servers+=("$dbroot/$n.1" "$dbroot/$n.2")
  start_pair "$n" $([ "$n" = compartido ] && echo caso) > "$dbroot/$n.log" 2>&1 & pids+=($!)
done
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    cat "$dbroot/${names[$i]}.log" >&2
    echo "test.sh: the database servers ${names[$i]} did not start; no test was run" >&2
    exit 1
  fi
done

# The shared pair as ZBT_DB_* and ZBT_DB2_* (and the server that keeps case as
# ZBT_DB_MAYUSCULAS_*); pair k as ZBT_DB_S<k>_* and ZBT_DB2_S<k>_*.
eval "$(cat "$dbroot/compartido.env")"
pool=()
for k in $(seq 1 "$pairs"); do
  eval "$(sed -E "s/ZBT_DB(2?)_/ZBT_DB\1_S${k}_/" "$dbroot/par$k.env")"
  pool+=("{\"id\": \"$k\", \"slots\": 1}")
done
printf '{"version": {"major": 1, "minor": 0}, "local": [{"servidores": [%s]}]}\n' \
  "$(IFS=,; echo "${pool[*]}")" > "$dbroot/servidores.json"
for v in HOST PORT USER PASSWORD; do
  for p in ZBT_DB ZBT_DB2 ZBT_DB_MAYUSCULAS ZBT_DB_S1 ZBT_DB2_S1; do
    name="${p}_$v"
    [ -n "${!name:-}" ] || { echo "test.sh: $name is empty after starting the servers; no test was run" >&2; exit 1; }
  done
done

# Every database test must run here: one that would skip fails instead.
export ZBT_DB_REQUIRED=1
export QT_QPA_PLATFORM=offscreen
status=0
log="$dbroot/ctest.log"
echo "Servers: ${#servers[@]} in $dbroot; ctest -j $jobs"
# ZBT_CTEST_ARGS: more arguments for ctest (--schedule-random, -R ...).
# ZBT_CTEST_LANZADOR: a command ctest runs under, the servers already
# started outside it: `faketime -m --exclude-monotonic '2026-12-31 22:30:00'` runs every test
# program on a year's last evening while the servers keep the real clock.
# Both are read as shell words, quotes and all.
eval "masArgs=(${ZBT_CTEST_ARGS:-})"
eval "lanzador=(${ZBT_CTEST_LANZADOR:-})"
# pipefail: the status is ctest's. --no-tests=error: a build without its tests is no pass.
"${lanzador[@]}" ctest --test-dir "$build" -j "$jobs" --no-tests=error --resource-spec-file "$dbroot/servidores.json" \
  --output-on-failure --timeout 600 "${masArgs[@]}" 2>&1 | tee "$log" || status=$?
if grep -q "(Skipped)" "$log"; then
  echo "test.sh: some tests were skipped; every test must run" >&2
  status=1
fi
# A test switched off with DISABLED_ is a test that no longer runs. Only the
# programs a test starts as a helper of its own may be so named.
helpers='ImpresionSimultanea\.ProgramaQueImprime'
if grep "(Disabled)" "$log" | grep -vqE "[ :]($helpers) "; then
  echo "test.sh: some tests are disabled; every test must run:" >&2
  grep "(Disabled)" "$log" | grep -vE "[ :]($helpers) " >&2
  status=1
fi
cp "$log" "$build/ctest-ultimo.log" 2>/dev/null || true

echo "ccache: $(ccache -s 2>/dev/null | grep -E "^ *(Hits|Misses):" | tr -s " " | paste -sd ";" -)"
echo "Total time: $(( $(date +%s) - start )) s"
exit $status
