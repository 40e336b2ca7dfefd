/*
 * Builds the SQL text that carries one row from its origin to its destination and then marks it at
 * the origin. SentenciaCambios selects the rows, SentenciaEscritura turns the current one into an
 * INSERT or UPDATE according to its state, and SentenciaMarca closes the cycle on the origin side.
 * Nothing is executed here, and the column positions in TablaSincro must be resolved before any
 * row is read.
 */
#include "ZerbatSQL/sync/SentenciasSincro.h"

#include <QStringList>

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "platform/recordset/Recordset.h"

using zbt::ado::IdentificadorSQL;
using zbt::ado::Literal;
using zbt::ado::ValorSQL;

namespace {

QString IdSincDe(const TablaSincro& t, const zbt::recordset::Recordset& rs) {
  return rs.value(t.idxIdSinc).toString();
}

}  // namespace

QString SentenciaCambios(const TablaSincro& t) {
  // The filter is appended as it stands, so it has to be empty or bring its own leading " AND ".
  return QStringLiteral("SELECT * FROM ") + IdentificadorSQL(t.nombre) + QStringLiteral(" WHERE Sinc IN ('N', 'M')") +
         t.filtro;
}

QString TextoLlave(const TablaSincro& t, const zbt::recordset::Recordset& rs) {
  return rs.storedValue(t.idxLlave).toString();
}

QString EstadoSinc(const TablaSincro& t, const zbt::recordset::Recordset& rs) {
  return rs.value(t.idxSinc).toString().trimmed().toUpper();
}

QString SentenciaEscritura(const TablaSincro& t, const zbt::recordset::Recordset& rs) {
  const QString estado = EstadoSinc(t, rs);
  const int n = rs.fieldCount();
  if (estado == QLatin1String("N")) {
    // Both lists grow in the same pass, which keeps each value under its column.
    QStringList columnas, valores;
    for (int i = 0; i < n; ++i) {
      columnas << IdentificadorSQL(rs.fields().at(i).name);
      if (i == t.idxSinc)
        valores << QStringLiteral("'S'");
      else if (i == t.idxIdSinc)
        valores << ValorSQL(TextoLlave(t, rs));
      else
        valores << Literal(rs.storedValue(i));
    }
    return QStringLiteral("INSERT INTO ") + IdentificadorSQL(t.nombre) + QStringLiteral(" (") +
           columnas.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + valores.join(QLatin1Char(',')) +
           QStringLiteral(")");
  }
  if (estado == QLatin1String("M")) {
    QStringList asignaciones;
    for (int i = 0; i < n; ++i) {
      const QString nombre = IdentificadorSQL(rs.fields().at(i).name);
      if (i == t.idxSinc)
        asignaciones << nombre + QStringLiteral(" = 'Z'");
      else if (i == t.idxIdSinc)
        asignaciones << nombre + QStringLiteral(" = ") + ValorSQL(TextoLlave(t, rs));
      else
        asignaciones << nombre + QStringLiteral(" = ") + Literal(rs.storedValue(i));
    }
    // The WHERE uses the IdSinc the row still holds, not its key: with key 9 and IdSinc 7, the row
    // found by 7 gets IdSinc 9.
    return QStringLiteral("UPDATE ") + IdentificadorSQL(t.nombre) + QStringLiteral(" SET ") +
           asignaciones.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") +
           IdentificadorSQL(rs.fields().at(t.idxIdSinc).name) + QStringLiteral(" = ") + ValorSQL(IdSincDe(t, rs));
  }
  // The caller takes an empty text as nothing to write and leaves the row unmarked.
  return {};
}

QString SentenciaReemplazo(const QString& insert) {
  static const QString kInsert = QStringLiteral("INSERT INTO ");
  if (!insert.startsWith(kInsert)) return insert;
  // Only the leading words are swapped, so the same words inside a value stay untouched.
  return QStringLiteral("REPLACE INTO ") + insert.mid(kInsert.size());
}

QString SentenciaMarca(const TablaSincro& t, const zbt::recordset::Recordset& rs) {
  // The origin row is found by its key, since a new row need not have an IdSinc yet.
  return QStringLiteral("UPDATE ") + IdentificadorSQL(t.nombre) + QStringLiteral(" SET Sinc = 'Z', IdSinc = ") +
         ValorSQL(TextoLlave(t, rs)) + QStringLiteral(" WHERE ") + IdentificadorSQL(t.llave) + QStringLiteral(" = ") +
         Literal(rs.storedValue(t.idxLlave));
}
