#!/usr/bin/env bash
# Builds and runs the benchmarks: all of them, or the one named.
#   scripts/bench.sh            every benchmark
#   scripts/bench.sh NAME       one benchmark program
# Those that need a database get a private server for the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZBT_BUILD_DIR:-$root/build}
bash "$root/scripts/install-packages.sh"
bash "$root/scripts/build.sh" benchmarks
# report_gen measures itself against LibreOffice converting the same rows.
if { [ $# -eq 0 ] || [ "$1" = report_gen ]; } && ! command -v soffice >/dev/null; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends libreoffice-calc-nogui
fi
# The benchmarks that open windows need a screen; without one (a server, a
# terminal over ssh) they run offscreen, as the tests do.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
db=$(mktemp -d /tmp/zbt-bench-db.XXXXXX)
trap 'bash "$root/scripts/dbserver.sh" stop "$db"; rm -rf "$db"' EXIT
eval "$(bash "$root/scripts/dbserver.sh" start "$db")"
shopt -s nullglob
for exe in "$build"/bench/bin/*; do
  name=$(basename "$exe")
  [ $# -gt 0 ] && [ "$name" != "$1" ] && continue
  echo "== $name"
  "$exe"
done
