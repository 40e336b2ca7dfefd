#pragma once
// A spreadsheet workbook the program opens, changes and saves, or builds new.
//
// Opening reads the whole file (.xlsx, .ods and .csv through orcus, legacy
// .xls through FreeXL). Saving an .xlsx changes the file in place and rewrites
// only the parts that changed: the sheets whose cells or rows changed, the
// workbook's sheet list, and the package lists a new sheet needs; everything
// else (other sheets, styles, shared texts, pictures) is kept byte for byte.
// Any other kind of file is saved whole as an .xlsx beside the original
// (same folder, same name, extension .xlsx): savedPath() tells the caller
// the name, and the caller tells the user.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/workbook/Sheet.h"

namespace zbt::workbook {

enum class FileKind { New, Xlsx, Xls, Ods, Csv };

// Where a new sheet goes: before the active sheet (where the spreadsheet puts
// a sheet added without a position), before the first, or after the last.
enum class SheetPosition { BeforeActive, First, Last };

class Workbook {
 public:
  // A new, empty workbook (no sheets yet); save it with saveAs().
  Workbook();
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // Reads a workbook file; nullptr when it cannot be read, with the reason in
  // error (in Spanish, for the user).
  static std::unique_ptr<Workbook> open(const QString& path, QString* error = nullptr);
  static FileKind kindOf(const QString& path);

  const QString& path() const { return path_; }
  // The workbook counts its serial dates from 1904-01-01 (a setting of the
  // file). Cells keep their dates and serials in the 1900 system whatever
  // the file counts from; saving in place writes the file's own serials.
  bool dates1904() const { return dates1904_; }
  void setDates1904(bool on) { dates1904_ = on; }
  FileKind kind() const { return kind_; }

  int sheetCount() const { return int(sheets_.size()); }
  // 0-based, in tab order.
  Sheet* sheet(int index);
  const Sheet* sheet(int index) const;
  // The first sheet whose name equals the given one without regard to case.
  Sheet* findSheet(const QString& name);
  int indexOf(const Sheet* sheet) const;
  QStringList sheetNames() const;
  int activeIndex() const { return active_; }

  // Adds a sheet named "HojaN" (the first free N) when no name is given.
  // nullptr when another sheet already has the name.
  Sheet* addSheet(SheetPosition where, const QString& name = {});
  bool renameSheet(Sheet* sheet, const QString& name);
  void setSheetHidden(Sheet* sheet, bool hidden);

  bool modified() const;
  // Saves the changes (see above); false when the file cannot be written,
  // with the reason in lastError(). Nothing is shown to the user.
  bool save();
  // Writes the whole workbook as a new .xlsx at path (styles of
  // Sheet::setBold() and the like included).
  bool saveAs(const QString& path);
  // Where the last save wrote.
  const QString& savedPath() const { return savedPath_; }
  const QString& lastError() const { return lastError_; }

  // Used by the readers and by saving.
  Sheet& appendLoaded(const QString& name);
  void setActiveIndex(int index) { active_ = index; }
  void setKind(FileKind kind) { kind_ = kind; }
  void setPath(const QString& path) { path_ = path; }
  bool sheetListChanged() const { return sheetListChanged_; }
  std::vector<std::unique_ptr<Sheet>>& sheetList() { return sheets_; }

 private:
  bool nameTaken(const QString& name, const Sheet* except) const;
  void markSaved();

  QString path_;
  QString savedPath_;
  QString lastError_;
  FileKind kind_ = FileKind::New;
  std::vector<std::unique_ptr<Sheet>> sheets_;
  int active_ = 0;
  bool sheetListChanged_ = false;
  bool dates1904_ = false;
};

}  // namespace zbt::workbook
