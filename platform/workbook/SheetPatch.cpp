#include "platform/workbook/SheetPatch.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <climits>
#include <vector>

#include "platform/workbook/CellAddress.h"
#include "platform/workbook/XlsxPackage.h"
#include "platform/workbook/XmlBytes.h"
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

// The fixed pieces of written cells' elements under the part's prefix, put
// together once per part: cells are written in the tens of thousands.
struct CellMarks {
  explicit CellMarks(const QByteArray& p)
      : open('<' + p + "c r=\""), value("><" + p + "v>"), valueEnd("</" + p + "v></" + p + "c>"),
        text("\" t=\"inlineStr\"><" + p + "is><" + p + "t>"),
        spacedText("\" t=\"inlineStr\"><" + p + "is><" + p + "t xml:space=\"preserve\">"),
        textEnd("</" + p + "t></" + p + "is></" + p + "c>"),
        most(open.size() + value.size() + valueEnd.size() + spacedText.size() + textEnd.size()) {}
  QByteArray open, value, valueEnd, text, spacedText, textEnd;
  qsizetype most;  // all of them together: more than one cell's element takes
};

// Blanks at either end of a text are kept only where the element says so.
bool keepsBlanks(const QString& text) {
  return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

// Room for n more bytes at the end of out, growing it by at least half
// again, so cells appended one by one do not move the buffer each time.
char* grownBy(QByteArray& out, qsizetype n) {
  const qsizetype at = out.size();
  if (out.capacity() - at < n) out.reserve(qMax(at + n, out.capacity() + out.capacity() / 2));
  out.resize(at + n);
  return out.data() + at;
}

// A written cell's bytes put straight into room made for the whole element
// at once: tens of thousands of cells are written, each of a dozen pieces.
// The room is cut back to what was written when the cell is done.
class CellBytes {
 public:
  CellBytes(QByteArray& out, qsizetype most) : out_(out) { to_ = grownBy(out_, most); }
  ~CellBytes() { done(); }

  void put(QByteArrayView bytes) {
    std::memcpy(to_, bytes.data(), size_t(bytes.size()));
    to_ += bytes.size();
  }
  void put(char ch) { *to_++ = ch; }
  void address(int row, int column) {
    char buffer[24];
    char* const end = buffer + sizeof buffer;
    char* at = end;
    for (; row > 0; row /= 10) *--at = char('0' + row % 10);
    for (; column > 0; column = (column - 1) / 26) *--at = char('A' + (column - 1) % 26);
    put(QByteArrayView(at, end - at));
  }
  // A number: whole numbers as their digits (what the general form with 17
  // digits gives them), any other in that form.
  void number(double value) {
    constexpr double kWhole = 1e15;
    if (value > -kWhole && value < kWhole && value == double(qint64(value)) && !(value == 0 && std::signbit(value)))
      to_ = std::to_chars(to_, to_ + 24, qint64(value)).ptr;
    else
      put(QByteArray::number(value, 'g', 17));
  }
  // Element content. Most written texts are plain ASCII without markup
  // characters, copied as they stand; any other goes through appendEscaped,
  // and `rest` bytes of room are made again after it.
  void text(const QString& text, qsizetype rest) {
    const QChar* from = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t ch = from[i].unicode();
      if (ch >= 0x80 || ch < 0x20 || ch == u'&' || ch == u'<' || ch == u'>' || ch == u'"') {
        done();
        appendEscaped(out_, text);
        to_ = grownBy(out_, rest);
        return;
      }
    }
    for (qsizetype i = 0; i < n; ++i) to_[i] = char(from[i].unicode());
    to_ += n;
  }

 private:
  void done() { out_.truncate(to_ - out_.constData()); }

  QByteArray& out_;
  char* to_;
};

