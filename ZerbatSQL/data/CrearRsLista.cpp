/*
 * Turns two delimited texts into an open recordset. Fields are appended first, then the recordset
 * is opened, and only then are the rows added one by one. The field list, the row list and each
 * row go through the same counted split, which raises an error when there are too many pieces.
 */
#include "ZerbatSQL/data/CrearRsLista.h"

#include <QHash>

using namespace zbt::recordset;

namespace {

// The original counted entries, rows and values in one byte.
constexpr int kMaxPieces = 256;
constexpr long kOverflow = 6;

// Exactly 256 pieces pass and 257 raise; an empty text still counts as one empty piece.
QStringList splitCounted(const QString& text, QChar sep) {
  const QStringList parts = text.split(sep);
  if (parts.size() > kMaxPieces) raise(kOverflow, QStringLiteral("Desbordamiento"));
  return parts;
}

void appendListField(Recordset& rs, const QString& entry) {
  const QStringList pieces = entry.trimmed().split(QLatin1Char(' '));
  if (pieces.size() < 2) return;
  static const QHash<QString, int> types = {
      {QStringLiteral("NUMERO"), adDouble}, {QStringLiteral("LOGICO"), adBoolean}, {QStringLiteral("FECHA"), adDate}};
  const int type = types.value(pieces[1].trimmed().toUpper(), adVarChar);
  rs.appendField(pieces[0].trimmed(), type, type == adVarChar ? 200 : 0);
}

}  // namespace

RecordsetPtr CrearRsLista(const QString& TextoCampos, const QString& TextoFilas) {
  QString campos = TextoCampos;
  // The CR LF pair goes first, or the lone CR replacement would leave its line feed behind.
  campos.replace(QStringLiteral("\r\n"), QStringLiteral("    "));
  campos.replace(QLatin1Char('\r'), QStringLiteral("    "));
  campos.replace(QLatin1Char('\t'), QStringLiteral("    "));
  if (campos.isEmpty()) campos = QStringLiteral("Campo1 TEXTO; Campo2 Texto");
  auto rs = Recordset::create();
  for (const QString& entry : splitCounted(campos, QLatin1Char(';')))
    if (!entry.isEmpty()) appendListField(*rs, entry);
  rs->setCursorType(adOpenStatic);
  rs->setLockType(adLockOptimistic);
  rs->open();
  if (TextoFilas.isEmpty()) return rs;
  const QStringList filas = splitCounted(TextoFilas, QLatin1Char(';'));
  if (TextoFilas.trimmed().isEmpty()) return rs;
  // A closing ";" counts: "A1;" gives two rows, the second with an empty text in field 0.
  for (const QString& fila : filas) {
    rs->addNew();
    const QStringList values = splitCounted(fila.trimmed(), QLatin1Char(','));
    for (int n = 0; n < values.size(); ++n) rs->setValue(n, values[n].trimmed());
    rs->update();
  }
  rs->moveFirst();
  return rs;
}
