#!/usr/bin/env bash
# The run command: installs what is missing, builds, starts the local database
# server (kept in ~/.local/share/ZerbatSQL/db) and starts ZerbatSQL.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZBT_BUILD_DIR:-$root/build}
bash "$root/scripts/install-packages.sh"
bash "$root/scripts/build.sh"
data=${ZBT_LOCAL_DB:-$HOME/.local/share/ZerbatSQL/db}
mkdir -p "$data"
port=$( [ -f "$data/port" ] && cat "$data/port" || echo 3307 )
eval "$(bash "$root/scripts/dbserver.sh" start "$data" "$port")"
echo "Database server on 127.0.0.1:$ZBT_DB_PORT"
exec "$build/bin/ZerbatSQL"
