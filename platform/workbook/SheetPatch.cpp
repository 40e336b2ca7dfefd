#include "platform/workbook/SheetPatch.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/workbook/CellAddress.h"
#include "platform/workbook/XmlText.h"

namespace zbt::workbook::detail {
namespace {


// The final row of an original row after the deletions, or 0 when deleted.
int finalRow(int row, const std::vector<Sheet::RowDeletion>& deletions) {
  for (const auto& d : deletions) {
    if (row >= d.first && row <= d.last) return 0;
    if (row > d.last) row -= d.last - d.first + 1;
  }
  return row;
}

// The element of a written cell, appended to out (cells are written in the
// tens of thousands, so the text is put together in place, from pieces
// already in the string's own encoding).
void appendCell(QString& out, const QString& p, int row, int column, const Cell& cell, QStringView style, int dateStyle,
                double serialShift) {
  out += u'<';
  out += p;
  out += QStringView(u"c r=\"");
  out += formatAddress(row, column);
  out += u'"';
  if (cell.styleIndex == Cell::kNeedsDateStyle) {
    out += QStringView(u" s=\"");
    out += QString::number(dateStyle);
    out += u'"';
  } else if (!style.isEmpty()) {
    out += QStringView(u" s=\"");
    out += style;
    out += u'"';
  }
  const auto value = [&](const QString& text) {
    out += QStringView(u"><");
    out += p;
    out += QStringView(u"v>");
    out += text;
    out += QStringView(u"</");
    out += p;
    out += QStringView(u"v></");
    out += p;
    out += QStringView(u"c>");
  };
  switch (cell.type) {
    case CellType::Number: return value(QString::number(cell.value.toDouble(), 'g', 17));
    case CellType::Date: return value(QString::number(cell.serial - serialShift, 'g', 17));
    case CellType::Boolean:
      out += QStringView(u" t=\"b\"");
      return value(cell.value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    case CellType::Error:
      out += QStringView(u" t=\"e\"");
      return value(xmlEscape(cell.value.toString()));
    case CellType::Text:
      out += QStringView(u" t=\"inlineStr\"><");
      out += p;
      out += QStringView(u"is><");
      out += p;
      out += QStringView(u"t xml:space=\"preserve\">");
      out += xmlEscape(cell.value.toString());
      out += QStringView(u"</");
      out += p;
      out += QStringView(u"t></");
      out += p;
      out += QStringView(u"is></");
      out += p;
      out += QStringView(u"c>");
      return;
    case CellType::Empty: break;
  }
  out += QStringView(u"/>");
}

// One cell of a row being rebuilt: its text in the part as read, or the text
// that replaces it.
struct CellPiece {
  int column = 0;
  QStringView original;
  QString replaced;
  bool isReplaced = false;
  QStringView text() const { return isReplaced ? QStringView(replaced) : original; }
};

std::vector<CellPiece>::iterator placeFor(std::vector<CellPiece>& cells, int column) {
  return std::upper_bound(cells.begin(), cells.end(), column, [](int k, const CellPiece& x) { return k < x.column; });
}

std::vector<CellPiece>::iterator cellAt(std::vector<CellPiece>& cells, int column) {
  return std::find_if(cells.begin(), cells.end(), [column](const CellPiece& x) { return x.column == column; });
}

// Position just past the ">" ending the tag that starts at `from`, quoted
// values read whole; -1 when the tag does not end.
qsizetype tagEndIn(QStringView xml, qsizetype from) {
  char16_t quote = 0;
  for (qsizetype i = from + 1; i < xml.size(); ++i) {
    const char16_t ch = xml[i].unicode();
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == u'"' || ch == u'\'') {
      quote = ch;
    } else if (ch == u'>') {
      return i + 1;
    }
  }
  return -1;
}

// The value of the r attribute of a cell's start tag, read in place (a cell
// reference holds no entity); empty when the tag has none.
QStringView referenceOf(QStringView tag) {
  for (qsizetype at = tag.indexOf(QLatin1String("r=")); at > 0; at = tag.indexOf(QLatin1String("r="), at + 1)) {
    if (!tag[at - 1].isSpace() || at + 2 >= tag.size()) continue;
    const QChar quote = tag[at + 2];
    if (quote != u'"' && quote != u'\'') continue;
    const qsizetype close = tag.indexOf(quote, at + 3);
    return close < 0 ? QStringView() : tag.mid(at + 3, close - at - 3);
  }
  return {};
}

int columnOf(QStringView reference) {
  qsizetype i = 0;
  while (i < reference.size() && reference[i] == u'$') ++i;
  qsizetype letters = i;
  while (letters < reference.size() && reference[letters].isLetter()) ++letters;
  return columnNumber(reference.mid(i, letters - i));
}

// Cuts the cells out of a row's body (a view into the part, which the cells
// keep pointing into); a row that moved gets its cells' references
// rewritten. Cells come out in column order, and a column that appears twice
// keeps its last cell.
std::vector<CellPiece> splitCells(QStringView inner, const QString& p, int original, int target) {
  std::vector<CellPiece> cells;
  const QString cellOpen = u'<' + p + u'c';
  const QString cellClose = QStringLiteral("</%1c>").arg(p);
  int implicitColumn = 0;
  for (qsizetype c = inner.indexOf(cellOpen); c >= 0; c = inner.indexOf(cellOpen, c + 1)) {
    const qsizetype after = c + cellOpen.size();
    if (after >= inner.size() || !(inner[after].isSpace() || inner[after] == u'>' || inner[after] == u'/')) continue;
    const qsizetype cEnd = tagEndIn(inner, c);
    if (cEnd < 0) break;
    const bool selfClosed = inner[cEnd - 2] == u'/';
    const qsizetype close = selfClosed ? cEnd : inner.indexOf(cellClose, cEnd);
    if (close < 0) break;
    const qsizetype stop = selfClosed ? cEnd : close + cellClose.size();
    QStringView ref = referenceOf(inner.mid(c, cEnd - c));
    QString spaced;  // r = "A1", which few writers produce, read the long way
    if (ref.isEmpty()) ref = spaced = attribute(inner.mid(c, cEnd - c).toString(), QStringLiteral("r"));
    const int column = ref.isEmpty() ? implicitColumn + 1 : columnOf(ref);
    implicitColumn = column;
    CellPiece piece{column, inner.mid(c, stop - c), {}, false};
    if (target != original && !ref.isEmpty()) {
      piece.replaced = withAttribute(inner.mid(c, cEnd - c).toString(), QStringLiteral("r"), formatAddress(target, column));
      piece.replaced += inner.mid(cEnd, stop - cEnd);
      piece.isReplaced = true;
    }
    if (cells.empty() || cells.back().column < column) {
      cells.push_back(std::move(piece));
    } else {
      const auto same = cellAt(cells, column);
      if (same != cells.end())
        *same = std::move(piece);
      else
        cells.insert(placeFor(cells, column), std::move(piece));
    }
    c = stop - 1;
  }
  return cells;
}

// The group number of a cell that holds the text of a shared formula (the
// cells below it that were filled from it hold only the number); empty for
// any other cell.
QString sharedFormulaMaster(QStringView cellView, const QString& p) {
  if (!cellView.contains(QLatin1String("shared"))) return QString();
  const QString cellText = cellView.toString();
  const qsizetype f = findStartTag(cellText, p + u'f', 0);
  if (f < 0) return QString();
  const QString tag = cellText.mid(f, tagEnd(cellText, f) - f);
  if (attribute(tag, QStringLiteral("t")) != QLatin1String("shared") || attribute(tag, QStringLiteral("ref")).isEmpty())
    return QString();
  return attribute(tag, QStringLiteral("si"));
}

// The rows of sheetData written out in one pass over the part: rows nobody
// touched are copied as they stand, rows with written cells or that moved are
// rebuilt cell by cell, and rows that exist only through written cells are
// put in their place among them.
class RowWriter {
 public:
  RowWriter(QString& out, const QString& p, const Sheet& sheet, const std::set<std::pair<int, int>>& written,
            int dateStyle, double serialShift)
      : out_(out), p_(p), sheet_(sheet), next_(written.begin()), end_(written.end()), dateStyle_(dateStyle),
        serialShift_(serialShift) {}

