#pragma once
// The named locks the administrators' flows wait on: the version check and
// upgrade of a company (root, Admin, level 5) and the server accounts' grants.
// Any account of the server may take a named lock of any name, the shared
// ones whose passwords ship with the program too, so a lock named only by
// what anyone can write would let whoever has the program hold those flows
// for good. Their names carry the server's secret instead: a value kept in
// a table of the server's own database (mysql), which only the
// administrators read (their server-wide rights read the whole server), made
// by the first administrator's flow that names such a lock. Every
// administrator's workstation reads the same secret, so two of them still
// exclude each other as before. A session that cannot make or read it (the
// server refused) names the lock as before, without the secret.
#include <QString>
#include <functional>

// The lock's name as an SQL expression: fijoSQL, the lock's fixed part as an
// SQL expression (e.g. CONCAT('zerbat.version.', DATABASE())), with the
// secret, which the expression reads on the server (it never reaches the
// program, its logs or the process list), as a digest of both. ejecutar
// runs one statement on the session that will take the lock, true when the
// server took it.
using EjecutarCerrojo = std::function<bool(const QString& sentencia)>;
QString NombreCerrojoPrivado(const EjecutarCerrojo& ejecutar, const QString& fijoSQL);

// The two locks of that kind, by their fixed parts.
QString NombreCerrojoVersion(const EjecutarCerrojo& ejecutar);
QString NombreCerrojoCuentas(const EjecutarCerrojo& ejecutar);