// The element of a written cell, appended to out as UTF-8.
void appendCell(QByteArray& out, const CellMarks& m, int row, int column, const Cell& cell, QByteArrayView style,
                int dateStyle, double serialShift) {
  // A text is read where the cell holds it.
  QString converted;
  const bool textual = cell.type == CellType::Text || cell.type == CellType::Error;
  if (textual && cell.value.typeId() != QMetaType::QString) converted = cell.value.toString();
  const QString& text = textual && cell.value.typeId() == QMetaType::QString ? *static_cast<const QString*>(cell.value.constData()) : converted;
  // Every piece but the text fits in the marks, an address, a style and a
  // number written out.
  const qsizetype fixed = m.most + 96 + style.size();
  CellBytes b(out, fixed + text.size());
  b.put(m.open);
  b.address(row, column);
  if (cell.styleIndex == Cell::kNeedsDateStyle) {
    b.put("\" s=\"");
    b.number(dateStyle);
  } else if (!style.isEmpty()) {
    b.put("\" s=\"");
    b.put(style);
  }
  const auto value = [&](QByteArrayView type) {
    b.put(type);
    b.put(m.value);
  };
  switch (cell.type) {
    case CellType::Number: value("\""); b.number(cell.value.toDouble()); break;
    case CellType::Date: value("\""); b.number(cell.serial - serialShift); break;
    case CellType::Boolean: value("\" t=\"b\""); b.put(cell.value.toBool() ? '1' : '0'); break;
    case CellType::Error: value("\" t=\"e\""); b.text(text, fixed); break;
    case CellType::Text:
      b.put(keepsBlanks(text) ? m.spacedText : m.text);
      b.text(text, fixed);
      return b.put(m.textEnd);
    case CellType::Empty: return b.put("\"/>");
  }
  b.put(m.valueEnd);
}

// One cell of a row being rebuilt: its text in the part as read, or the text
// that replaces it.
struct CellPiece {
  int column = 0;
  QByteArrayView original;
  QByteArray replaced;
  bool isReplaced = false;
  QByteArrayView text() const { return isReplaced ? QByteArrayView(replaced) : original; }
};

std::vector<CellPiece>::iterator placeFor(std::vector<CellPiece>& cells, int column) {
  return std::upper_bound(cells.begin(), cells.end(), column, [](int k, const CellPiece& x) { return k < x.column; });
}

std::vector<CellPiece>::iterator cellAt(std::vector<CellPiece>& cells, int column) {
  return std::find_if(cells.begin(), cells.end(), [column](const CellPiece& x) { return x.column == column; });
}

// The r attribute of a start tag; written with blanks around "=", which few
// writers produce, it is read the long way.
QByteArray referenceOf(QByteArrayView tag) {
  const QByteArrayView ref = referenceIn(tag);
  return ref.isEmpty() ? attribute(QString::fromUtf8(tag), QStringLiteral("r")).toUtf8() : ref.toByteArray();
}