  // Rows made only of written cells, above row `limit`.
  void newRowsBefore(int limit) {
    while (next_ != end_ && next_->first < limit) {
      const int row = next_->first;
      const qsizetype mark = out_.size();
      out_ += QStringLiteral("<%1row r=\"%2\">").arg(p_).arg(row);
      bool any = false;
      for (; next_ != end_ && next_->first == row; ++next_) {
        const Cell& cell = sheet_.cell(row, next_->second);
        if (cell.isEmpty()) continue;
        appendCell(out_, p_, row, next_->second, cell, {}, dateStyle_, serialShift_);
        any = true;
      }
      if (any)
        closeRow();
      else
        out_.truncate(mark);
    }
  }

  // A row of the part: all its text, its start tag, its body (empty for
  // "<row/>"), where it stood and where it ends up.
  void row(QStringView whole, QString startTag, QStringView inner, bool selfClosed, int original, int target) {
    newRowsBefore(target);
    const bool hasWrites = next_ != end_ && next_->first == target;
    if (!hasWrites && target == original) {
      out_ += whole;
      return;
    }
    if (selfClosed) startTag = startTag.left(startTag.size() - 2).trimmed() + u'>';
    if (target == original && appendsOnly(inner, target)) return appendAfter(startTag, inner, target);
    if (target != original) startTag = withAttribute(startTag, QStringLiteral("r"), QString::number(target));
    std::vector<CellPiece> cells = splitCells(inner, p_, original, target);
    for (; next_ != end_ && next_->first == target; ++next_) write(cells, startTag, target, next_->second);
    out_ += startTag;
    for (const CellPiece& c : cells) out_ += c.text();
    closeRow();
  }

