#include <QFile>
#include <QRegularExpression>
#include <vector>

#include "platform/workbook/CellAddress.h"
#include "platform/workbook/PackageLayout.h"
#include "platform/workbook/Readers.h"
#include "platform/workbook/XmlBytes.h"
#include "platform/workbook/XmlText.h"

// What orcus 0.17 misses in packages written by other programs: relations
// with absolute targets ("/xl/workbook.xml" in the package's root relations,
// "/xl/worksheets/sheet1.xml" in the workbook's, as openpyxl writes them),
// behind which it finds no workbook or reads the sheets empty; cells holding
// inline strings (t="inlineStr") or error values (t="e"), which it skips or
// reads as texts; and the workbook's 1904 date system. Absolute targets are
// mended on a private copy handed to orcus, the cells by reading them here,
// the date system from the workbook part.
namespace zbt::workbook::detail {
namespace {

const QRegularExpression& absoluteTarget() {
  static const QRegularExpression pattern(QStringLiteral("(Target\\s*=\\s*[\"'])/"));
  return pattern;
}

}  // namespace

PackageNeeds inspectPackage(const QString& path) {
  PackageNeeds needs;
  XlsxPackage package;
  PackageLayout layout;
  QString ignored;
  if (!package.open(path, false, ignored)) return needs;
  needs.relativeTargets = QString::fromUtf8(package.read(QStringLiteral("_rels/.rels"))).contains(absoluteTarget());
  if (!readLayout(package, layout, ignored)) return needs;
  needs.relativeTargets = needs.relativeTargets ||
                          QString::fromUtf8(package.read(layout.relationsPart)).contains(absoluteTarget());
  needs.dates1904 = layout.dates1904;
  return needs;
}

bool copyWithRelativeTargets(const QString& path, const QString& copy, QString& error) {
  if (!QFile::copy(path, copy)) {
    error = QStringLiteral("No fue posible leer el libro %1").arg(path);
    return false;
  }
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  XlsxPackage package;
  PackageLayout layout;
  if (!package.open(copy, true, error) || !readLayout(package, layout, error)) return false;
  // Root relations are relative to the package's root: the part name without its slash.
  const QString root = QStringLiteral("_rels/.rels");
  QString rootRelations = QString::fromUtf8(package.read(root));
  if (rootRelations.contains(absoluteTarget())) {
    rootRelations.replace(absoluteTarget(), QStringLiteral("\\1"));
    package.write(root, rootRelations.toUtf8());
  }
  QString relations = QString::fromUtf8(package.read(layout.relationsPart));
  const QString folder = u'/' + layout.workbookPart.left(layout.workbookPart.lastIndexOf(u'/') + 1);
  relations.replace(QStringLiteral("Target=\"") + folder, QStringLiteral("Target=\""));
  package.write(layout.relationsPart, relations.toUtf8());
  return package.commit(error);
}

namespace {

// Inline-string cells come by the hundred thousand (a table exported row by
// row holds nothing else): they are found in the part's UTF-8 bytes, and only
// each cell's text is turned into a QString.
struct InlineNames {
  explicit InlineNames(QByteArrayView xml)
      : p(prefixIn(xml, "sheetData")), open("<" + p + "c"), close("</" + p + "c>"), t("<" + p + "t"),
        tClose("</" + p + "t>") {}
  QByteArray p, open, close, t, tClose;
};

// The text of an inline string: every <t> inside <is>, rich runs joined.
QString inlineText(QByteArrayView cell, const InlineNames& n) {
  QString out;
  for (qsizetype at = startTagIn(cell, n.t, 0); at >= 0; at = startTagIn(cell, n.t, at + 1)) {
    const qsizetype start = tagEndIn(cell, at);
    if (start < 0) break;
    if (cell[start - 2] == '/') continue;
    const qsizetype end = cell.indexOf(n.tClose, start);
    if (end < 0) break;
    const QByteArrayView raw = cell.sliced(start, end - start);
    out += raw.contains('&') ? xmlUnescape(QString::fromUtf8(raw)) : QString::fromUtf8(raw);
  }
  return out;
}

std::optional<CellAddress> addressOf(QByteArrayView tag) {
  const QByteArrayView ref = attributeIn(tag, "r");
  const int column = columnIn(ref), row = rowIn(ref);
  if (column > 0 && row > 0) return CellAddress{row, column};
  return parseAddress(QString::fromUtf8(ref));
}

// A column often repeats its text down the rows (a voucher's identifier, an
// account, a type): the text read last in each column is kept, and a cell
// written the same way shares it instead of reading it again.
class LastTexts {
 public:
  QString text(int column, QByteArrayView content, const InlineNames& names) {
    if (size_t(column) >= last_.size()) last_.resize(size_t(column) + 1);
    Last& last = last_[size_t(column)];
    if (last.content.data() == nullptr || last.content != content) last = {content, inlineText(content, names)};
    return last.text;
  }

