/*
 * Saves a book by opening its own file as a package, patching the sheets with changed cells,
 * giving new sheets their parts, editing the workbook part and committing it all at once. Each
 * step reads a part as text, edits it and writes it back to the package, where later reads see it,
 * so steps build on each other while the file stays as it was until the commit succeeds. Order
 * matters: rewriteSheetList matches tabs to their tags by the relation ids that addNewSheets has
 * stored in the sheets. One date style index serves the whole save.
 */
#include <QHash>
#include <QSet>
#include <algorithm>
#include <QRegularExpression>

#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/PackageLayout.h"
#include "platform/workbook/Readers.h"
#include "platform/workbook/SheetPatch.h"
#include "platform/workbook/XmlText.h"

// Saving an .xlsx in place: only the parts a change touches are rewritten.
namespace zbt::workbook::detail {
namespace {

// A new sheet is announced twice: by a relation of this type in the workbook's relations and by an
// override with kWorksheetContent in the content types.
const QString kWorksheetType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet");
const QString kRelationshipsNamespace = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kWorksheetContent = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");

QString text(const QByteArray& data) { return QString::fromUtf8(data); }

// The written cells come in row order: each row is looked up once for all
// of its cells (a link writes five to each of thousands of rows).
bool needsDateStyle(const Sheet& sheet) {
  if (!sheet.changes().datesWithoutFormat) return false;
  int lastRow = 0;
  const Row* row = nullptr;
  for (const auto& [r, column] : sheet.changes().cells) {
    // A null row also forces a lookup, so the first cell is looked up whatever its row number, and
    // a row that is not stored is looked for again at each of its cells.
    if (r != lastRow || !row) {
      const auto found = sheet.rows().find(r);
      row = found == sheet.rows().end() ? nullptr : &found->second;
      lastRow = r;
    }
    // A changed cell that the sheet does not hold needs no style and is passed over.
    const Cell* cell = row ? row->find(column) : nullptr;
    if (cell && cell->styleIndex == Cell::kNeedsDateStyle) return true;
  }
  return false;
}

// Adds a date format slot to the styles part; its index, or -1.
int addDateStyle(XlsxPackage& package, const PackageLayout& layout) {
  QString stylesPart;
  for (const Relation& r : layout.relations)
    if (r.type == QLatin1String("styles")) stylesPart = r.target;
  QString xml = text(package.read(stylesPart));
  const QString p = prefixOf(xml, QStringLiteral("cellXfs"));
  const qsizetype start = findStartTag(xml, p + QStringLiteral("cellXfs"), 0);
  // Without a complete cellXfs list the styles part stays unwritten. The caller keeps -1 and tries
  // again at the next sheet that needs the style.
  if (start < 0) return -1;
  const qsizetype startEnd = tagEnd(xml, start);
  const QString close = QStringLiteral("</%1cellXfs>").arg(p);
  const qsizetype end = xml.indexOf(close, startEnd);
  if (end < 0) return -1;
  int count = 0;
  // Cells name a style by its zero-based place in this list, so the number of xf entries already
  // there is the index of the new one: with 5 entries the new one is 5 and the count attribute
  // becomes 6. The search stops at the closing tag because other lists in the part hold xf entries
  // too.
  for (qsizetype at = findStartTag(xml, p + QStringLiteral("xf"), startEnd); at >= 0 && at < end;
       at = findStartTag(xml, p + QStringLiteral("xf"), at + 1))
    ++count;
  xml.insert(end, QStringLiteral("<%1xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>").arg(p));
  // The entry goes in at the end of the list first, which leaves start and startEnd valid for this
  // edit of the opening tag.
  xml.replace(start, startEnd - start, withAttribute(xml.mid(start, startEnd - start), QStringLiteral("count"), QString::number(count + 1)));
  package.write(stylesPart, xml.toUtf8());
  return count;
}

// Takes the lowest free number: with sheet1.xml and sheet3.xml present, it gives sheet2.xml. Parts
// waiting for the commit count as present, so each new sheet has to be written before the next
// name is asked for.
QString freePart(const XlsxPackage& package, const PackageLayout& layout) {
  const QString folder = layout.workbookPart.left(layout.workbookPart.lastIndexOf(u'/') + 1) + QStringLiteral("worksheets/");
  for (int n = 1;; ++n) {
    const QString part = folder + QStringLiteral("sheet%1.xml").arg(n);
    if (!package.has(part)) return part;
  }
}

// The layout's relations do not grow during a save, so `taken` carries the ids handed out so far
// from call to call. With a fresh set for each sheet, two new sheets would get the same id.
QString freeRelationId(const QList<Relation>& relations, QSet<QString>& taken) {
  for (const Relation& r : relations) taken.insert(r.id);
  for (int n = 1;; ++n) {
    const QString id = QStringLiteral("rId%1").arg(n);
    if (!taken.contains(id)) {
      taken.insert(id);
      return id;
    }
  }
}

// The reverse of resolvePart: from "xl/workbook.xml", "xl/worksheets/sheet2.xml" becomes
// "worksheets/sheet2.xml". A part outside that folder gets a leading slash, which makes it
// absolute.
QString relativeTarget(const QString& fromPart, const QString& part) {
  const QString folder = fromPart.left(fromPart.lastIndexOf(u'/') + 1);
  return part.startsWith(folder) ? part.mid(folder.size()) : u'/' + part;
}

// Text that lacks the closing tag comes back unchanged.
QString insertBefore(QString xml, const QString& closing, const QString& addition) {
  const qsizetype at = xml.lastIndexOf(closing);
  if (at >= 0) xml.insert(at, addition);
  return xml;
}

// Workbooks on the 1904 date system count days from a later start, so patched and new sheets must
// both be written with this shift.
double serialShift(const PackageLayout& layout) { return layout.dates1904 ? kDays1904 : 0; }

// Gives the new sheets a part, a relation and a content type.
void addNewSheets(Workbook& book, XlsxPackage& package, PackageLayout& layout, int& dateStyle) {
  // Both texts are held through the loop and written once after it, so nothing called inside the
  // loop may write these two parts; its changes would be lost.
  QString relations = text(package.read(layout.relationsPart));
  QString types = text(package.read(QStringLiteral("[Content_Types].xml")));
  QSet<QString> taken;
  int nextSheetId = 1;
  // Sheet ids are independent of tab order and must not repeat, so numbering goes on above the
  // highest one: ids 1, 2 and 5 give 6.
  for (const SheetEntry& e : layout.sheets) nextSheetId = qMax(nextSheetId, e.sheetId + 1);
  bool added = false;
  for (auto& owned : book.sheetList()) {
    Sheet& sheet = *owned;
    // An empty part name marks a sheet the file does not have yet.
    if (!sheet.partName.isEmpty()) continue;
    added = true;
    // This comes before the sheet's XML is made, as its date cells refer to the index. An index
    // found for an earlier sheet is used again.
    if (dateStyle < 0 && needsDateStyle(sheet)) dateStyle = addDateStyle(package, layout);
    sheet.partName = freePart(package, layout);
    sheet.relationId = freeRelationId(layout.relations, taken);
    sheet.sheetId = nextSheetId++;
    package.write(sheet.partName, newSheetXml(sheet, dateStyle, serialShift(layout)));
    const QString relPrefix = prefixOf(relations, QStringLiteral("Relationship"));
    relations = insertBefore(relations, QStringLiteral("</%1Relationships>").arg(relPrefix),
                             QStringLiteral("<%1Relationship Id=\"%2\" Type=\"%3\" Target=\"%4\"/>")
                                 .arg(relPrefix, sheet.relationId, kWorksheetType, relativeTarget(layout.workbookPart, sheet.partName)));
    const QString typePrefix = prefixOf(types, QStringLiteral("Types"));
    types = insertBefore(types, QStringLiteral("</%1Types>").arg(typePrefix),
                         QStringLiteral("<%1Override PartName=\"/%2\" ContentType=\"%3\"/>").arg(typePrefix, sheet.partName, kWorksheetContent));
  }
  if (!added) return;
  package.write(layout.relationsPart, relations.toUtf8());
  package.write(QStringLiteral("[Content_Types].xml"), types.toUtf8());
}

// The calculation chain lists formula cells; after cells change it may name
// cells that hold no formula any more, which the spreadsheet reports as a
// damaged file. It is dropped (the spreadsheet rebuilds it) and the workbook
// asks for a full recalculation when opened.
QString dropCalculationChain(QString bookXml, XlsxPackage& package, const PackageLayout& layout) {
  for (const Relation& r : layout.relations) {
    if (r.type != QLatin1String("calcChain")) continue;
    package.remove(r.target);
    package.write(layout.relationsPart, text(package.read(layout.relationsPart)).remove(r.tag).toUtf8());
    // Read from the package again, so that overrides just added for new sheets are kept.
    QString types = text(package.read(QStringLiteral("[Content_Types].xml")));
    // The tag may carry a namespace prefix. Matching without ">" keeps the removal within one tag,
    // and escaping makes the dots in the part name literal.
    types.remove(QRegularExpression(QStringLiteral("<(\\w+:)?Override[^>]*PartName=\"/%1\"[^>]*/>").arg(QRegularExpression::escape(r.target))));
    package.write(QStringLiteral("[Content_Types].xml"), types.toUtf8());
  }
  const QString p = prefixOf(bookXml, QStringLiteral("sheets"));
  const qsizetype calc = findStartTag(bookXml, p + QStringLiteral("calcPr"), 0);
  if (calc >= 0) {
    const qsizetype end = tagEnd(bookXml, calc);
    // Only this attribute is set; the other calculation settings in the tag stay.
    return bookXml.replace(calc, end - calc, withAttribute(bookXml.mid(calc, end - calc), QStringLiteral("fullCalcOnLoad"), QStringLiteral("1")));
  }
  // calcPr follows the sheet list and the defined names.
  for (const QString& after : {QStringLiteral("definedNames"), QStringLiteral("externalReferences"), QStringLiteral("sheets")}) {
    // The names are tried from the last in the schema's order to the first, so calcPr lands behind
    // all of these that are present; elements out of order make the workbook invalid.
    const QString close = QStringLiteral("</%1%2>").arg(p, after);
    const qsizetype at = bookXml.indexOf(close);
    if (at >= 0) return bookXml.insert(at + close.size(), QStringLiteral("<%1calcPr fullCalcOnLoad=\"1\"/>").arg(p));
  }
  return bookXml;
}

// The sheet list in tab order with names and visibility; the active tab and
// the sheet-local names follow their sheets.
QString rewriteSheetList(QString xml, const Workbook& book, const PackageLayout& layout) {
  const QString p = prefixOf(xml, QStringLiteral("sheets"));
  const QString open = p + QStringLiteral("sheets");
  const QString close = QStringLiteral("</%1>").arg(open);
  const qsizetype start = findStartTag(xml, open, 0);
  const qsizetype end = xml.indexOf(close, start);
  if (start < 0 || end < 0) return xml;
  QList<std::pair<QString, QString>> entries;  // relation id, tag
  for (int i = 0; i < book.sheetCount(); ++i) {
    // The position in the book is the tab order; the relation id ties the sheet to its old entry.
    const Sheet& sheet = *book.sheet(i);
    // The relationships prefix is declared on the tag itself, as some writers
    // declare it only on each sheet and not on the workbook.
    const QString rel = layout.relationPrefix.chopped(1);
    QString tag = QStringLiteral("<%1sheet xmlns:%2=\"%3\" name=\"\" sheetId=\"%4\" %2:id=\"%5\"/>")
                      .arg(p, rel, kRelationshipsNamespace).arg(sheet.sheetId).arg(sheet.relationId);
    // A sheet already in the file keeps its own tag, with its sheetId and other attributes; the
    // tag built above serves new sheets.
    for (const SheetEntry& e : layout.sheets)
      if (e.relationId == sheet.relationId) tag = e.tag;
    tag = withAttribute(tag, QStringLiteral("name"), sheet.name());
    tag = sheet.hidden() ? withAttribute(tag, QStringLiteral("state"), QStringLiteral("hidden"))
                         : withoutAttribute(tag, QStringLiteral("state"));
    entries.append({sheet.relationId, tag});
  }
  // Tabs the program does not read (chart sheets) keep their place and tag.
  for (qsizetype i = 0; i < layout.sheets.size(); ++i) {
    const SheetEntry& e = layout.sheets[i];
    const bool known = std::any_of(entries.begin(), entries.end(), [&e](const auto& x) { return x.first == e.relationId; });
    // Going up through the old positions puts each such tab back at its old index: with A, chart,
    // B in the file and B, A in the book, the result is B, chart, A.
    if (!known) entries.insert(qMin(i, entries.size()), {e.relationId, e.tag});
  }
  // Maps relation ids to final tab positions, which count the tabs the program does not read; book
  // indexes do not count them.
  QHash<QString, int> newIndex;
  QString list = QStringLiteral("<%1>").arg(open);
  for (qsizetype i = 0; i < entries.size(); ++i) {
    newIndex.insert(entries[i].first, int(i));
    list += entries[i].second;
  }
  xml.replace(start, end + close.size() - start, list + close);

  int active = book.activeIndex();
  // A hidden sheet cannot be the active tab, so the first visible one takes over.
  if (!book.sheet(active) || book.sheet(active)->hidden())
    for (active = 0; active < book.sheetCount() && book.sheet(active)->hidden(); ++active) {}
  const qsizetype view = findStartTag(xml, p + QStringLiteral("workbookView"), 0);
  if (view >= 0) {
    const qsizetype viewEnd = tagEnd(xml, view);
    const int tab = book.sheet(active) ? newIndex.value(book.sheet(active)->relationId, active) : 0;
    QString tag = withAttribute(xml.mid(view, viewEnd - view), QStringLiteral("activeTab"), QString::number(tab));
    // firstSheet is a tab position in the old order, so it is dropped.
    xml.replace(view, viewEnd - view, withoutAttribute(tag, QStringLiteral("firstSheet")));
  }

  const QString nameTag = p + QStringLiteral("definedName");
  for (qsizetype at = findStartTag(xml, nameTag, 0); at >= 0; at = findStartTag(xml, nameTag, at + 1)) {
    const qsizetype tagStop = tagEnd(xml, at);
    QString tag = xml.mid(at, tagStop - at);
    const QString local = attribute(tag, QStringLiteral("localSheetId"));
    if (local.isEmpty()) continue;
    const int old = local.toInt();
    // localSheetId is a position in the old list. If B moves from second to first, a name local to
    // B goes from 1 to 0. A position beyond the old list stays.
    const int moved = old < layout.sheets.size() ? newIndex.value(layout.sheets[old].relationId, old) : old;
    xml.replace(at, tagStop - at, withAttribute(tag, QStringLiteral("localSheetId"), QString::number(moved)));
  }
  // Names that point into a renamed sheet follow the new name.
  for (const SheetEntry& e : layout.sheets) {
    const auto it = newIndex.constFind(e.relationId);
    const Sheet* renamed = nullptr;
    for (int i = 0; i < book.sheetCount(); ++i)
      if (book.sheet(i)->relationId == e.relationId) renamed = book.sheet(i);
    if (it == newIndex.constEnd() || !renamed || renamed->name() == e.name) continue;
    const QString now = renamed->name();
    const QString quoted = u'\'' + QString(now).replace(u'\'', QLatin1String("''")) + u'\'';
    xml.replace(u'\'' + QString(e.name).replace(u'\'', QLatin1String("''")) + QStringLiteral("'!"), quoted + u'!');
    // Unquoted references get the new name in quotes, which suits names with spaces: "=Old!$A$1"
    // becomes "='New name'!$A$1". The character required in front keeps "MyOld!" from matching.
    xml.replace(QRegularExpression(QStringLiteral("(?<=[>,(=])%1!").arg(QRegularExpression::escape(e.name))), quoted + u'!');
  }
  return xml;
}

}  // namespace

bool saveXlsxInPlace(Workbook& book, QString& error) {
  XlsxPackage package;
  PackageLayout layout;
  if (!package.open(book.path(), true, error) || !readLayout(package, layout, error)) return false;
  int dateStyle = -1;
  bool cellsChanged = false;
  for (auto& owned : book.sheetList()) {
    Sheet& sheet = *owned;
    // New sheets are left to addNewSheets, which writes them whole. This loop has to come first,
    // since afterwards they have part names too and would be patched here.
    if (sheet.partName.isEmpty() || !sheet.changes().any()) continue;
    cellsChanged = true;
    if (dateStyle < 0 && needsDateStyle(sheet)) dateStyle = addDateStyle(package, layout);
    package.write(sheet.partName,
                  patchSheetXml(package.read(sheet.partName), sheet, sheet.changes().cells, dateStyle, serialShift(layout)));
  }
  const bool listChanged = book.sheetListChanged();
  addNewSheets(book, package, layout, dateStyle);
  if (listChanged || cellsChanged) {
    QString xml = text(package.read(layout.workbookPart));
    if (listChanged) xml = rewriteSheetList(xml, book, layout);
    // Works on the text rewriteSheetList returned, so both edits go into the single write below.
    if (cellsChanged) xml = dropCalculationChain(xml, package, layout);
    package.write(layout.workbookPart, xml.toUtf8());
  }
  return package.commit(error);
}

}  // namespace zbt::workbook::detail
