#pragma once
// One run of an approval script ("AprobarDoc", "AprobarTRANS", "AprobarDia",
// "AprobarMes") with the values the caller gives ("ACCION = AP", "SW = -1",
// ...); the engine fills the session's branch, month and date and asks what
// is left. The run is one transaction on the data environment given: a
// failing statement, a lost connection or a cancelled question leaves the
// database as it was. In debug mode the final text is shown first.
#include <QString>
#include <QStringList>

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// True when every statement ran and the run committed. A run the user
// cancelled at its questions leaves the session's script engine Cancelado.
bool CorrerScriptAprobacion(Sesion& sesion, zbt::ado::ZbtADO& ed, const QString& nombre, const QStringList& valores);
