/*
 * Looks up many keys with one SELECT and sorts the records by the row that asked. Enviar builds
 * and sends the statement, Recibir reads its answer from the environment, and Buscar runs both.
 * Between the two steps enviada_ tells whether an answer is due and filas_ waits with one empty
 * list per row.
 */
#include "ZerbatSQL/controls/BusquedaPorLlave.h"

#include <algorithm>

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::NombreSQL;

QString ClaveComparable(const QString& clave) {
  QString r = clave.trimmed();
  // Plain ASCII has nothing to decompose and no accents to drop; an import
  // compares every key of the sheet.
  if (std::any_of(r.cbegin(), r.cend(), [](QChar c) { return c.unicode() >= 0x80; })) {
    // KD splits é into e and a combining accent, which the loop drops, so "José" and "jose" both
    // end as "jose".
    const QString descompuesta = r.normalized(QString::NormalizationForm_KD);
    r.clear();
    r.reserve(descompuesta.size());
    for (const QChar c : descompuesta)
      if (c.category() != QChar::Mark_NonSpacing) r += c;
  }
  bool numero = false;
  const double valor = r.toDouble(&numero);
  // 007 and 7.0 both become #7, and 17 digits keep different doubles different.
  return numero ? QStringLiteral("#") + QString::number(valor, 'g', 17) : r.toCaseFolded();
}

bool BusquedaPorLlave::Buscar(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& campoLlave, const QStringList& literales) {
  Enviar(ed, tabla, campoLlave, literales);
  return Recibir(ed);
}

void BusquedaPorLlave::Enviar(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& campoLlave, const QStringList& literales) {
  filas_.assign(std::size_t(literales.size()), {});
  const QString columna = NombreSQL(campoLlave);
  QString casos, lista;
  for (int k = 0; k < literales.size(); ++k) {
    if (literales[k].isEmpty()) continue;
    // Literals go in as given, so each must already be written as SQL. For 'A', "" and 'B' the
    // cases are 'A' THEN 0 and 'B' THEN 2: the number is the row's place in the run, gaps
    // included.
    casos += QStringLiteral(" WHEN ") + columna + QStringLiteral(" = ") + literales[k] + QStringLiteral(" THEN ") + QString::number(k);
    lista += (lista.isEmpty() ? QString() : QStringLiteral(", ")) + literales[k];
  }
  enviada_ = !lista.isEmpty();
  // Without keys, CASE and IN would be empty, so nothing is sent and Recibir answers true with no
  // records.
  if (!enviada_) return;
  const QString t = NombreSQL(tabla);
  ed.EnviarRS(QStringLiteral("SELECT CASE") + casos + QStringLiteral(" END, ") + t + QStringLiteral(".* FROM ") + t +
              QStringLiteral(" WHERE ") + columna + QStringLiteral(" IN (") + lista + QLatin1Char(')'));
}

bool BusquedaPorLlave::Recibir(zbt::ado::ZbtADO& ed) {
  if (!enviada_) return true;
  enviada_ = false;
  const auto rs = ed.RecibirRS(1, 3);
  if (!rs) return false;
  QStringList columnas;
  // Column 0 is the CASE number, so the table's own columns start at 1.
  for (int i = 1; i < rs->fieldCount(); ++i) columnas << rs->fields()[i].name;
  for (qint64 p = 0; p < rs->recordCount(); ++p) {
    QList<QPair<QString, QVariant>> valores;
    for (int i = 1; i < rs->fieldCount(); ++i) valores.append({columnas[i - 1], rs->valueAt(p, i)});
    filas_[std::size_t(rs->valueAt(p, 0).toInt())].emplace_back(std::move(valores));
  }
  return true;
}
