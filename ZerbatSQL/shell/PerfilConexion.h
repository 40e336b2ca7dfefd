#pragma once
// The connection profile file vbZerbatMnu.ini in the program folder: the
// profiles [CN1]..[CNn] (server, port, database, year rule, photo folder),
// the kind of database and its driver in [CONEXION] with the last user, the
// profile chosen last in [MENU] and the window placement in [VENTANA].
#include <QString>
#include <QStringList>

// The profiles of the file, as "CNn, Comentario" rows, up to the first
// section without a Comentario.
QStringList ListaPerfiles(const QString& RutaINI);

// The first part of the reading: RutaINI; on the first run the file is made
// from the older vbZerbat.ini or through the parameter dialog; the profile is
// chosen (asked when there is not exactly one) and remembered in [MENU];
// UltimoUsuario and HayUserAnt. False when the program must end (the dialog
// was not accepted, no profile was chosen), without a message.
bool LeerPerfilConexion(QString& Seccion, bool& HayUserAnt);

// The second part: kind of database, database name and year rule, server,
// port and photo folder of the chosen profile ([CONEXION] when Seccion is
// empty). False, after a message, for a kind the program cannot work with.
bool LeerDatosConexion(const QString& Seccion);
