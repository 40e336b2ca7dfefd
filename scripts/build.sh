#!/usr/bin/env bash
# Configures and builds the tree with Ninja and ccache.
#   scripts/build.sh [TARGET...]
# It configures every time (quick when nothing changed), with the tests
# switched on: a build folder configured earlier without them must not give
# the test command a build with no tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZBT_BUILD_DIR:-$root/build}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZBT_BUILD_TESTS=ON >/dev/null
cmake --build "$build" ${1:+--target "$@"}