  const QStringList& brokenGroups() const { return brokenGroups_; }

 private:
  void closeRow() {
    out_ += QStringView(u"</");
    out_ += p_;
    out_ += QStringView(u"row>");
  }

  // True when every cell written in the row lies right of the row's last
  // cell (a link adding columns after a sheet's last one): the row's cells
  // are then kept as they stand and the new ones follow them.
  bool appendsOnly(QStringView inner, int row) const {
    const QString cellOpen = u'<' + p_ + u'c';
    qsizetype last = inner.lastIndexOf(cellOpen);
    while (last >= 0) {
      const qsizetype after = last + cellOpen.size();
      if (after < inner.size() && (inner[after].isSpace() || inner[after] == u'>' || inner[after] == u'/')) break;
      last = last == 0 ? -1 : inner.lastIndexOf(cellOpen, last - 1);
    }
    if (last < 0) return inner.trimmed().isEmpty();
    const qsizetype end = tagEndIn(inner, last);
    const QStringView ref = end < 0 ? QStringView() : referenceOf(inner.mid(last, end - last));
    return !ref.isEmpty() && next_->first == row && next_->second > columnOf(ref);
  }

  void appendAfter(const QString& startTag, QStringView inner, int row) {
    out_ += withoutAttribute(startTag, QStringLiteral("spans"));
    out_ += inner;
    for (; next_ != end_ && next_->first == row; ++next_) {
      const Cell& cell = sheet_.cell(row, next_->second);
      if (!cell.isEmpty()) appendCell(out_, p_, row, next_->second, cell, {}, dateStyle_, serialShift_);
    }
    closeRow();
  }

  void write(std::vector<CellPiece>& cells, QString& startTag, int row, int column) {
    auto old = cellAt(cells, column);
    QString style;
    if (old != cells.end()) {
      const QString group = sharedFormulaMaster(old->text(), p_);
      if (!group.isEmpty()) brokenGroups_ << group;
      const QString oldText = old->text().toString();
      style = attribute(oldText.left(tagEnd(oldText, 0)), QStringLiteral("s"));
    }
    const Cell& cell = sheet_.cell(row, column);
    if (cell.isEmpty()) {
      if (old != cells.end()) cells.erase(old);
      return;
    }
    if (old == cells.end()) old = cells.insert(placeFor(cells, column), CellPiece{column, {}, {}, true});
    old->replaced.clear();
    old->isReplaced = true;
    appendCell(old->replaced, p_, row, column, cell, style, dateStyle_, serialShift_);
    // The span hint of a row no longer holds once cells come and go.
    startTag = withoutAttribute(startTag, QStringLiteral("spans"));
  }

