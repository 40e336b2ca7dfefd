#pragma once
// A statement of the login whose refusal the user must hear of. The login
// tells three kinds of failure apart:
//   - the server cannot be reached (or the connection went away): the user
//     hears it names the server and the login stops;
//   - another workstation holds the rows (a lock wait or a deadlock): "Espere..."
//     with Retry, which runs the statement again, or Cancel;
//   - anything else: the one error prompt (Abort, Retry, Ignore), with every
//     password in the statement masked.
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

enum class ClaseErrorIngreso { Conexion, Bloqueo, Otro };

// The kind of a failure by its number: the data environment's numbers, the
// connection failure of the old data layer (-2147467259) and its busy-record
// number (3008).
ClaseErrorIngreso ClaseDeErrorIngreso(long numero);

// True when the statement ran or the user chose to go on without it; false
// when the login must stop.
bool PasoIngreso(zbt::ado::ZbtADO& ed, const QString& sql);

// The login's own statements (the user list, the session's row, a
// manager's digest) wait a few seconds for rows another connection holds,
// not the server's fifty: any account that reads a table may hold its rows
// (SELECT ... FOR UPDATE).
QString ConEsperaCorta(const QString& sql);
// A login's own write, with that short wait. For a login nobody may keep out
// (root, Admin, a manager) `sinElPaso` says what it goes on without: rows
// held by another connection are told so and the login goes on. Without it,
// and for every other failure, as PasoIngreso.
bool PasoPropioIngreso(zbt::ado::ZbtADO& ed, const QString& sql, const QString& sinElPaso = {});

// An error raised while the login ran, told by its kind. True when the user
// asked to try again (rows held by another workstation, Retry): the caller
// runs the login again from its start, since a raised error cannot resume
// where it left. Otherwise the login stops.
bool ErrorIngreso(long numero, const QString& descripcion);
