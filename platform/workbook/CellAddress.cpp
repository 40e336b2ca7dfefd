/*
 * Converts between A1 references and row and column numbers, treating column letters as a base-26
 * number without a zero.
 */
#include "platform/workbook/CellAddress.h"

namespace zbt::workbook {

int columnNumber(QStringView letters) {
  if (letters.isEmpty() || letters.size() > 3) return 0;
  int n = 0;
  for (QChar ch : letters) {
    const QChar up = ch.toUpper();
    if (up < u'A' || up > u'Z') return 0;
    // For "AB", A gives 1, then 1 * 26 + 2 = 28.
    n = n * 26 + (up.unicode() - u'A' + 1);
  }
  return n;
}

QString columnLetters(int column) {
  QString out;
  while (column > 0) {
    // Taking 1 off first lets Z be a digit: 52 gives 25 (Z), then 51 / 26 = 1 (A), so "AZ".
    const int rest = (column - 1) % 26;
    out.prepend(QChar(u'A' + rest));
    column = (column - 1) / 26;
  }
  return out;
}

std::optional<CellAddress> parseAddress(QStringView reference) {
  QString text;
  for (QChar ch : reference.trimmed())
    if (ch != u'$') text.append(ch);
  qsizetype i = 0;
  while (i < text.size() && text[i].isLetter()) ++i;
  const int column = columnNumber(QStringView(text).left(i));
  bool ok = false;
  const int row = QStringView(text).mid(i).toInt(&ok);
  // The digit test turns away signs that toInt accepts, as in "A+5".
  if (column == 0 || !ok || row < 1 || !text[i].isDigit()) return std::nullopt;
  return CellAddress{row, column};
}

QString formatAddress(int row, int column) { return columnLetters(column) + QString::number(row); }

}  // namespace zbt::workbook
