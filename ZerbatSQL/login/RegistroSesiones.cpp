/*
 * Prepares the table for accounts with a password of their own, then leaves the registration to a
 * stored routine run through PasoPropioIngreso. Throughout, false stops the login and true lets it
 * go on, even when nothing was registered.
 */
#include "ZerbatSQL/login/RegistroSesiones.h"

#include <QStringList>

#include "ZerbatSQL/login/PasoIngreso.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

const QString kTabla = QStringLiteral("sesiones");

QString SentenciaCrear() {
  return QStringList{QStringLiteral("CREATE TABLE `sesiones` ("), QStringLiteral("  `Usuario` VarChar(15) DEFAULT NULL,"),
                     QStringLiteral("  `Hilo` Int(10) DEFAULT 1,"), QStringLiteral("  `PC` varchar(100) DEFAULT '',"),
                     QStringLiteral("  `HDD` varchar(100) DEFAULT '',"), QStringLiteral("  PRIMARY KEY (`Hilo`)"),
                     QStringLiteral(") ENGINE=InnoDB ")}
      .join(QStringLiteral("\r\n"));
}

}  // namespace

namespace {

// The table and its column Usuario made when missing; false when the login
// must stop. Without the table the session goes on unregistered.
bool RepararTabla(zbt::ado::ZbtADO& fmED) {
  if (!fmED.ExisteTabla(kTabla)) {
    fmED.ExecuteSQL(SentenciaCrear());
    fmED.AddNombreTabla(kTabla);
  }
  if (!fmED.ExisteTabla(kTabla)) return true;
  if (!fmED.ExisteCampo(kTabla, QStringLiteral("Usuario"))) {
    // ExisteCampo can also give false because its query failed, so the error number is checked
    // before the column is taken as missing.
    if (zbt::ado::EsFallaPropia(fmED.LastErrorNumber())) return false;
    // An ALTER the server merely refuses does not stop the login; only a failure EsFallaPropia
    // recognises does.
    if (!fmED.ExecuteSQL(QStringLiteral("ALTER TABLE `sesiones` ADD COLUMN `Usuario` VarChar(15) DEFAULT NULL FIRST;")) &&
        zbt::ado::EsFallaPropia(fmED.LastErrorNumber()))
      return false;
  }
  return true;
}

}  // namespace

bool RegistrarSesion(zbt::ado::ZbtADO& fmED, const QString& UsuarioBD, const QString& NombrePC, const QString& SerieDisco,
                     bool cuentaPropia) {
  using zbt::ado::ValorSQL;
  if (cuentaPropia) {
    if (!RepararTabla(fmED)) return false;
    if (!fmED.ExisteTabla(kTabla)) return true;
  }
  // The names are cut before ValorSQL quotes them, so the closing quote is never lost: a
  // 130-character PC name goes as its first 100, the width of the column. The single arg call
  // keeps a %2 inside a name from being replaced.
  return PasoPropioIngreso(fmED,
                           QStringLiteral("CALL ingreso_registrar_sesion(%1, %2, %3)")
                               .arg(ValorSQL(UsuarioBD), ValorSQL(NombrePC.left(100)), ValorSQL(SerieDisco.left(100))),
                           cuentaPropia ? QStringLiteral("Otra conexión tiene tomadas las filas de la tabla [sesiones]: su sesión no "
                                                         "quedó registrada en ella. Usted ingresa de todos modos.")
                                        : QString());
}
