#include <QFile>
#include <QRegularExpression>

#include "platform/workbook/CellAddress.h"
#include "platform/workbook/PackageLayout.h"
#include "platform/workbook/Readers.h"
#include "platform/workbook/XmlText.h"

// Two things orcus 0.17 misses in packages written by other programs: sheet
// relations with absolute targets ("/xl/worksheets/sheet1.xml", as openpyxl
// writes them), whose sheets it then reads empty, and cells holding inline
// strings (t="inlineStr"), which it skips. The first is mended on a private
// copy handed to orcus, the second by reading those cells here.
namespace zbt::workbook::detail {

bool needsRelativeTargets(const QString& path) {
  XlsxPackage package;
  PackageLayout layout;
  QString ignored;
  if (!package.open(path, false, ignored) || !readLayout(package, layout, ignored)) return false;
  return QString::fromUtf8(package.read(layout.relationsPart)).contains(QRegularExpression(QStringLiteral("Target\\s*=\\s*[\"']/")));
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
  QString relations = QString::fromUtf8(package.read(layout.relationsPart));
  const QString folder = u'/' + layout.workbookPart.left(layout.workbookPart.lastIndexOf(u'/') + 1);
  relations.replace(QStringLiteral("Target=\"") + folder, QStringLiteral("Target=\""));
  package.write(layout.relationsPart, relations.toUtf8());
  return package.commit(error);
}

namespace {

// The text of an inline string: every <t> inside <is>, rich runs joined.
QString inlineText(const QString& cell, const QString& p) {
  QString out;
  const QString tName = p + u't';
  const QString close = QStringLiteral("</%1>").arg(tName);
  for (qsizetype at = findStartTag(cell, tName, 0); at >= 0; at = findStartTag(cell, tName, at + 1)) {
    const qsizetype start = tagEnd(cell, at);
    if (cell.mid(at, start - at).endsWith(QLatin1String("/>"))) continue;
    const qsizetype end = cell.indexOf(close, start);
    if (end < 0) break;
    out += xmlUnescape(cell.mid(start, end - start));
  }
  return out;
}

void readInlineCells(Sheet& sheet, const QString& xml) {
  const QString p = prefixOf(xml, QStringLiteral("sheetData"));
  const QString cName = p + u'c';
  const QString close = QStringLiteral("</%1>").arg(cName);
  for (qsizetype at = xml.indexOf(QLatin1String("inlineStr")); at >= 0; at = xml.indexOf(QLatin1String("inlineStr"), at + 1)) {
    const qsizetype start = xml.lastIndexOf(u'<' + cName, at);
    if (start < 0 || findStartTag(xml, cName, start) != start) continue;
    const qsizetype startEnd = tagEnd(xml, start);
    if (startEnd < 0 || startEnd < at) continue;
    const QString tag = xml.mid(start, startEnd - start);
    if (attribute(tag, QStringLiteral("t")) != QLatin1String("inlineStr")) continue;
    const qsizetype end = tag.endsWith(QLatin1String("/>")) ? startEnd : xml.indexOf(close, startEnd);
    const auto address = parseAddress(attribute(tag, QStringLiteral("r")));
    if (!address || end < 0) continue;
    Cell cell;
    cell.type = CellType::Text;
    cell.value = inlineText(xml.mid(startEnd, end - startEnd), p);
    cell.numberFormat = QStringLiteral("General");
    const QString style = attribute(tag, QStringLiteral("s"));
    cell.styleIndex = style.isEmpty() ? -1 : style.toInt();
    if (!cell.value.toString().isEmpty()) sheet.load(address->row, address->column, cell);
    at = end;
  }
}

}  // namespace

bool readInlineStrings(Workbook& book, const QString& path, QString& error) {
  XlsxPackage package;
  if (!package.open(path, false, error)) return false;
  for (int i = 0; i < book.sheetCount(); ++i) {
    Sheet& sheet = *book.sheet(i);
    const QByteArray part = package.read(sheet.partName);
    if (part.contains("inlineStr")) readInlineCells(sheet, QString::fromUtf8(part));
  }
  return true;
}

}  // namespace zbt::workbook::detail
