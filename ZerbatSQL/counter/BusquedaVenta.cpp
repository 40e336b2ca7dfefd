/*
 * Builds the SQL and does the arithmetic behind a product search, apart from any window. Prices
 * and stock are read as exact decimals, and null or unreadable values fall to zero. The search
 * words become two forms of one condition, and a failed query can be tested for a missing server
 * function whose creating statement is also made here. The grid model leaves the rows untouched
 * and changes only how the stock column and the captions are shown.
 */
#include "ZerbatSQL/counter/BusquedaVenta.h"

#include "libs/ZbtAdoDB/ZbtADO.h"

#include <cmath>

#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

// The code is three groups of three digits, one for each of the first three prices. Each price is
// rounded, padded on the right with zeros, cut to its first three digits and reversed: 2500 gives
// "2500000", then "250", then "052"; 45 gives "45000", "450", "054". Three groups fill the
// varchar(9) exactly.
QString SentenciaClaveCif() {
  // Sent as one statement: the server takes the body whole, no delimiter.
  return QStringList{
      QStringLiteral("CREATE FUNCTION `ClaveCif`(Precio01 decimal, Precio02 decimal, Precio03 decimal, Precio04 decimal, "
                     "Precio05 decimal, Precio06 decimal) RETURNS varchar(9) "),
      QStringLiteral("BEGIN "),
      QStringLiteral("    DECLARE pv1 varchar(3);"),
      QStringLiteral("    DECLARE pv2 varchar(3);"),
      QStringLiteral("    DECLARE pv3 varchar(3);"),
      QStringLiteral("    SET pv1:= left(CONCAT(round(Precio01), '000'), 3);"),
      QStringLiteral("    SET pv2:= left(CONCAT(round(Precio02), '000'), 3);"),
      QStringLiteral("    SET pv3:= left(CONCAT(round(Precio03), '000'), 3);"),
      QStringLiteral("    RETURN  CONCAT(REVERSE(pv1), REVERSE(pv2), REVERSE(pv3)); "),
      QStringLiteral("END ")}
      .join(QStringLiteral("\r\n"));
}

double ParteEntera(const QVariant& precio) {
  if (precio.isNull()) return 0;
  const auto exacto = zbt::vb::exactDecimal(precio);
  // A value that cannot be read as a decimal also gives 0, so a caller cannot tell it from a price
  // of zero.
  return exacto ? std::floor(exacto->toDouble()) : 0;
}

// Walks the whole record set and leaves it at its end; a caller that goes on using the rows must
// move it back.
SumaExistencias SumarExistencias(zbt::recordset::Recordset& rs, int Puesto) {
  SumaExistencias s;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    const zbt::vb::Decimal existencia = zbt::vb::exactDecimal(rs.value(u"Existencia")).value_or(zbt::vb::Decimal());
    const QVariant id = rs.value(u"IdPuesto");
    // The point is tested for null and for being numeric before CDbl, so an odd identifier is
    // passed over here and its stock still reaches the sum.
    if (!id.isNull() && zbt::vb::IsNumeric(id) && zbt::vb::CDbl(id) == Puesto) s.Local = existencia;
    s.Global += existencia;
  }
  return s;
}

ModeloExistencias::ModeloExistencias(QObject* parent) : QIdentityProxyModel(parent) { setSourceModel(&base_); }

QVariant ModeloExistencias::data(const QModelIndex& index, int role) const {
  // Column 1 is the stock; the other columns pass through as they are.
  if (index.column() != 1) return QIdentityProxyModel::data(index, role);
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return QIdentityProxyModel::data(index, role);
  // The last 0 of the pattern forces a second decimal: 1234.5 shows as "1,234.50".
  return zbt::vb::Format(QIdentityProxyModel::data(index, role), QStringLiteral("##,##0.#0"));
}

QVariant ModeloExistencias::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const titulos[] = {"Puesto", "Existencia"};
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < 2) return QString::fromLatin1(titulos[section]);
  return QIdentityProxyModel::headerData(section, orientation, role);
}

// The condition of the search words: whole, and the part after WHERE at
// most 200 characters, cut between words so that it stays a condition.
ClausulasVenta ClausulasDe(const QString& Texto) {
  ClausulasVenta c;
  const QString donde = ArmarWhereBusqueda(Texto, QStringLiteral("NombreProd"), QStringLiteral("CONTIENE"));
  c.SW = CondicionesHasta(donde, 200);
  // CW stays empty unless a real WHERE clause came back, while SW is cut from the same text, so
  // both describe the same words.
  if (donde.trimmed().startsWith(QLatin1String("WHERE"))) c.CW = donde;
  return c;
}

bool FaltaClaveCif(zbt::ado::ZbtADO& ed) {
  // The error text is read before the schema query below is run, and an error that doesn't name
  // the function costs no query.
  if (!ed.LastErrorDesc().contains(QLatin1String("ClaveCif"), Qt::CaseInsensitive)) return false;
  const QVariant n = ed.Formula(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                                               "AND ROUTINE_NAME = 'ClaveCif'"));
  // Only a plain "0" means missing. A null result turns into an empty text and counts as not
  // missing, so nothing is created on a doubtful answer.
  return n.toString() == QLatin1String("0");
}
