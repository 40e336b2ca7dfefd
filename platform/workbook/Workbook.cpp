/*
 * Opens a workbook by the kind its content shows, keeps its sheets in tab order and saves it
 * according to that kind. open() hands the file to the reader for its kind and then calls
 * markSaved(), so a freshly read book does not count as modified. Edits to the sheet list set
 * sheetListChanged_, while each Sheet tracks its own changes. save() and saveAs() clear both only
 * after the write succeeded, so a failed save keeps the changes pending.
 */
#include "platform/workbook/Workbook.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <zip.h>

#include <future>

#include "platform/workbook/Readers.h"

namespace zbt::workbook {
namespace {

// A file that does not open as a zip counts as not having the entry.
bool zipHas(const QString& path, const char* entry) {
  int err = 0;
  zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
  if (!zip) return false;
  const bool found = zip_name_locate(zip, entry, ZIP_FL_NOCASE) >= 0;
  zip_discard(zip);
  return found;
}

// The length is in UTF-16 units, so a character outside the basic plane uses two of the 31.
bool validSheetName(const QString& name) {
  static const QString forbidden = QStringLiteral("[]:*?/\\");
  if (name.trimmed().isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\'')) return false;
  for (QChar ch : name)
    if (forbidden.contains(ch)) return false;
  return true;
}

// An .xlsx keeps characters XML cannot carry (a carriage return among them)
// as "_xHHHH_" in its texts; the spreadsheet reads them back as the
// characters, and so do we ("_x005F_" is the escaped underscore itself).
void unescapeTexts(Workbook& book) {
  static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
  for (int i = 0; i < book.sheetCount(); ++i) {
    Sheet& sheet = *book.sheet(i);
    for (const auto& [row, cells] : sheet.rows())
      for (const auto& [column, cell] : cells) {
        if (cell.type != CellType::Text || !cell.value.toString().contains(QLatin1String("_x"))) continue;
        const QString text = cell.value.toString();
        QString out;
        qsizetype at = 0;
        // One pass over the original text, so the result of an escape is not read again.
        // "a_x000D_b" becomes a, a carriage return and b, while "_x005F_x000D_" becomes the
        // literal "_x000D_", because the first match uses up the underscore the second would need.
        for (auto m = escaped.globalMatch(text); m.hasNext();) {
          const auto found = m.next();
          out += QStringView(text).mid(at, found.capturedStart() - at);
          out += QChar(char16_t(found.captured(1).toUShort(nullptr, 16)));
          at = found.capturedEnd();
        }
        out += QStringView(text).mid(at);
        sheet.find(row, column)->value = out;
      }
  }
}

// The order matters. Orcus loads first, since an error cell read afterwards takes over the formula
// and format already in the sheet. Unescaping comes last so that it also covers the inline texts
// added by readSkippedCells().
bool readXlsx(Workbook& book, const QString& path, QString& why) {
  QTemporaryDir scratch;
  QString readable = path;
  const detail::PackageNeeds needs = detail::inspectPackage(path);
  book.setDates1904(needs.dates1904);
  // Only orcus gets the mended copy; the other steps read the original file. The copy lives in
  // scratch, which is removed on return.
  if (needs.relativeTargets) {
    readable = scratch.filePath(QStringLiteral("libro.xlsx"));
    if (!detail::copyWithRelativeTargets(path, readable, why)) return false;
  }
  // The cells orcus leaves out are looked for beside it: both inflate the
  // same sheet parts.
  auto skipped = std::async(std::launch::async, [path] { return detail::findSkippedCells(path); });
  const bool read = detail::readWithOrcus(book, readable, FileKind::Xlsx, why) && detail::readPackageInfo(book, path, why);
  // The task has its own copy of the path and does not touch the book, so it can run beside orcus.
  // Its cells are merged only here, back on this thread and after the read succeeded.
  const detail::SkippedCells found = skipped.get();
  if (!read || !detail::readSkippedCells(book, found, why)) return false;
  unescapeTexts(book);
  return true;
}

}  // namespace

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

// Goes by the content, not the extension. Both .xlsx and .ods are zips, told apart by their
// entries, and a zip with neither entry counts as Xlsx. A file that cannot be read leaves head
// empty and so falls through to Csv.
FileKind Workbook::kindOf(const QString& path) {
  QFile file(path);
  QByteArray head;
  if (file.open(QIODevice::ReadOnly)) head = file.read(8);
  if (head.startsWith("PK")) return zipHas(path, "content.xml") && !zipHas(path, "xl/workbook.xml") ? FileKind::Ods : FileKind::Xlsx;
  if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))) return FileKind::Xls;
  return FileKind::Csv;
}

std::unique_ptr<Workbook> Workbook::open(const QString& path, QString* error) {
  QString why;
  auto book = std::make_unique<Workbook>();
  book->path_ = path;
  bool ok = false;
  if (!QFileInfo(path).isFile()) {
    why = QStringLiteral("No se encontró el archivo %1").arg(path);
  } else {
    book->kind_ = kindOf(path);
    switch (book->kind_) {
      case FileKind::Xls: ok = detail::readXls(*book, path, why); break;
      case FileKind::Xlsx: ok = readXlsx(*book, path, why); break;
      case FileKind::Ods:
        ok = detail::readWithOrcus(*book, path, book->kind_, why) && detail::readOdsErrors(*book, path, why);
        break;
      default: ok = detail::readWithOrcus(*book, path, book->kind_, why); break;
    }
  }
  if (ok) {
    book->markSaved();
    return book;
  }
  if (error) *error = why;
  return nullptr;
}

