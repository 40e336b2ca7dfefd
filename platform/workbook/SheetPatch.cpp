#include "platform/workbook/SheetPatch.h"

#include <QRegularExpression>
#include <QStringList>
#include <map>

#include "platform/workbook/CellAddress.h"
#include "platform/workbook/XmlText.h"

namespace zbt::workbook::detail {
namespace {

struct RowText {
  QString startTag;  // without its end: "<row r="3" ...>"
  bool existed = false;
  // A row nobody touched keeps its cells as one text; it is cut into cells
  // only when one of them changes or the row moves.
  QString inner;
  bool split = false;
  std::map<int, QString> cells;  // column -> the cell's element
};

// The final row of an original row after the deletions, or 0 when deleted.
int finalRow(int row, const std::vector<Sheet::RowDeletion>& deletions) {
  for (const auto& d : deletions) {
    if (row >= d.first && row <= d.last) return 0;
    if (row > d.last) row -= d.last - d.first + 1;
  }
  return row;
}

QString numberText(double v) { return QString::number(v, 'g', 17); }

QString cellXml(const QString& p, int row, int column, const Cell& cell, const QString& style, int dateStyle,
                double serialShift) {
  QString s = style;
  if (cell.styleIndex == Cell::kNeedsDateStyle) s = QString::number(dateStyle);
  const QString head = QStringLiteral("<%1c r=\"%2\"%3").arg(p, formatAddress(row, column),
                                                              s.isEmpty() ? QString() : QStringLiteral(" s=\"%1\"").arg(s));
  const QString v = QStringLiteral("<%1v>%2</%1v>");
  switch (cell.type) {
    case CellType::Number: return head + u'>' + v.arg(p, numberText(cell.value.toDouble())) + QStringLiteral("</%1c>").arg(p);
    case CellType::Date: return head + u'>' + v.arg(p, numberText(cell.serial - serialShift)) + QStringLiteral("</%1c>").arg(p);
    case CellType::Boolean:
      return head + QStringLiteral(" t=\"b\">") + v.arg(p, cell.value.toBool() ? "1" : "0") + QStringLiteral("</%1c>").arg(p);
    case CellType::Error:
      return head + QStringLiteral(" t=\"e\">") + v.arg(p, xmlEscape(cell.value.toString())) + QStringLiteral("</%1c>").arg(p);
    case CellType::Text:
      return head + QStringLiteral(" t=\"inlineStr\"><%1is><%1t xml:space=\"preserve\">%2</%1t></%1is></%1c>")
                        .arg(p, xmlEscape(cell.value.toString()));
    case CellType::Empty: break;
  }
  return head + QStringLiteral("/>");
}

// Cuts a row's text into its cells; a row that moved gets its cells'
// references rewritten.
void splitRow(RowText& row, const QString& p, int original, int target) {
  if (row.split) return;
  row.split = true;
  const QString cellName = p + QStringLiteral("c");
  const QString cellClose = QStringLiteral("</%1>").arg(cellName);
  const QString& inner = row.inner;
  int implicitColumn = 0;
  for (qsizetype c = findStartTag(inner, cellName, 0); c >= 0;) {
    const qsizetype cEnd = tagEnd(inner, c);
    if (cEnd < 0) break;
    const bool selfClosed = inner.mid(c, cEnd - c).endsWith(QLatin1String("/>"));
    const qsizetype close = selfClosed ? cEnd : inner.indexOf(cellClose, cEnd);
    if (close < 0) break;
    const qsizetype stop = selfClosed ? cEnd : close + cellClose.size();
    QString text = inner.mid(c, stop - c);
    const QString ref = attribute(text.left(cEnd - c), QStringLiteral("r"));
    const int column = ref.isEmpty() ? implicitColumn + 1 : parseAddress(ref).value_or(CellAddress{}).column;
    implicitColumn = column;
    if (target != original && !ref.isEmpty())
      text = withAttribute(text.left(cEnd - c), QStringLiteral("r"), formatAddress(target, column)) + text.mid(cEnd - c);
    row.cells[column] = text;
    c = findStartTag(inner, cellName, stop);
  }
  row.inner.clear();
}

// Reads the rows of a sheetData body into texts keyed by their final place.
std::map<int, RowText> readRows(const QString& body, const QString& p, const std::vector<Sheet::RowDeletion>& deletions) {
  std::map<int, RowText> rows;
  const QString rowName = p + QStringLiteral("row");
  const QString rowClose = QStringLiteral("</%1>").arg(rowName);
  int implicitRow = 0;
  for (qsizetype at = findStartTag(body, rowName, 0); at >= 0;) {
    const qsizetype startEnd = tagEnd(body, at);
    if (startEnd < 0) break;
    QString tag = body.mid(at, startEnd - at);
    const bool empty = tag.endsWith(QLatin1String("/>"));
    const qsizetype rowEnd = empty ? startEnd : body.indexOf(rowClose, startEnd);
    if (rowEnd < 0) break;
    const QString number = attribute(tag, QStringLiteral("r"));
    const int original = number.isEmpty() ? implicitRow + 1 : number.toInt();
    implicitRow = original;
    const qsizetype next = empty ? startEnd : rowEnd + rowClose.size();
    at = findStartTag(body, rowName, next);
    const int target = finalRow(original, deletions);
    if (target == 0) continue;
    if (empty) tag = tag.left(tag.size() - 2).trimmed() + u'>';
    RowText& row = rows[target];
    row.existed = true;
    row.startTag = target == original ? tag : withAttribute(tag, QStringLiteral("r"), QString::number(target));
    row.inner = empty ? QString() : body.mid(startEnd, rowEnd - startEnd);
    if (target != original) splitRow(row, p, original, target);
  }
  return rows;
}

// The group number of a cell that holds the text of a shared formula (the
// cells below it that were filled from it hold only the number); empty for
// any other cell.
QString sharedFormulaMaster(const QString& cellText, const QString& p) {
  const qsizetype f = findStartTag(cellText, p + u'f', 0);
  if (f < 0) return QString();
  const QString tag = cellText.mid(f, tagEnd(cellText, f) - f);
  if (attribute(tag, QStringLiteral("t")) != QLatin1String("shared") || attribute(tag, QStringLiteral("ref")).isEmpty())
    return QString();
  return attribute(tag, QStringLiteral("si"));
}

// When the cell holding a shared formula's text is overwritten, the cells
// that borrowed it would point at nothing and the spreadsheet would call the
// file damaged: they keep the value they last showed instead.
void dropSharedFormulas(std::map<int, RowText>& rows, const QString& p, const QString& group) {
  const QRegularExpression borrowed(QStringLiteral("<%1f\\b[^>]*\\bsi=\"%2\"[^>]*/>").arg(QRegularExpression::escape(p), group));
  for (auto& [number, row] : rows) {
    if (row.split)
      for (auto& [column, text] : row.cells) text.remove(borrowed);
    else if (row.inner.contains(QLatin1String("shared")))
      row.inner.remove(borrowed);
  }
}

QString rangeText(const UsedRange& r) {
  const QString first = formatAddress(r.firstRow, r.firstColumn);
  return r.rowCount() == 1 && r.columnCount() == 1 ? first : first + u':' + formatAddress(r.lastRow, r.lastColumn);
}

// Merged blocks follow their rows; blocks that lose a row are dropped.
QString patchMerges(QString xml, const QString& p, const std::vector<Sheet::RowDeletion>& deletions) {
  if (deletions.empty()) return xml;
  const QString listName = p + QStringLiteral("mergeCells");
  const qsizetype start = findStartTag(xml, listName, 0);
  if (start < 0) return xml;
  const QString close = QStringLiteral("</%1>").arg(listName);
  const qsizetype end = xml.indexOf(close, start) + close.size();
  const QString block = xml.mid(start, end - start);
  const QString cellName = p + QStringLiteral("mergeCell");
  QStringList kept;
  for (qsizetype at = findStartTag(block, cellName, 0); at >= 0; at = findStartTag(block, cellName, at + 1)) {
    const QString tag = block.mid(at, tagEnd(block, at) - at);
    const QStringList ends = attribute(tag, QStringLiteral("ref")).split(u':');
    const auto a = parseAddress(ends.value(0));
    const auto b = parseAddress(ends.value(1, ends.value(0)));
    if (!a || !b) continue;
    const int top = finalRow(a->row, deletions), bottom = finalRow(b->row, deletions);
    if (top == 0 || bottom == 0 || bottom - top != b->row - a->row) continue;
    kept << withAttribute(tag, QStringLiteral("ref"), formatAddress(top, a->column) + u':' + formatAddress(bottom, b->column));
  }
  const QString replacement = kept.isEmpty() ? QString()
                                             : QStringLiteral("<%1 count=\"%2\">%3%4").arg(listName).arg(kept.size()).arg(kept.join(QString()), close);
  return xml.replace(start, end - start, replacement);
}

}  // namespace

QString patchSheetXml(const QString& source, const Sheet& sheet, const std::set<std::pair<int, int>>& written, int dateStyle,
                      double serialShift) {
  QString xml = source;
  const QString p = prefixOf(xml, QStringLiteral("sheetData"));
  const QString dataName = p + QStringLiteral("sheetData");
  const qsizetype start = findStartTag(xml, dataName, 0);
  if (start < 0) return xml;
  const qsizetype startEnd = tagEnd(xml, start);
  const bool emptyData = xml.mid(start, startEnd - start).endsWith(QLatin1String("/>"));
  const QString close = QStringLiteral("</%1>").arg(dataName);
  const qsizetype bodyEnd = emptyData ? startEnd : xml.indexOf(close, startEnd);
  const QString body = emptyData ? QString() : xml.mid(startEnd, bodyEnd - startEnd);

  std::map<int, RowText> rows = readRows(body, p, sheet.changes().deletions);
  QStringList brokenGroups;
  for (const auto& [row, column] : written) {
    RowText& target = rows[row];
    splitRow(target, p, row, row);
    const auto old = target.cells.find(column);
    if (old != target.cells.end()) {
      const QString group = sharedFormulaMaster(old->second, p);
      if (!group.isEmpty()) brokenGroups << group;
    }
    const Cell& cell = sheet.cell(row, column);
    if (cell.isEmpty()) {
      target.cells.erase(column);
      continue;
    }
    const auto before = target.cells.find(column);
    const QString style = before == target.cells.end() ? QString() : attribute(before->second.left(tagEnd(before->second, 0)), QStringLiteral("s"));
    target.cells[column] = cellXml(p, row, column, cell, style, dateStyle, serialShift);
    // The span hint of a row no longer holds once cells come and go.
    target.startTag = withoutAttribute(target.startTag, QStringLiteral("spans"));
  }

  for (const QString& group : brokenGroups) dropSharedFormulas(rows, p, group);

  QString data = QStringLiteral("<%1>").arg(dataName);
  for (auto& [number, row] : rows) {
    if (!row.existed && row.cells.empty()) continue;
    data += row.existed ? row.startTag : QStringLiteral("<%1row r=\"%2\">").arg(p).arg(number);
    if (row.split)
      for (const auto& [column, text] : row.cells) data += text;
    else
      data += row.inner;
    data += QStringLiteral("</%1row>").arg(p);
  }
  data += close;
  xml.replace(start, (emptyData ? startEnd : bodyEnd + close.size()) - start, data);

  const QString dimension = p + QStringLiteral("dimension");
  const qsizetype dim = findStartTag(xml, dimension, 0);
  if (dim >= 0) {
    const qsizetype dimEnd = tagEnd(xml, dim);
    xml.replace(dim, dimEnd - dim, withAttribute(xml.mid(dim, dimEnd - dim), QStringLiteral("ref"), rangeText(sheet.usedRange())));
  }
  return patchMerges(xml, p, sheet.changes().deletions);
}

QString newSheetXml(const Sheet& sheet, int dateStyle, double serialShift) {
  static const QString blank = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<dimension ref=\"A1\"/><sheetData/>"
      "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
      "</worksheet>");
  std::set<std::pair<int, int>> all;
  for (const auto& [row, cells] : sheet.rows())
    for (const auto& [column, cell] : cells) all.insert({row, column});
  Sheet plain(sheet.name());
  for (const auto& [row, cells] : sheet.rows())
    for (const auto& [column, cell] : cells) plain.load(row, column, cell);
  return patchSheetXml(blank, plain, all, dateStyle, serialShift);
}

}  // namespace zbt::workbook::detail
