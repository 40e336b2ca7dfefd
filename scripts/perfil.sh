#!/usr/bin/env bash
# Writes the connection profile of a program folder for a database server:
#   perfil.sh FOLDER HOST PORT DATABASE
# The profile CN1 and the kind of database are set on every run (the port of
# the local server may change); the other profiles, the last user, the choice
# and the window placement are kept. The file stays in Windows-1252.
set -euo pipefail
folder=$1; host=$2; port=$3; database=$4
mkdir -p "$folder"
python3 - "$folder/vbZerbatMnu.ini" "$host" "$port" "$database" "$folder/Imagenes" <<'PY'
import os, re, sys
path, host, port, database, photos = sys.argv[1:]
values = {
    "CONEXION": [("TipoBD", "MYSQL50"), ("Driver", "DRIVER={MySQL ODBC 5.1 Driver}")],
    "CN1": [("Comentario", "Servidor local"), ("Host", host), ("Puerto", port), ("BaseDatos", database),
            ("AÑO", "0000"), ("RutaFotos", photos)],
}
lines = []
if os.path.exists(path):
    raw = open(path, "rb").read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        text = raw.decode("cp1252")
    lines = text.splitlines()
for section, pairs in values.items():
    start = next((i for i, l in enumerate(lines) if l.strip().lower() == "[" + section.lower() + "]"), None)
    if start is None:
        lines += ["[" + section + "]"]
        start = len(lines) - 1
    end = next((i for i in range(start + 1, len(lines)) if lines[i].strip().startswith("[")), len(lines))
    for key, value in pairs:
        found = next((i for i in range(start + 1, end) if re.match(r"\s*" + re.escape(key) + r"\s*=", lines[i], re.I)), None)
        if found is None:
            lines.insert(end, key + "=" + value)
            end += 1
        else:
            lines[found] = key + "=" + value
open(path, "wb").write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
PY