Sheet* Workbook::sheet(int index) {
  return index >= 0 && index < sheetCount() ? sheets_[size_t(index)].get() : nullptr;
}

const Sheet* Workbook::sheet(int index) const {
  return index >= 0 && index < sheetCount() ? sheets_[size_t(index)].get() : nullptr;
}

Sheet* Workbook::findSheet(const QString& name) {
  for (auto& s : sheets_)
    if (s->name().compare(name, Qt::CaseInsensitive) == 0) return s.get();
  return nullptr;
}

int Workbook::indexOf(const Sheet* sheet) const {
  for (size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i].get() == sheet) return int(i);
  return -1;
}

QStringList Workbook::sheetNames() const {
  QStringList names;
  for (const auto& s : sheets_) names << s->name();
  return names;
}

bool Workbook::nameTaken(const QString& name, const Sheet* except) const {
  for (const auto& s : sheets_)
    if (s.get() != except && s->name().compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Unlike addSheet(), this checks no name and leaves the active index and sheetListChanged_ alone.
// The reference stays good when the vector grows, because each sheet sits behind its own
// unique_ptr.
Sheet& Workbook::appendLoaded(const QString& name) {
  sheets_.push_back(std::make_unique<Sheet>(name));
  return *sheets_.back();
}

Sheet* Workbook::addSheet(SheetPosition where, const QString& name) {
  QString chosen = name;
  // Counting starts after the number of sheets: with two sheets, one of them "Hoja3", the new one
  // is "Hoja4". Lower numbers that happen to be free are not tried.
  for (int n = sheetCount() + 1; chosen.isEmpty(); ++n)
    if (!nameTaken(QStringLiteral("Hoja%1").arg(n), nullptr)) chosen = QStringLiteral("Hoja%1").arg(n);
  if (!validSheetName(chosen) || nameTaken(chosen, nullptr)) return nullptr;
  // The sheet takes the index of the active one, which moves right. A negative active index counts
  // as 0, and the bound below keeps one past the end within the list, so the insert position is
  // valid.
  int at = where == SheetPosition::First ? 0 : where == SheetPosition::Last ? sheetCount() : qMax(0, active_);
  at = qBound(0, at, sheetCount());
  auto created = std::make_unique<Sheet>(chosen);
  Sheet* result = created.get();
  sheets_.insert(sheets_.begin() + at, std::move(created));
  // The spreadsheet makes the sheet it adds the active one.
  active_ = at;
  sheetListChanged_ = true;
  return result;
}

// The sheet itself is left out of the name check, so "datos" can become "Datos". Giving it the
// name it already has succeeds without marking the book as modified.
bool Workbook::renameSheet(Sheet* sheet, const QString& name) {
  if (!sheet || !validSheetName(name) || nameTaken(name, sheet)) return false;
  if (sheet->name() == name) return true;
  sheet->rename(name);
  sheetListChanged_ = true;
  return true;
}

void Workbook::setSheetHidden(Sheet* sheet, bool hidden) {
  if (!sheet || sheet->hidden() == hidden) return;
  sheet->setHidden(hidden);
  sheetListChanged_ = true;
}

bool Workbook::modified() const {
  if (sheetListChanged_) return true;
  for (const auto& s : sheets_)
    if (s->changes().any()) return true;
  return false;
}

void Workbook::markSaved() {
  for (auto& s : sheets_) s->forgetChanges();
  sheetListChanged_ = false;
}

bool Workbook::save() {
  lastError_.clear();
  bool ok = false;
  QString target = path_;
  if (kind_ == FileKind::Xlsx) {
    ok = detail::saveXlsxInPlace(*this, lastError_);
  } else if (kind_ == FileKind::New) {
    if (path_.isEmpty()) lastError_ = QStringLiteral("El libro no tiene nombre de archivo");
    else ok = detail::writeWhole(*this, path_, lastError_);
  } else {
    // Only the last extension is replaced: "ventas.2023.xls" is saved as "ventas.2023.xlsx". path_
    // and kind_ stay as they were, so the next save() writes to that same file again.
    const QFileInfo info(path_);
    target = info.dir().filePath(info.completeBaseName() + QStringLiteral(".xlsx"));
    ok = detail::writeWhole(*this, target, lastError_);
  }
  if (!ok) return false;
  savedPath_ = target;
  markSaved();
  return true;
}

bool Workbook::saveAs(const QString& path) {
  lastError_.clear();
  if (!detail::writeWhole(*this, path, lastError_)) return false;
  savedPath_ = path;
  // A new book takes the path as its own, so a later save() writes there. An opened book keeps the
  // path it was read from.
  if (kind_ == FileKind::New) path_ = path;
  markSaved();
  return true;
}

}  // namespace zbt::workbook