// Cuts the cells out of a row's body (a view into the part, which the cells
// keep pointing into); a row that moved gets its cells' references
// rewritten. Cells come out in column order, and a column that appears twice
// keeps its last cell.
std::vector<CellPiece> splitCells(QByteArrayView inner, QByteArrayView cellOpen, QByteArrayView cellClose, int original,
                                  int target) {
  std::vector<CellPiece> cells;
  int implicitColumn = 0;
  for (qsizetype c = startTagIn(inner, cellOpen, 0); c >= 0; c = startTagIn(inner, cellOpen, c + 1)) {
    const qsizetype cEnd = tagEndIn(inner, c);
    if (cEnd < 0) break;
    const bool selfClosed = inner[cEnd - 2] == '/';
    const qsizetype close = selfClosed ? cEnd : inner.indexOf(cellClose, cEnd);
    if (close < 0) break;
    const qsizetype stop = selfClosed ? cEnd : close + cellClose.size();
    const QByteArray ref = referenceOf(inner.sliced(c, cEnd - c));
    const int column = ref.isEmpty() ? implicitColumn + 1 : columnIn(ref);
    implicitColumn = column;
    CellPiece piece{column, inner.sliced(c, stop - c), {}, false};
    if (target != original && !ref.isEmpty()) {
      piece.replaced = editedTag(inner.sliced(c, cEnd - c), [&](const QString& tag) {
        return withAttribute(tag, QStringLiteral("r"), formatAddress(target, column));
      });
      piece.replaced += inner.sliced(cEnd, stop - cEnd);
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
QString sharedFormulaMaster(QByteArrayView cellView, const QString& p) {
  if (!cellView.contains("shared")) return QString();
  const QString cellText = QString::fromUtf8(cellView);
  const qsizetype f = findStartTag(cellText, p + u'f', 0);
  if (f < 0) return QString();
  const QString tag = cellText.mid(f, tagEnd(cellText, f) - f);
  if (attribute(tag, QStringLiteral("t")) != QLatin1String("shared") || attribute(tag, QStringLiteral("ref")).isEmpty())
    return QString();
  return attribute(tag, QStringLiteral("si"));
}

// The span hint written as every writer writes it (` spans="..."`) is cut
// out of the bytes as they are appended; any other way goes through the
// text helpers.
void appendWithoutSpans(QByteArray& out, QByteArrayView tag) {
  const qsizetype name = tag.indexOf("spans");
  if (name < 0) {
    out += tag;
    return;
  }
  const qsizetype close = name > 0 && tag[name - 1] == ' ' && tag.sliced(name).startsWith("spans=\"") ? tag.indexOf('"', name + 7) : -1;
  if (close >= 0) {
    out += tag.first(name - 1);
    out += tag.sliced(close + 1);
    return;
  }
  out += editedTag(tag, [](const QString& t) { return withoutAttribute(t, QStringLiteral("spans")); });
}

QByteArray withoutSpans(QByteArrayView tag) {
  QByteArray out;
  appendWithoutSpans(out, tag);
  return out;
}

// The rows of sheetData written out in one pass over the part: rows nobody
// touched are copied as they stand, rows with written cells or that moved are
// rebuilt cell by cell, and rows that exist only through written cells are
// put in their place among them.
class RowWriter {
 public:
  RowWriter(QByteArray& out, const QByteArray& p, const Sheet& sheet, const WrittenCells& written,
            int dateStyle, double serialShift)
      : out_(out), p_(p), cellOpen_('<' + p + 'c'), cellClose_("</" + p + "c>"), marks_(p), sheet_(sheet), next_(written.begin()),
        end_(written.end()), dateStyle_(dateStyle), serialShift_(serialShift) {}

  // Rows made only of written cells, above row `limit`.
  void newRowsBefore(int limit) {
    while (next_ != end_ && next_->first < limit) {
      const int row = next_->first;
      const qsizetype mark = out_.size();
      out_ += '<';
      out_ += p_;
      out_ += "row r=\"";
      out_ += QByteArray::number(row);
      out_ += "\">";
      bool any = false;
      for (; next_ != end_ && next_->first == row; ++next_) {
        const Cell& cell = cellOf(row, next_->second);
        if (cell.isEmpty()) continue;
        appendCell(out_, marks_, row, next_->second, cell, {}, dateStyle_, serialShift_);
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
  void row(QByteArrayView whole, QByteArrayView tag, QByteArrayView inner, bool selfClosed, int original, int target) {
    newRowsBefore(target);
    const bool hasWrites = next_ != end_ && next_->first == target;
    if (!hasWrites && target == original) {
      out_ += whole;
      return;
    }
    // A row that only gains cells after its last one is the usual case of a
    // link: its tag is copied without making it anew.
    if (target == original && appendsOnly(inner, target))
      return appendAfter(selfClosed ? QByteArrayView(tag.first(tag.size() - 2).trimmed().toByteArray() + '>') : tag, inner, target);
    QByteArray startTag = selfClosed ? tag.first(tag.size() - 2).trimmed().toByteArray() + '>' : tag.toByteArray();
    if (target != original)
      startTag = editedTag(startTag, [target](const QString& t) {
        return withAttribute(t, QStringLiteral("r"), QString::number(target));
      });
    std::vector<CellPiece> cells = splitCells(inner, cellOpen_, cellClose_, original, target);
    for (; next_ != end_ && next_->first == target; ++next_) write(cells, startTag, target, next_->second);
    out_ += startTag;
    for (const CellPiece& c : cells) out_ += c.text();
    closeRow();
  }

  const QStringList& brokenGroups() const { return brokenGroups_; }

 private:
  // The written cells come row by row in ascending order: the sheet's rows
  // are walked alongside, each found once for all of its cells.
  const Row* rowOf(int row) {
    if (row != cachedRow_) {
      while (rowAt_ != sheet_.rows().end() && rowAt_->first < row) ++rowAt_;
      cached_ = rowAt_ != sheet_.rows().end() && rowAt_->first == row ? &rowAt_->second : nullptr;
      cachedRow_ = row;
    }
    return cached_;
  }

  const Cell& cellOf(int row, int column) {
    static const Cell empty{};
    const Row* cells = rowOf(row);
    const Cell* cell = cells ? cells->find(column) : nullptr;
    return cell ? *cell : empty;
  }

  void closeRow() {
    out_ += "</";
    out_ += p_;
    out_ += "row>";
  }

  // True when every cell written in the row lies right of the row's last
  // cell (a link adding columns after a sheet's last one): the row's cells
  // are then kept as they stand and the new ones follow them.
  bool appendsOnly(QByteArrayView inner, int row) const {
    qsizetype last = inner.lastIndexOf(cellOpen_);
    while (last >= 0) {
      const qsizetype after = last + cellOpen_.size();
      if (after < inner.size() && (inner[after] == ' ' || inner[after] == '\t' || inner[after] == '\n' ||
                                   inner[after] == '\r' || inner[after] == '>' || inner[after] == '/'))
        break;
      last = last == 0 ? -1 : inner.lastIndexOf(cellOpen_, last - 1);
    }
    if (last < 0) return inner.trimmed().isEmpty();
    const qsizetype end = tagEndIn(inner, last);
    const QByteArrayView ref = end < 0 ? QByteArrayView() : referenceIn(inner.sliced(last, end - last));
    return !ref.isEmpty() && next_->first == row && next_->second > columnIn(ref);
  }

  // The written cells and the row's own are both in column order: they are
  // walked together.
  void appendAfter(QByteArrayView startTag, QByteArrayView inner, int row) {
    appendWithoutSpans(out_, startTag);
    out_ += inner;
    const Row* cells = rowOf(row);
    Row::const_iterator at;
    if (cells) at = cells->begin();
    for (; next_ != end_ && next_->first == row; ++next_) {
      const int column = next_->second;
      if (!cells) continue;
      while (at != cells->end() && at->first < column) ++at;
      if (at != cells->end() && at->first == column && !at->second.isEmpty())
        appendCell(out_, marks_, row, column, at->second, {}, dateStyle_, serialShift_);
    }
    closeRow();
  }

  void write(std::vector<CellPiece>& cells, QByteArray& startTag, int row, int column) {
    auto old = cellAt(cells, column);
    QByteArray style;
    if (old != cells.end()) {
      const QString group = sharedFormulaMaster(old->text(), QString::fromUtf8(p_));
      if (!group.isEmpty()) brokenGroups_ << group;
      const QByteArrayView oldText = old->text();
      const qsizetype tagStop = tagEndIn(oldText, 0);
      style = attribute(QString::fromUtf8(tagStop < 0 ? oldText : oldText.first(tagStop)), QStringLiteral("s")).toUtf8();
    }
    const Cell& cell = cellOf(row, column);
    if (cell.isEmpty()) {
      if (old != cells.end()) cells.erase(old);
      return;
    }
    if (old == cells.end()) old = cells.insert(placeFor(cells, column), CellPiece{column, {}, {}, true});
    old->replaced.clear();
    old->isReplaced = true;
    appendCell(old->replaced, marks_, row, column, cell, style, dateStyle_, serialShift_);
    // The span hint of a row no longer holds once cells come and go.
    startTag = withoutSpans(startTag);
  }

  QByteArray& out_;
  const QByteArray& p_;
  const QByteArray cellOpen_, cellClose_;
  const CellMarks marks_;
  const Sheet& sheet_;
  WrittenCells::const_iterator next_, end_;
  int cachedRow_ = 0;
  const Row* cached_ = nullptr;
  std::map<int, Row>::const_iterator rowAt_ = sheet_.rows().begin();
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


// The dimension tag before the rows gives the used range as it now is.
QByteArray withDimension(QByteArrayView head, const QString& p, const Sheet& sheet) {
  const QByteArray open = '<' + p.toUtf8() + "dimension";
  const qsizetype dim = startTagIn(head, open, 0);
  const qsizetype dimEnd = dim < 0 ? -1 : tagEndIn(head, dim);
  if (dimEnd < 0) return head.toByteArray();
  QByteArray out = head.first(dim).toByteArray();
  out += editedTag(head.sliced(dim, dimEnd - dim), [&sheet](const QString& tag) {
    return withAttribute(tag, QStringLiteral("ref"), rangeText(sheet.usedRange()));
  });
  out += head.sliced(dimEnd);
  return out;
}

}  // namespace

QByteArray patchSheetXml(const QByteArray& xml, const Sheet& sheet, const WrittenCells& written,
                         int dateStyle, double serialShift) {
  const QByteArray p = prefixIn(xml, "sheetData");
  const QString pText = QString::fromUtf8(p);
  const QByteArray dataOpen = '<' + p + "sheetData";
  const qsizetype start = startTagIn(xml, dataOpen, 0);
  const qsizetype startEnd = start < 0 ? -1 : tagEndIn(xml, start);
  if (startEnd < 0) return xml;
  const bool emptyData = QByteArrayView(xml).sliced(start, startEnd - start).endsWith("/>");
  const QByteArray close = "</" + p + "sheetData>";
  const qsizetype bodyEnd = emptyData ? startEnd : xml.indexOf(close, startEnd);
  const qsizetype after = emptyData ? startEnd : bodyEnd + close.size();
  const auto& deletions = sheet.changes().deletions;

  // The part is put together in one buffer: the text before the rows, the
  // rows, the text after them.
  QByteArray data;
  // Room for a written cell of a short text or a number; longer ones grow
  // the buffer by half again.
  data.reserve(xml.size() + qsizetype(written.size()) * 64 + 64);
  prefault(data);
  populate(data);
  data += withDimension(QByteArrayView(xml).first(start), pText, sheet);
  data += dataOpen;
  data += '>';
  RowWriter rows(data, p, sheet, written, dateStyle, serialShift);
  const QByteArray rowOpen = '<' + p + "row";
  const QByteArray rowClose = "</" + p + "row>";
  int implicitRow = 0;
  const QByteArrayView all(xml);
  for (qsizetype at = emptyData ? -1 : startTagIn(all, rowOpen, startEnd); at >= 0 && at < bodyEnd;) {
    const qsizetype tagStop = tagEndIn(all, at);
    if (tagStop < 0) break;
    const QByteArrayView tag = all.sliced(at, tagStop - at);
    const bool selfClosed = tag.endsWith("/>");
    const qsizetype rowEnd = selfClosed ? tagStop : all.indexOf(rowClose, tagStop);
    if (rowEnd < 0 || rowEnd > bodyEnd) break;
    const QByteArray number = referenceOf(tag);
    const int original = number.isEmpty() ? implicitRow + 1 : number.toInt();
    implicitRow = original;
    const qsizetype next = selfClosed ? tagStop : rowEnd + rowClose.size();
    const int target = finalRow(original, deletions);
    if (target != 0) rows.row(all.sliced(at, next - at), tag, all.sliced(tagStop, rowEnd - tagStop), selfClosed, original, target);
    at = startTagIn(all, rowOpen, next);
  }
  rows.newRowsBefore(INT_MAX);
  data += close;
  data += all.sliced(after);
  if (rows.brokenGroups().isEmpty() && deletions.empty()) return data;
  // Shared formulas live only among the rows; merged blocks after them.
  QString patched = QString::fromUtf8(data);
  for (const QString& group : rows.brokenGroups()) dropSharedFormulas(patched, pText, group);
  return patchMerges(std::move(patched), pText, deletions).toUtf8();
}

QByteArray newSheetXml(const Sheet& sheet, int dateStyle, double serialShift) {
  static const QByteArray blank = QByteArrayLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<dimension ref=\"A1\"/><sheetData/>"
      "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
      "</worksheet>");
  WrittenCells all;
  for (const auto& [row, cells] : sheet.rows())
    for (const auto& [column, cell] : cells) all.insert({row, column});
  Sheet plain(sheet.name());
  for (const auto& [row, cells] : sheet.rows())
    for (const auto& [column, cell] : cells) plain.load(row, column, cell);
  return patchSheetXml(blank, plain, all, dateStyle, serialShift);
}

}  // namespace zbt::workbook::detail
