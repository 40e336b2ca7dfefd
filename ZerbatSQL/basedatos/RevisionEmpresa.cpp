/*
 * Looks in a company's database and its server for three conditions that would let one user's
 * changes pass as another's, and returns what it finds as sentences for the user. The foreign key
 * check also alters the database, dropping the keys it does not accept; the other two only read.
 * The three do not depend on each other and may run in any order on the same connection. Server
 * errors put into a sentence go through OcultarClaves first.
 */
#include "ZerbatSQL/basedatos/RevisionEmpresa.h"

#include "ZerbatSQL/basedatos/ClasesTablas.h"
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::IdentificadorSQL;
using zbt::ado::ValorSQL;

namespace {

// A key whose cascades reach only what the writer of the parent may reach
// anyway: a parent of the same company that only accounts with their own
// password write, or the schema text's own key (a user's mail profile
// follows his name in usuarios).
bool ClaveConfiable(const QString& tabla, const QString& clave, const QString& columnas, const QString& padre,
                    const QString& columnasPadre, bool mismaBase) {
  // This has to come first: both tests below know the parent by its name alone, and a table of the
  // same name in another database would pass them.
  if (!mismaBase) return false;
  const auto c = ClaseDeTabla(padre);
  if (c && (c->escritura == EscrituraTabla::Propia || c->escritura == EscrituraTabla::Ingreso)) return true;
  // The column lists arrive already joined with "`, `", so a key on A and B comes as A`, `B and
  // the outer backquotes of the pattern complete it to `A`, `B`. Separator, order and spacing must
  // stay equal to those of the schema text, or a key the program itself defines would be dropped.
  return SentenciaTablaEsquema(tabla).contains(
      QStringLiteral("CONSTRAINT `%1` FOREIGN KEY (`%2`) REFERENCES `%3` (`%4`)").arg(clave, columnas, padre, columnasPadre),
      Qt::CaseInsensitive);
}

}  // namespace

// ALTER TABLE commits implicitly, so call this with no transaction open. A returned sentence does
// not mean failure: each key dropped gives one too.
QStringList QuitarClavesAjenasDeTablasDeGobierno(zbt::ado::ZbtADO& ed, const QString& baseDatos) {
  QStringList nombres;
  for (const ClaseTabla& c : ClasesTablas())
    if (c.escritura != EscrituraTabla::Niveles) nombres << ValorSQL(QLatin1String(c.tabla));
  zbt::ado::FilasLeidas f;
  // The catalogue view also lists primary and unique keys, which have no referenced table, hence
  // the IS NOT NULL. Grouping turns a key of several columns into one row. A failed read returns a
  // sentence, since an empty list would say that nothing was found.
  if (!ed.LeerFilas(QStringLiteral("SELECT TABLE_NAME, CONSTRAINT_NAME, REFERENCED_TABLE_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY "
                                   "ORDINAL_POSITION SEPARATOR '`, `'), GROUP_CONCAT(REFERENCED_COLUMN_NAME ORDER BY "
                                   "ORDINAL_POSITION SEPARATOR '`, `'), REFERENCED_TABLE_SCHEMA = TABLE_SCHEMA FROM "
                                   "information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA = %1 AND REFERENCED_TABLE_NAME IS NOT "
                                   "NULL AND LOWER(TABLE_NAME) IN (%2) GROUP BY TABLE_NAME, CONSTRAINT_NAME, "
                                   "REFERENCED_TABLE_SCHEMA, REFERENCED_TABLE_NAME")
                        .arg(ValorSQL(baseDatos), nombres.join(QStringLiteral(", "))),
                    f))
    return {QString::fromUtf8("No se pudieron leer las claves foráneas de las tablas de gobierno de la Base de Datos [%1]: no se "
                              "sabe si alguna recibe cambios de una tabla que escriben los usuarios de nivel 0 a 3. %2")
                .arg(baseDatos, zbt::ado::OcultarClaves(ed.LastErrorDesc()))};
  QStringList avisos;
  for (const auto& fila : f.filas) {
    const QString tabla = fila.at(0).toString(), clave = fila.at(1).toString(), padre = fila.at(2).toString();
    if (ClaveConfiable(tabla, clave, fila.at(3).toString(), padre, fila.at(4).toString(), fila.at(5).toInt() == 1)) continue;
    // A refused drop does not end the loop: the remaining keys are still tried, and the sentence
    // for this one carries the server's error.
    const bool quitada = ed.ExecuteSQL(QStringLiteral("ALTER TABLE %1.%2 DROP FOREIGN KEY %3")
                                           .arg(IdentificadorSQL(baseDatos), IdentificadorSQL(tabla), IdentificadorSQL(clave)));
    avisos << QString::fromUtf8("La tabla [%1] tenía la clave foránea [%2] hacia la tabla [%3], que los usuarios de nivel 0 a 3 "
                                "escriben: sus cambios llegarían a [%1] sin que el servidor mire quién escribe. %4")
                  .arg(tabla, clave, padre,
                       quitada ? QString::fromUtf8("Se quitó la clave foránea.")
                               : QString::fromUtf8("No se pudo quitar: %1").arg(zbt::ado::OcultarClaves(ed.LastErrorDesc())));
  }
  return avisos;
}

// Only warns, because rows already repeated would make the server refuse the key until someone
// chooses which to keep.
QStringList AvisoClaveUsuarios(zbt::ado::ZbtADO& ed, const QString& baseDatos) {
  const QVariant v = ed.Formula(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLE_CONSTRAINTS WHERE TABLE_SCHEMA = %1 "
                                               "AND TABLE_NAME = 'usuarios' AND CONSTRAINT_TYPE = 'PRIMARY KEY'")
                                    .arg(ValorSQL(baseDatos)));
  // A primary key is one row in this view whatever its columns, so the count is 1 or 0. A query
  // that failed gives no warning either, so an empty list does not prove that the key is there.
  if (!v.isValid() || v.toLongLong() > 0) return {};
  return {QString::fromUtf8("La tabla [usuarios] de la Base de Datos [%1] perdió su clave primaria: puede tener dos filas con el "
                            "mismo usuario, y una de ellas hablar por la otra. Revise sus filas, quite las repetidas y vuelva a "
                            "crear la clave primaria (IdUsuario).")
              .arg(baseDatos)};
}

QStringList AvisoCuentasAnonimas(zbt::ado::ZbtADO& ed) {
  zbt::ado::FilasLeidas f;
  // A refused read of mysql.user and a server without such accounts both end here with an empty
  // list.
  if (!ed.LeerFilas(QStringLiteral("SELECT Host FROM mysql.user WHERE User = '' ORDER BY Host"), f) || f.filas.empty()) return {};
  QStringList equipos;
  // One account is listed per host, all in a single sentence: hosts % and localhost give ''@'%',
  // ''@'localhost'.
  for (const auto& fila : f.filas) equipos << QStringLiteral("''@'%1'").arg(fila.at(0).toString());
  return {QString::fromUtf8("El servidor tiene una cuenta anónima (%1): con ella cualquier nombre de usuario entra al servidor y "
                            "las guardias de la empresa lo toman por quien dice ser. El programa no la crea; el administrador "
                            "del servidor debe eliminarla (DROP USER).")
              .arg(equipos.join(QStringLiteral(", ")))};
}
