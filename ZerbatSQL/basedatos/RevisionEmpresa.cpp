#include "ZerbatSQL/basedatos/RevisionEmpresa.h"

#include "ZerbatSQL/basedatos/ClasesTablas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::IdentificadorSQL;
using zbt::ado::ValorSQL;

namespace {

// Whether a parent table is written only by accounts with their own
// password, or by the levels through a guard of its own: a cascade from it
// reaches only what such a writer may reach.
bool PadreDeGobierno(const QString& tabla) {
  const auto c = ClaseDeTabla(tabla);
  return c && c->escritura != EscrituraTabla::Niveles;
}

}  // namespace

QStringList QuitarClavesAjenasDeTablasGuardadas(zbt::ado::ZbtADO& ed, const QString& baseDatos) {
  QStringList nombres;
  for (const QString& t : TablasGuardadas()) nombres << ValorSQL(t);
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(QStringLiteral("SELECT TABLE_NAME, CONSTRAINT_NAME, REFERENCED_TABLE_NAME FROM "
                                   "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = %1 AND "
                                   "LOWER(TABLE_NAME) IN (%2)")
                        .arg(ValorSQL(baseDatos), nombres.join(QStringLiteral(", "))),
                    f))
    return {};
  QStringList avisos;
  for (const auto& fila : f.filas) {
    const QString tabla = fila.at(0).toString(), clave = fila.at(1).toString(), padre = fila.at(2).toString();
    if (PadreDeGobierno(padre)) continue;
    const bool quitada = ed.ExecuteSQL(QStringLiteral("ALTER TABLE %1.%2 DROP FOREIGN KEY %3")
                                           .arg(IdentificadorSQL(baseDatos), IdentificadorSQL(tabla), IdentificadorSQL(clave)));
    avisos << QString::fromUtf8("La tabla [%1] tenía la clave foránea [%2] hacia la tabla [%3], que los usuarios de nivel 0 a 3 "
                                "escriben: sus cambios llegarían a [%1] sin pasar por su guardia. %4")
                  .arg(tabla, clave, padre,
                       quitada ? QString::fromUtf8("Se quitó la clave foránea.")
                               : QString::fromUtf8("No se pudo quitar: %1").arg(zbt::ado::OcultarClaves(ed.LastErrorDesc())));
  }
  return avisos;
}

QStringList AvisoClaveUsuarios(zbt::ado::ZbtADO& ed, const QString& baseDatos) {
  const QVariant v = ed.Formula(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLE_CONSTRAINTS WHERE TABLE_SCHEMA = %1 "
                                               "AND TABLE_NAME = 'usuarios' AND CONSTRAINT_TYPE = 'PRIMARY KEY'")
                                    .arg(ValorSQL(baseDatos)));
  if (!v.isValid() || v.toLongLong() > 0) return {};
  return {QString::fromUtf8("La tabla [usuarios] de la Base de Datos [%1] perdió su clave primaria: puede tener dos filas con el "
                            "mismo usuario, y una de ellas hablar por la otra. Revise sus filas, quite las repetidas y vuelva a "
                            "crear la clave primaria (IdUsuario).")
              .arg(baseDatos)};
}

QStringList AvisoCuentasAnonimas(zbt::ado::ZbtADO& ed) {
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(QStringLiteral("SELECT Host FROM mysql.user WHERE User = '' ORDER BY Host"), f) || f.filas.empty()) return {};
  QStringList equipos;
  for (const auto& fila : f.filas) equipos << QStringLiteral("''@'%1'").arg(fila.at(0).toString());
  return {QString::fromUtf8("El servidor tiene una cuenta anónima (%1): con ella cualquier nombre de usuario entra al servidor y "
                            "las guardias de la empresa lo toman por quien dice ser. El programa no la crea; el administrador "
                            "del servidor debe eliminarla (DROP USER).")
              .arg(equipos.join(QStringLiteral(", ")))};
}