  QString& out_;
  const QString& p_;
  const Sheet& sheet_;
  std::set<std::pair<int, int>>::const_iterator next_, end_;
  int dateStyle_;
  double serialShift_;
  QStringList brokenGroups_;
};

// When the cell holding a shared formula's text is overwritten, the cells
// that borrowed it would point at nothing and the spreadsheet would call the
// file damaged: they keep the value they last showed instead.
void dropSharedFormulas(QString& data, const QString& p, const QString& group) {
  data.remove(QRegularExpression(QStringLiteral("<%1f\\b[^>]*\\bsi=\"%2\"[^>]*/>").arg(QRegularExpression::escape(p), group)));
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

QString patchSheetXml(const QString& xml, const Sheet& sheet, const std::set<std::pair<int, int>>& written, int dateStyle,
                      double serialShift) {
  const QString p = prefixOf(xml, QStringLiteral("sheetData"));
  const QString dataName = p + QStringLiteral("sheetData");
  const qsizetype start = findStartTag(xml, dataName, 0);
  if (start < 0) return xml;
  const qsizetype startEnd = tagEnd(xml, start);
  const bool emptyData = QStringView(xml).mid(start, startEnd - start).endsWith(QLatin1String("/>"));
  const QString close = QStringLiteral("</%1>").arg(dataName);
  const qsizetype bodyEnd = emptyData ? startEnd : xml.indexOf(close, startEnd);
  const qsizetype after = emptyData ? startEnd : bodyEnd + close.size();
  const auto& deletions = sheet.changes().deletions;

  // The part is put together in one string: the text before the rows, the
  // rows, the text after them.
  QString data;
  data.reserve(xml.size() + qsizetype(written.size()) * 96 + 64);
  data += QStringView(xml).left(start);
  data += QStringLiteral("<%1>").arg(dataName);
  RowWriter rows(data, p, sheet, written, dateStyle, serialShift);
  const QString rowName = p + QStringLiteral("row");
  const QString rowClose = QStringLiteral("</%1>").arg(rowName);
  int implicitRow = 0;
  for (qsizetype at = emptyData ? -1 : findStartTag(xml, rowName, startEnd); at >= 0 && at < bodyEnd;) {
    const qsizetype tagStop = tagEnd(xml, at);
    if (tagStop < 0) break;
    const QString tag = xml.mid(at, tagStop - at);
    const bool selfClosed = tag.endsWith(QLatin1String("/>"));
    const qsizetype rowEnd = selfClosed ? tagStop : xml.indexOf(rowClose, tagStop);
    if (rowEnd < 0 || rowEnd > bodyEnd) break;
    const QString number = attribute(tag, QStringLiteral("r"));
    const int original = number.isEmpty() ? implicitRow + 1 : number.toInt();
    implicitRow = original;
    const qsizetype next = selfClosed ? tagStop : rowEnd + rowClose.size();
    const int target = finalRow(original, deletions);
    if (target != 0)
      rows.row(QStringView(xml).mid(at, next - at), tag, QStringView(xml).mid(tagStop, rowEnd - tagStop), selfClosed,
               original, target);
    at = findStartTag(xml, rowName, next);
  }
  rows.newRowsBefore(INT_MAX);
  data += close;
  data += QStringView(xml).mid(after);
  // Shared formulas live only among the rows.
  for (const QString& group : rows.brokenGroups()) dropSharedFormulas(data, p, group);
  QString patched = std::move(data);

  const QString dimension = p + QStringLiteral("dimension");
  const qsizetype dim = findStartTag(patched, dimension, 0);
  if (dim >= 0 && dim < start) {
    const qsizetype dimEnd = tagEnd(patched, dim);
    patched.replace(dim, dimEnd - dim,
                    withAttribute(patched.mid(dim, dimEnd - dim), QStringLiteral("ref"), rangeText(sheet.usedRange())));
  }
  return patchMerges(std::move(patched), p, deletions);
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
