#!/usr/bin/env bash
# The run command: installs what is missing, builds, starts the local database
# server (kept in ~/.local/share/ZerbatSQL/db), creates the demo company when it
# is missing, writes the connection profile of the program folder for it and
# starts ZerbatSQL at its login.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZBT_BUILD_DIR:-$root/build}
bash "$root/scripts/install-packages.sh"
# Only what running needs: the program (with the shared libraries it links),
# the demo-company tool, the report library and the installer with its
# package. The tests and benchmarks are the test and bench commands' to build.
bash "$root/scripts/build.sh" ZerbatSQL CrearEmpresaDemo ZbtReport355 ZerbatUpdate
data=${ZBT_LOCAL_DB:-$HOME/.local/share/ZerbatSQL/db}
mkdir -p "$data"
port=$( [ -f "$data/port" ] && cat "$data/port" || echo 3307 )
eval "$(bash "$root/scripts/dbserver.sh" start "$data" "$port")"
echo "Database server on 127.0.0.1:$ZBT_DB_PORT"

# The demo company, created on the first run (and whenever it is missing).
demo=${ZBT_DEMO_BD:-zerbatdemo}
"$build/bin/CrearEmpresaDemo" "$demo"

# The program folder of this installation: profile, tips, logs, reports.
export ZBT_RUTA_APP=${ZBT_RUTA_APP:-${XDG_DATA_HOME:-$HOME/.local/share}/Zerbat/ZerbatSQL}
bash "$root/scripts/perfil.sh" "$ZBT_RUTA_APP" 127.0.0.1 "$ZBT_DB_PORT" "$demo"
[ -f "$ZBT_RUTA_APP/TIPOFDAY.TXT" ] || cp "$root/ZerbatSQL/instalacion/TIPOFDAY.TXT" "$ZBT_RUTA_APP/"
echo "Program folder: $ZBT_RUTA_APP"
exec "$build/bin/ZerbatSQL"
