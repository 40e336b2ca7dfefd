#pragma once
// The keywords of view parameters: names whose value the session gives, and
// default words that stand for a date or a module setting.
#include <QString>
#include <QVariant>
#include <optional>

namespace zbt::ado {
class ZbtADO;
}
class Sesion;

struct ValorClaveVista {
  QVariant valor;  // empty: the parameter is asked
  bool locked = true;
};

// The value of a parameter named after a keyword (any letter case); nothing
// for other names. IDRS1 is the catalogue's value; the others are the
// session's, its module settings read through ed.
std::optional<ValorClaveVista> ClaveNombreVista(zbt::ado::ZbtADO& ed, Sesion& sesion, const QString& nombre,
                                                const QString& idrs1);

// The default a declaration's third word gives, and the keyword it matched
// ("" when none): ANTERIOR, PDA, UDA, PDM, UDM, FECHAPROG, LISTAPRED (the
// sales setting, read through ed).
QVariant DefectoVista(zbt::ado::ZbtADO& ed, Sesion& sesion, const QString& palabra, QString& clave);
