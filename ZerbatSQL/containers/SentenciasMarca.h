#pragma once
// The two statements that follow a container brand's goods: "STRDISPMARCA"
// (what entered through purchases, what left through sales documents and
// what may still be invoiced, per container row) and "STRFACVEN" (the sales
// documents already issued for the brand). Each is a fixed text with markers
// in square brackets; the values go in through the one parameter
// substitution in one pass, so a container or brand holding quotes, ";" or "[SALIDA]"
// stays a text inside its quotes, the share a number and TODO -1 or 0.
#include <QString>

struct EstadoFacturacion;
namespace zbt::basic {
class ZbtParametros;
}

// The marker values of one call.
struct ValoresMarca {
  QString salida;
  QString marca;
  bool todo = false;                      // every row of the brand (-1), or only those with goods (0)
  QString porcentaje = QStringLiteral("1");  // share of the entered quantity, a number with "."
};

// The named statement ("STRDISPMARCA", "STRFACVEN", any letter case) with
// the "Name = value" pairs of Parametros (separated by ";") put in place of
// its markers. A pair whose name is no marker of the text (compared as
// written) changes nothing. Empty for any other name, and when a value
// cannot be what its marker needs (TODO other than -1 or 0, a share that is
// no number): nothing half-substituted ever reaches the server.
QString SentenciaDef(EstadoFacturacion& estado, const QString& Variable, const QString& Parametros);
// The same with the values given one by one.
QString SentenciaDef(EstadoFacturacion& estado, const QString& Variable, const ValoresMarca& valores);
