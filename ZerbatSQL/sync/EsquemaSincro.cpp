/*
 * Both lookups query information_schema for the current database and hand back the name as stored
 * there, not the text they were given. They share PrimerValor, so a failed read and a missing name
 * both come back as an empty string.
 */
#include "ZerbatSQL/sync/EsquemaSincro.h"

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ValorSQL;

namespace {

QString PrimerValor(zbt::ado::ZbtADO& ed, const QString& sql) {
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(sql, f) || f.Vacia()) return {};
  return f.filas.front().front().toString();
}

}  // namespace

QString TablaEnEsquema(zbt::ado::ZbtADO& ed, const QString& tabla) {
  if (tabla.trimmed().isEmpty()) return {};
  return PrimerValor(ed, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                        "DATABASE() AND TABLE_NAME = ") + ValorSQL(tabla.trimmed()));
}

// The inner count admits only single-column indexes: with UNIQUE (a, b) the count is 2 and a is
// refused, while PRIMARY KEY (id) gives 1 and id is returned.
QString LlaveEnEsquema(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& columna) {
  if (tabla.trimmed().isEmpty() || columna.trimmed().isEmpty()) return {};
  return PrimerValor(
      ed, QStringLiteral("SELECT s.COLUMN_NAME FROM information_schema.STATISTICS s WHERE s.TABLE_SCHEMA = DATABASE() "
                         "AND s.TABLE_NAME = ") + ValorSQL(tabla.trimmed()) +
              QStringLiteral(" AND s.COLUMN_NAME = ") + ValorSQL(columna.trimmed()) +
              QStringLiteral(" AND s.NON_UNIQUE = 0 AND (SELECT COUNT(*) FROM information_schema.STATISTICS o WHERE "
                             "o.TABLE_SCHEMA = s.TABLE_SCHEMA AND o.TABLE_NAME = s.TABLE_NAME AND o.INDEX_NAME = "
                             "s.INDEX_NAME) = 1 LIMIT 1"));
}
