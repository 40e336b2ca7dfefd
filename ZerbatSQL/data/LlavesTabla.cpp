/*
 * Counts the rows of a table per normalised key, so later lookups need no query. Reading and
 * lookups must both go through Clave, or equal keys would miss each other.
 */
#include "ZerbatSQL/data/LlavesTabla.h"

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

// "AB1  " and "ab1" both become "ab1"; leading blanks are kept.
QString LlavesTabla::Clave(const QVariant& valor) {
  QString s = valor.toString();
  while (s.endsWith(QLatin1Char(' '))) s.chop(1);
  return s.toLower();
}

bool LlavesTabla::Leer(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& llave) {
  filas_.clear();
  const auto rs = ed.OpenRS(QStringLiteral("SELECT ") + zbt::ado::IdentificadorSQL(llave) + QStringLiteral(" FROM ") +
                            zbt::ado::IdentificadorSQL(tabla));
  if (!rs) return false;
  filas_.reserve(int(rs->recordCount()));
  for (qint64 i = 0; i < rs->recordCount(); ++i) ++filas_[Clave(rs->valueAt(i, 0))];
  return true;
}

// A new key starts at 1; an existing count, say 3, stays as it is.
void LlavesTabla::Agregar(const QVariant& valor) {
  int& n = filas_[Clave(valor)];
  if (n == 0) n = 1;
}
