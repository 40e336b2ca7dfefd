#pragma once
// The settings a module keeps in table "configuracion": the [CONFIG] section
// of the row of its option key ("03VENTAS", "01INVENTARIO" ...), read once per
// key and kept for the session as a section reader (again at every call in
// debug mode). An option without a row or text gives an empty reader, so
// every setting takes the caller's default. The configuration keeps only the
// readers: every call names the data environment it reads through.
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "platform/vb/Numbers.h"

namespace zbt::basic {
class ZbtDividirSeccion;
}
namespace zbt::ado {
class ZbtADO;
}

class ModulosCfg {
 public:
  // The reader of that option; never null. The connection of ed is checked
  // first: a lost one is reconnected when the user agrees, else the program ends.
  std::shared_ptr<zbt::basic::ZbtDividirSeccion> CfgMod(zbt::ado::ZbtADO& ed, const QString& Opcion);
  bool ExisteItem(const QString& Key, std::shared_ptr<zbt::basic::ZbtDividirSeccion>& cfg) const;
  // The block text of the option, or "".
  QString LeerCfg(zbt::ado::ZbtADO& ed, const QString& Opcion);

 private:
  bool ComprobarConexion(zbt::ado::ZbtADO& ed);

  QHash<QString, std::shared_ptr<zbt::basic::ZbtDividirSeccion>> cache_;  // by upper-case key
};

// A module setting that reads yes: "SI", "SÍ", "S", "Y" or "YES" in any case,
// blanks around ignored; every other word, an empty one included, is no.
// Narrower than a flag column (zbt::vb::isFlagSet) on purpose: a setting is
// written as Si/No, so a "1" or "True" typed there stays no.
inline bool EsPalabraSi(const QString& valor) { return zbt::vb::isYesWord(valor); }

// The session's module configuration (kept in the session, created on first use).
class Sesion;
ModulosCfg& ConfigModulos(Sesion& sesion);

// What ends the program when the connection is lost for good (tests replace
// it; an empty function puts the default back).
void setFinPrograma(std::function<void()> fin);
