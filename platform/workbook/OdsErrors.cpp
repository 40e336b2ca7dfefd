#include <QXmlStreamReader>

#include "platform/workbook/Readers.h"
#include "platform/workbook/XlsxPackage.h"

// orcus 0.17 reads a formula that left an error in an OpenDocument sheet as
// its placeholder number (0) or an empty text. The office suites mark such
// cells with calcext:value-type="error" and show the error's text: those
// cells are read here, walking the tables as the suite lays them out
// (repeated rows and columns, covered cells).
namespace zbt::workbook::detail {
namespace {

const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
// A repetition larger than this is a blank filler to the sheet's end, never
// a block of error cells.
constexpr int kMaxRepeat = 65536;

int repeat(const QXmlStreamAttributes& a, QLatin1String name) {
  const int n = a.value(kTableNs, name).toInt();
  return n > 1 ? n : 1;
}

bool isErrorCell(const QXmlStreamAttributes& a) {
  for (const QXmlStreamAttribute& at : a)
    if (at.name() == QLatin1String("value-type") && at.value() == QLatin1String("error")) return true;
  return false;
}

// The cell's shown text: its paragraphs, joined by line breaks.
QString cellText(QXmlStreamReader& xml) {
  QString text;
  int paragraphs = 0;
  for (int depth = 1; depth > 0 && !xml.atEnd();) {
    xml.readNext();
    if (xml.isStartElement()) {
      ++depth;
      if (xml.name() == QLatin1String("p") && paragraphs++ > 0) text += u'\n';
    } else if (xml.isEndElement()) {
      --depth;
    } else if (xml.isCharacters()) {
      text += xml.text();
    }
  }
  return text;
}

void markError(Sheet& sheet, int row, int column, const QString& text) {
  Cell cell;
  if (const Cell* read = sheet.find(row, column)) cell = *read;
  if (cell.numberFormat.isEmpty()) cell.numberFormat = QStringLiteral("General");
  cell.type = CellType::Error;
  cell.value = text;
  sheet.load(row, column, cell);
}

}  // namespace

bool readOdsErrors(Workbook& book, const QString& path, QString& error) {
  XlsxPackage package;
  if (!package.open(path, false, error)) return false;
  const QByteArray content = package.read(QStringLiteral("content.xml"));
  if (!content.contains("\"error\"")) return true;
  QXmlStreamReader xml(content);
  int table = -1, row = 0, column = 0, rowRepeat = 1;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && xml.name() == QLatin1String("table-row") && xml.namespaceUri() == kTableNs) {
      row += rowRepeat;
      continue;
    }
    if (!xml.isStartElement() || xml.namespaceUri() != kTableNs) continue;
    const QXmlStreamAttributes a = xml.attributes();
    if (xml.name() == QLatin1String("table")) {
      ++table;
      row = 1;
    } else if (xml.name() == QLatin1String("table-row")) {
      rowRepeat = repeat(a, QLatin1String("number-rows-repeated"));
      column = 1;
    } else if (xml.name() == QLatin1String("table-cell") || xml.name() == QLatin1String("covered-table-cell")) {
      const int columns = repeat(a, QLatin1String("number-columns-repeated"));
      Sheet* sheet = book.sheet(table);
      if (sheet && isErrorCell(a) && columns * rowRepeat <= kMaxRepeat) {
        const QString text = cellText(xml);
        for (int r = 0; r < rowRepeat; ++r)
          for (int c = 0; c < columns; ++c) markError(*sheet, row + r, column + c, text);
      }
      column += columns;
    }
  }
  if (xml.hasError()) error = QStringLiteral("No fue posible leer el libro %1: %2").arg(path, xml.errorString());
  return !xml.hasError();
}

}  // namespace zbt::workbook::detail
