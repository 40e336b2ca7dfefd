/*
 * Finds its way through an .xlsx package by scanning its XML parts as text, and lays the result
 * onto a workbook whose sheets have already been read. The path runs from the root relations to
 * the workbook part, then to that part's own relations and its sheet elements, which are joined by
 * relation id. readPackageInfo walks the layout's sheets and the workbook's sheets side by side,
 * so both must be in the same order. Failures come back as false with a message in error.
 */
#include "platform/workbook/PackageLayout.h"

#include <QRegularExpression>
#include <algorithm>

#include "platform/workbook/Readers.h"
#include "platform/workbook/XmlText.h"

namespace zbt::workbook::detail {
namespace {

const QString kRelationsNamespace = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". Without a slash lastIndexOf returns -1, so
// the folder is empty and the result starts at "_rels/".
QString relationsPartOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(u'/');
  return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString text(const QByteArray& data) { return QString::fromUtf8(data); }

}  // namespace

QList<Relation> readRelations(const QString& xml, const QString& ownerPart) {
  QList<Relation> out;
  const QString name = prefixOf(xml, QStringLiteral("Relationship")) + QStringLiteral("Relationship");
  for (qsizetype at = findStartTag(xml, name, 0); at >= 0; at = findStartTag(xml, name, at + 1)) {
    const qsizetype end = tagEnd(xml, at);
    // An unfinished tag ends the scan; the relations found before it are still returned.
    if (end < 0) break;
    const QString tag = xml.mid(at, end - at);
    const QString target = attribute(tag, QStringLiteral("Target"));
    // An external target is not a part of the package, so it is kept as written instead of being
    // resolved against ownerPart.
    const bool external = attribute(tag, QStringLiteral("TargetMode")) == QLatin1String("External");
    // The type is a URI, and the text after its last slash, such as "worksheet", is what callers
    // compare with.
    out.append({attribute(tag, QStringLiteral("Id")), attribute(tag, QStringLiteral("Type")).section(u'/', -1),
                external ? target : resolvePart(ownerPart, target), tag});
  }
  return out;
}

// Expects a fresh layout, since sheets are appended to what it holds. It fails only when the
// workbook part yields no text; missing relations or sheets just leave their lists empty.
bool readLayout(const XlsxPackage& package, PackageLayout& layout, QString& error) {
  // The empty owner stands for the package root, so these targets are resolved from there.
  for (const Relation& r : readRelations(text(package.read(QStringLiteral("_rels/.rels"))), QString()))
    if (r.type == QLatin1String("officeDocument")) layout.workbookPart = r.target;
  if (layout.workbookPart.isEmpty()) layout.workbookPart = QStringLiteral("xl/workbook.xml");
  const QString book = text(package.read(layout.workbookPart));
  if (book.isEmpty()) {
    error = QStringLiteral("El libro no tiene la parte %1").arg(layout.workbookPart);
    return false;
  }
  layout.relationsPart = relationsPartOf(layout.workbookPart);
  layout.relations = readRelations(text(package.read(layout.relationsPart)), layout.workbookPart);
  // The file may bind any prefix to this namespace: xmlns:rel makes the prefix "rel:" and the
  // attribute read below "rel:id". The URI is escaped because its dots would otherwise match any
  // character.
  const auto ns = QRegularExpression(QStringLiteral("xmlns:([\\w.-]+)\\s*=\\s*[\"']%1[\"']")
                                         .arg(QRegularExpression::escape(kRelationsNamespace)))
                      .match(book);
  layout.relationPrefix = ns.hasMatch() ? ns.captured(1) + u':' : QStringLiteral("r:");
  const QString sheetTag = prefixOf(book, QStringLiteral("sheet")) + QStringLiteral("sheet");
  for (qsizetype at = findStartTag(book, sheetTag, 0); at >= 0; at = findStartTag(book, sheetTag, at + 1)) {
    const QString tag = book.mid(at, tagEnd(book, at) - at);
    SheetEntry entry{attribute(tag, QStringLiteral("name")), attribute(tag, layout.relationPrefix + QStringLiteral("id")),
                     QString(), attribute(tag, QStringLiteral("state")), attribute(tag, QStringLiteral("sheetId")).toInt(), tag};
    // Without a matching relation the part stays empty.
    for (const Relation& r : layout.relations)
      if (r.id == entry.relationId) entry.part = r.target;
    layout.sheets.append(entry);
  }
  const QString propertiesTag = prefixOf(book, QStringLiteral("workbookPr")) + QStringLiteral("workbookPr");
  const qsizetype properties = findStartTag(book, propertiesTag, 0);
  if (properties >= 0) {
    const QString flag = attribute(book.mid(properties, tagEnd(book, properties) - properties), QStringLiteral("date1904"));
    layout.dates1904 = flag == QLatin1String("1") || flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  }
  const QString viewTag = prefixOf(book, QStringLiteral("workbookView")) + QStringLiteral("workbookView");
  const qsizetype view = findStartTag(book, viewTag, 0);
  // A missing activeTab converts to 0, the first tab.
  if (view >= 0) layout.activeTab = attribute(book.mid(view, tagEnd(book, view) - view), QStringLiteral("activeTab")).toInt();
  return true;
}

// Run it after the sheets have been read. The book is changed along the way, so after a false
// return it may be partly updated.
bool readPackageInfo(Workbook& book, const QString& path, QString& error) {
  XlsxPackage package;
  PackageLayout layout;
  if (!package.open(path, false, error) || !readLayout(package, layout, error)) return false;
  // Only worksheets are the workbook's sheets; a chart sheet orcus listed is
  // dropped, and kept in the file as it is.
  int index = 0;
  for (const SheetEntry& entry : layout.sheets) {
    Sheet* sheet = book.sheet(index);
    // The index stays put here, so the same sheet is tried against the next entry. With tabs Data,
    // Chart1, Sums and a book of Data and Sums, Chart1 is passed over and Sums then matches at
    // index 1.
    if (!sheet || sheet->name() != entry.name) continue;
    const auto relation = std::find_if(layout.relations.begin(), layout.relations.end(),
                                       [&entry](const Relation& r) { return r.id == entry.relationId; });
    if (relation != layout.relations.end() && relation->type != QLatin1String("worksheet")) {
      // Erasing moves the next sheet into this index, which is why it is not advanced.
      book.sheetList().erase(book.sheetList().begin() + index);
      continue;
    }
    sheet->partName = entry.part;
    sheet->relationId = entry.relationId;
    sheet->sheetId = entry.sheetId;
    // Both "hidden" and "veryHidden" count as hidden; an absent state means visible.
    book.setSheetHidden(sheet, !entry.state.isEmpty() && entry.state != QLatin1String("visible"));
    ++index;
  }
  const auto worksheets = std::count_if(layout.sheets.begin(), layout.sheets.end(), [&layout](const SheetEntry& entry) {
    return std::any_of(layout.relations.begin(), layout.relations.end(), [&entry](const Relation& r) {
      return r.id == entry.relationId && r.type == QLatin1String("worksheet");
    });
  });
  // The first test catches sheets in the book that matched no entry, the second worksheets in the
  // package that the book lacks. It is "less than" because a sheet without a relation is counted
  // in index but not in worksheets.
  if (index != book.sheetCount() || index < worksheets) {
    error = QStringLiteral("La lista de hojas del libro %1 no concuerda con su contenido").arg(path);
    return false;
  }
  // The active tab counts every tab; the program's index counts worksheets.
  const QString activeId = layout.sheets.value(layout.activeTab).relationId;
  // The first sheet remains active when the active tab is a dropped chart sheet or lies out of
  // range. The match goes by relation id because positions shift: with Chart1 dropped from Data,
  // Chart1, Sums, tab 2 is sheet 1.
  book.setActiveIndex(0);
  for (int i = 0; i < book.sheetCount(); ++i)
    if (book.sheet(i)->relationId == activeId) book.setActiveIndex(i);
  return true;
}

}  // namespace zbt::workbook::detail
