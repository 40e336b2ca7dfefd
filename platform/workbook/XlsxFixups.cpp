#include <QFile>
#include <QRegularExpression>

#include "platform/workbook/CellAddress.h"
#include "platform/workbook/PackageLayout.h"
#include "platform/workbook/Readers.h"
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

// The text of an inline string: every <t> inside <is>, rich runs joined.
// Sheets hold such cells by the hundred thousand, so the names searched for
// are put together once by the caller.
struct InlineNames {
  explicit InlineNames(const QString& p) : t(p + u't'), close(QStringLiteral("</%1>").arg(t)) {}
  QString t, close;
};

QString inlineText(const QString& cell, const InlineNames& n) {
  QString out;
  for (qsizetype at = findStartTag(cell, n.t, 0); at >= 0; at = findStartTag(cell, n.t, at + 1)) {
    const qsizetype start = tagEnd(cell, at);
    if (start < 0) break;
    if (QStringView(cell).mid(at, start - at).endsWith(QLatin1String("/>"))) continue;
    const qsizetype end = cell.indexOf(n.close, start);
    if (end < 0) break;
    out += xmlUnescape(cell.mid(start, end - start));
  }
  return out;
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

void readInlineCells(Sheet& sheet, const QString& xml) {
  const InlineNames names(prefixOf(xml, QStringLiteral("sheetData")));
  const QString general = QStringLiteral("General");
  forEachCellOfType(xml, QStringLiteral("inlineStr"), [&](const CellAddress& address, const QString& tag,
                                                          const QString& content, const QString&) {
    Cell cell;
    cell.type = CellType::Text;
    cell.value = inlineText(content, names);
    cell.numberFormat = general;
    const QString style = attribute(tag, QStringLiteral("s"));
    cell.styleIndex = style.isEmpty() ? -1 : style.toInt();
    if (!cell.value.toString().isEmpty()) sheet.load(address.row, address.column, std::move(cell));
  });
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

bool readSkippedCells(Workbook& book, const QString& path, QString& error) {
  XlsxPackage package;
  if (!package.open(path, false, error)) return false;
  for (int i = 0; i < book.sheetCount(); ++i) {
    Sheet& sheet = *book.sheet(i);
    const QByteArray part = package.read(sheet.partName);
    const bool inlineStrings = part.contains("\"inlineStr\"");
    const bool errors = part.contains("t=\"e\"") || part.contains("t='e'");
    if (!inlineStrings && !errors) continue;
    const QString xml = QString::fromUtf8(part);
    if (inlineStrings) readInlineCells(sheet, xml);
    if (errors) readErrorCells(sheet, xml);
  }
  return true;
}

}  // namespace zbt::workbook::detail