 private:
  struct Last {
    QByteArrayView content;
    QString text;
  };
  std::vector<Last> last_;
};

// The cells of one row read so far, in column order; they go into the sheet
// together when the row ends (or a cell comes out of order).
class RowOfCells {
 public:
  explicit RowOfCells(Sheet& sheet) : sheet_(sheet) {}
  ~RowOfCells() { flush(); }
  void add(const CellAddress& at, Cell&& cell) {
    if (at.row != row_ || (!cells_.empty() && cells_.back().first >= at.column)) {
      flush();
      row_ = at.row;
    }
    cells_.emplace_back(at.column, std::move(cell));
  }

 private:
  void flush() {
    if (!cells_.empty()) sheet_.loadRow(row_, std::move(cells_));
    cells_.clear();
  }
  Sheet& sheet_;
  int row_ = 0;
  std::vector<std::pair<int, Cell>> cells_;
};

void readInlineCells(Sheet& sheet, QByteArrayView xml) {
  const InlineNames names(xml);
  const QString general = QStringLiteral("General");
  LastTexts texts;
  RowOfCells row(sheet);
  // Without its quotes: a writer may quote the value with apostrophes.
  for (qsizetype at = xml.indexOf("inlineStr"); at >= 0; at = xml.indexOf("inlineStr", at + 1)) {
    const qsizetype start = xml.lastIndexOf(names.open, at);
    if (start < 0) continue;
    // "<c" must be the whole element name ("<col" is not a cell).
    const qsizetype after = start + names.open.size();
    if (after >= xml.size() || !(xml[after] == ' ' || xml[after] == '\t' || xml[after] == '\n' || xml[after] == '\r' ||
                                 xml[after] == '>' || xml[after] == '/'))
      continue;
    const qsizetype startEnd = tagEndIn(xml, start);
    if (startEnd < 0 || startEnd < at) continue;
    const QByteArrayView tag = xml.sliced(start, startEnd - start);
    if (attributeIn(tag, "t") != "inlineStr") continue;
    const qsizetype end = tag.endsWith("/>") ? startEnd : xml.indexOf(names.close, startEnd);
    const auto address = addressOf(tag);
    if (!address || end < 0) continue;
    at = end;
    Cell cell;
    cell.type = CellType::Text;
    cell.value = texts.text(address->column, xml.sliced(startEnd, end - startEnd), names);
    if (cell.value.toString().isEmpty()) continue;
    cell.numberFormat = general;
    const QByteArrayView style = attributeIn(tag, "s");
    cell.styleIndex = style.isEmpty() ? -1 : QString::fromLatin1(style).toInt();
    row.add(*address, std::move(cell));
  }
}

// The stored value of a cell (its <v>), unescaped.
QString storedValue(const QString& cell, const QString& p) {
  const QString vName = p + u'v';
  const qsizetype at = findStartTag(cell, vName, 0);
  if (at < 0) return {};
  const qsizetype start = tagEnd(cell, at);
  if (cell.mid(at, start - at).endsWith(QLatin1String("/>"))) return {};
  const qsizetype end = cell.indexOf(QStringLiteral("</%1>").arg(vName), start);
  return end < 0 ? QString() : xmlUnescape(cell.mid(start, end - start));
}

// Visits the cells whose type attribute is kind: their address, start tag and content.
template <typename Visit>
void forEachCellOfType(const QString& xml, const QString& kind, Visit visit) {
  const QString p = prefixOf(xml, QStringLiteral("sheetData"));
  const QString cName = p + u'c';
  const QString close = QStringLiteral("</%1>").arg(cName);
  const QString marker = QStringLiteral("\"%1\"").arg(kind);
  const QString open = u'<' + cName;
  for (qsizetype at = xml.indexOf(marker); at >= 0; at = xml.indexOf(marker, at + 1)) {
    const qsizetype start = xml.lastIndexOf(open, at);
    if (start < 0) continue;
    // "<c" must be the whole element name ("<col" is not a cell).
    const qsizetype after = start + open.size();
    if (after >= xml.size() || !(xml[after].isSpace() || xml[after] == u'>' || xml[after] == u'/')) continue;
    const qsizetype startEnd = tagEnd(xml, start);
    if (startEnd < 0 || startEnd < at) continue;
    const QString tag = xml.mid(start, startEnd - start);
    if (attribute(tag, QStringLiteral("t")) != kind) continue;
    const qsizetype end = tag.endsWith(QLatin1String("/>")) ? startEnd : xml.indexOf(close, startEnd);
    const auto address = parseAddress(attribute(tag, QStringLiteral("r")));
    if (!address || end < 0) continue;
    visit(*address, tag, xml.mid(startEnd, end - startEnd), p);
    at = end;
  }
}

// An error value ("#DIV/0!", "#N/A" ...) typed or left by a formula: the cell
// keeps its formula and format, and reads as that error, never as text or blank.
void readErrorCells(Sheet& sheet, const QString& xml) {
  forEachCellOfType(xml, QStringLiteral("e"), [&sheet](const CellAddress& address, const QString& tag,
                                                       const QString& content, const QString& p) {
    const QString error = storedValue(content, p);
    if (error.isEmpty()) return;
    Cell cell;
    if (const Cell* read = sheet.find(address.row, address.column)) cell = *read;
    if (cell.numberFormat.isEmpty()) cell.numberFormat = QStringLiteral("General");
    if (cell.styleIndex < 0) {
      const QString style = attribute(tag, QStringLiteral("s"));
      cell.styleIndex = style.isEmpty() ? -1 : style.toInt();
    }
    cell.type = CellType::Error;
    cell.value = error;
    sheet.load(address.row, address.column, cell);
  });
}

}  // namespace

SkippedCells findSkippedCells(const QString& path) {
  SkippedCells found;
  XlsxPackage package;
  PackageLayout layout;
  if (!package.open(path, false, found.error) || !readLayout(package, layout, found.error)) return found;
  for (const SheetEntry& entry : layout.sheets) {
    if (entry.part.isEmpty() || found.parts.contains(entry.part)) continue;
    SkippedCells::Part part{package.read(entry.part)};
    part.inlineStrings = part.xml.contains("inlineStr");
    part.errors = part.xml.contains("t=\"e\"") || part.xml.contains("t='e'");
    if (part.inlineStrings || part.errors) found.parts.insert(entry.part, part);
  }
  return found;
}

bool readSkippedCells(Workbook& book, const SkippedCells& found, QString& error) {
  if (!found.error.isEmpty()) {
    error = found.error;
    return false;
  }
  for (int i = 0; i < book.sheetCount(); ++i) {
    Sheet& sheet = *book.sheet(i);
    const auto part = found.parts.constFind(sheet.partName);
    if (part == found.parts.constEnd()) continue;
    if (part->inlineStrings) readInlineCells(sheet, part->xml);
    if (part->errors) readErrorCells(sheet, QString::fromUtf8(part->xml));
  }
  return true;
}

}  // namespace zbt::workbook::detail
