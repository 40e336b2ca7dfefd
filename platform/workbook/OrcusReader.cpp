/*
 * Reads an xlsx, ods or csv file by letting orcus parse it and call back into collectors that fill
 * the Workbook. Factory hands out the collectors; a SheetImport writes cells straight into its
 * Sheet but keeps format numbers aside, and a formula gathers in FormulaImport until commit.
 * settle then gives the cells their formats and turns numbers with a date format into dates, so it
 * must run after read_file. orcus counts rows and columns from 0 and the sheets from 1, so
 * positions gain 1 on the way in.
 */
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QHash>
#include <orcus/exception.hpp>
#include <orcus/orcus_csv.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <stdexcept>

#include "platform/workbook/CellAddress.h"
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/OrcusStyles.h"
#include "platform/workbook/Readers.h"
#include "platform/workbook/XmlBytes.h"

// orcus parses the files; these classes only collect what it finds into the
// program's own sheets: texts, numbers, booleans, dates, formulas with the
// results the file stored, and the number format of every cell.
namespace zbt::workbook::detail {
namespace {

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;
using namespace orcus::spreadsheet;

QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

class Strings final : public iface::import_shared_strings {
 public:
  std::vector<QString> list;

  // Duplicates are kept, because cells name a string by its position in this list.
  size_t append(std::string_view s) override {
    list.push_back(text(s));
    return list.size() - 1;
  }
  size_t add(std::string_view s) override {
    const QString t = text(s);
    const auto found = index_.constFind(t);
    if (found != index_.constEnd()) return *found;
    // list.size() is the index that append is about to return, so the lookup and the list agree.
    index_.insert(t, list.size());
    return append(s);
  }
  void set_segment_font(size_t) override {}
  void set_segment_bold(bool) override {}
  void set_segment_italic(bool) override {}
  void set_segment_font_name(std::string_view) override {}
  void set_segment_font_size(double) override {}
  void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void append_segment(std::string_view s) override { segments_ += text(s); }
  // A text made of several formatted pieces becomes one plain string; clearing the buffer keeps it
  // out of the next one.
  size_t commit_segments() override {
    list.push_back(segments_);
    segments_.clear();
    return list.size() - 1;
  }

 private:
  QHash<QString, size_t> index_;
  QString segments_;
};


class Settings final : public iface::import_global_settings {
 public:
  double serialOffset = 0;  // added to serials of workbooks counting from 1904
  void set_origin_date(int year, int, int) override { serialOffset = year == 1904 ? kDays1904 : 0; }
  void set_default_formula_grammar(ss::formula_grammar_t g) override { grammar_ = g; }
  ss::formula_grammar_t get_default_formula_grammar() const override { return grammar_; }
  void set_character_set(orcus::character_set_t) override {}

 private:
  ss::formula_grammar_t grammar_ = ss::formula_grammar_t::xlsx;
};

// Cell references of the file ("C5", "A1:B2"), which the xlsx reader asks
// us to resolve.
class References final : public iface::import_reference_resolver {
 public:
  ss::src_address_t resolve_address(std::string_view address) override {
    // Asked once for every cell the file holds: a plain "AB12" is read in place.
    const QByteArrayView bytes(address.data(), qsizetype(address.size()));
    const int column = columnIn(bytes), row = rowIn(bytes);
    if (column > 0 && row > 0) return {0, row - 1, column - 1};
    const auto a = parseAddress(text(address));
    // Throwing keeps a malformed reference from landing on a real cell.
    if (!a) throw orcus::invalid_arg_error("bad cell address");
    return {0, a->row - 1, a->column - 1};
  }
  ss::src_range_t resolve_range(std::string_view range) override {
    const QString r = text(range);
    const qsizetype colon = r.indexOf(u':');
    // "Sheet1!A1:B2" loses its sheet name and gives (0, 0) to (1, 1); a lone cell serves as both
    // ends.
    const QString sheetless = r.section(u'!', -1);
    const auto first = resolve_address(sheetless.section(u':', 0, 0).toStdString());
    return {first, colon < 0 ? first : resolve_address(sheetless.section(u':', 1, 1).toStdString())};
  }
};

class SheetImport;

class FormulaImport final : public iface::import_formula {
 public:
  explicit FormulaImport(SheetImport& sheet) : sheet_(sheet) {}
  // Starting from a blank cell keeps the previous formula's text and result out of this one, so
  // the position must be set before them.
  void set_position(ss::row_t row, ss::col_t col) override { cell_ = Cell{}; row_ = row; col_ = col; }
  void set_formula(ss::formula_grammar_t grammar, std::string_view formula) override {
    // Only formulas in the xlsx grammar are kept as text: an OpenDocument
    // formula written into an .xlsx would damage it; its result is kept.
    if (grammar != ss::formula_grammar_t::xlsx) return;
    cell_.formula = text(formula);
    if (cell_.formula.startsWith(u'=')) cell_.formula.remove(0, 1);
  }
  void set_shared_formula_index(size_t) override {}
  void set_result_string(std::string_view value) override { cell_.type = CellType::Text; cell_.value = text(value); }
  void set_result_value(double value) override { cell_.type = CellType::Number; cell_.value = value; }
  void set_result_bool(bool value) override { cell_.type = CellType::Boolean; cell_.value = value; }
  void set_result_empty() override { cell_.type = CellType::Text; cell_.value = QString(); }
  void commit() override;

 private:
  SheetImport& sheet_;
  Cell cell_;
  ss::row_t row_ = 0;
  ss::col_t col_ = 0;
};

// Rows and columns count from 1, with both ends included.
struct FormatRange {
  int r1, c1, r2, c2;
  size_t xf;
};

class SheetImport final : public iface::import_sheet {
 public:
  SheetImport(Sheet& sheet, const Strings& strings, bool csv) : sheet(sheet), strings_(strings), csv_(csv), formula_(*this) {}

  Sheet& sheet;
  QHash<quint64, size_t> formats;
  std::vector<FormatRange> formatRanges;

  iface::import_formula* get_formula() override { return &formula_; }

  void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
    const QString t = text(s);
    Cell c;
    bool number = false;
    const double v = csv_ ? t.toDouble(&number) : 0;
    if (number && !t.contains(QLatin1String("inf"), Qt::CaseInsensitive) && !t.contains(QLatin1String("nan"), Qt::CaseInsensitive)) {
      c.type = CellType::Number;
      c.value = v;
    } else {
      c.type = CellType::Text;
      c.value = t;
    }
    put(row, col, std::move(c));
  }
  void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override {
    Cell c;
    c.type = CellType::Text;
    // The text is looked up at once, so the string must already be in the list; an index beyond it
    // gives an empty text.
    c.value = index < strings_.list.size() ? strings_.list[index] : QString();
    put(row, col, std::move(c));
  }
  void set_value(ss::row_t row, ss::col_t col, double value) override {
    Cell c;
    c.type = CellType::Number;
    c.value = value;
    put(row, col, std::move(c));
  }
  void set_bool(ss::row_t row, ss::col_t col, bool value) override {
    Cell c;
    c.type = CellType::Boolean;
    c.value = value;
    put(row, col, std::move(c));
  }
  void set_date_time(ss::row_t row, ss::col_t col, int y, int mo, int d, int h, int mi, double s) override {
    // Adding 0.5 before the cut rounds to the nearest millisecond: 1.9996 seconds gives 2000.
    const QDateTime when(QDate(y, mo, d), QTime(h, mi).addMSecs(qint64(s * 1000 + 0.5)), Qt::UTC);
    Cell c;
    c.type = CellType::Date;
    c.value = when;
    c.serial = serialFromDate(when);
    // A provisional code, with the time only when there is one; settle replaces it when the cell
    // has a style.
    c.numberFormat = h || mi || s ? builtinFormatCode(22) : builtinFormatCode(14);
    put(row, col, std::move(c));
  }
  void set_format(ss::row_t row, ss::col_t col, size_t xf) override { formats.insert(key(row + 1, col + 1), xf); }
  void set_format(ss::row_t r1, ss::col_t c1, ss::row_t r2, ss::col_t c2, size_t xf) override {
    formatRanges.push_back({r1 + 1, c1 + 1, r2 + 1, c2 + 1, xf});
  }
  void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t size) override {
    const Cell source = sheet.cell(row + 1, col + 1);
    // The source is row + 1, so the copies start at row + 2: for row 0 and size 3, rows 2 to 4 are
    // filled.
    for (ss::row_t i = 1; i <= size; ++i) sheet.load(row + 1 + i, col + 1, source);
  }
  // The xlsx limits on rows and columns, reported for every kind of file.
  ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

  void put(ss::row_t row, ss::col_t col, Cell cell) { sheet.load(row + 1, col + 1, std::move(cell)); }
  // The row takes the upper 32 bits and the column the lower, so no two cells share a key.
  static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

 private:
  const Strings& strings_;
  bool csv_;
  // Refers back to the SheetImport that holds it, so a SheetImport must not move; Factory's
  // unique_ptr keeps its address fixed while the vector grows.
  FormulaImport formula_;
};

void FormulaImport::commit() {
  cell_.isFormula = true;
  // A formula without a stored result still has to be a cell, so it becomes an empty text.
  if (cell_.type == CellType::Empty) { cell_.type = CellType::Text; cell_.value = QString(); }
  Cell* existing = sheet_.sheet.find(row_ + 1, col_ + 1);
  // When no formula text was kept, as for grammars other than xlsx, text already in the cell
  // survives the overwrite.
  if (existing && cell_.formula.isEmpty()) cell_.formula = existing->formula;
  sheet_.put(row_, col_, cell_);
}

class Factory final : public iface::import_factory {
 public:
  Factory(Workbook& book, bool csv) : book_(book), csv_(csv) {}

  iface::import_global_settings* get_global_settings() override { return &settings_; }
  iface::import_shared_strings* get_shared_strings() override { return &strings_; }
  iface::import_styles* get_styles() override { return &styles_; }
  iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override { return &references_; }
  iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override {
    // The index orcus passes is not used: the order of these calls decides the position that
    // get_sheet answers to. The Sheet is held by reference, so the book must not move it while
    // reading goes on.
    sheets_.push_back(std::make_unique<SheetImport>(book_.appendLoaded(text(name)), strings_, csv_));
    return sheets_.back().get();
  }
  iface::import_sheet* get_sheet(std::string_view name) override {
    for (auto& s : sheets_)
      if (s->sheet.name() == text(name)) return s.get();
    return nullptr;
  }
  iface::import_sheet* get_sheet(ss::sheet_t index) override {
    return index >= 0 && size_t(index) < sheets_.size() ? sheets_[size_t(index)].get() : nullptr;
  }
  void finalize() override {}

  // Gives every cell its number format; numbers shown as dates become dates.
  void settle() {
    for (auto& s : sheets_) settle(*s);
  }

 private:
  void settle(SheetImport& import) {
    Sheet& sheet = import.sheet;
    sheet.eachLoadedCell([&](int row, int column, Cell& cell) {
      // A format set on the cell itself wins over the ranges. Among ranges that cover the cell the
      // last one added wins, as the loop doesn't stop at a match.
      auto xf = import.formats.constFind(SheetImport::key(row, column));
      if (xf != import.formats.constEnd()) cell.styleIndex = int(*xf);
      else
        for (const FormatRange& r : import.formatRanges)
          if (row >= r.r1 && row <= r.r2 && column >= r.c1 && column <= r.c2) cell.styleIndex = int(r.xf);
      bool isDate = false;
      if (cell.styleIndex >= 0) {
        const Styles::Look& look = styles_.look(size_t(cell.styleIndex));
        cell.numberFormat = look.code;
        isDate = look.date;
      } else if (cell.numberFormat.isEmpty()) {
        cell.numberFormat = QStringLiteral("General");
      }
      // Formula results pass through here as well, so a stored number under a date format becomes
      // a date.
      if (cell.type == CellType::Number && isDate) {
        cell.type = CellType::Date;
        // The serial must be read before value is overwritten. The 1904 offset is added once even
        // when both the book and the settings report it: a stored 0 becomes 1462, which is 1
        // January 1904.
        cell.serial = cell.value.toDouble() + (book_.dates1904() ? kDays1904 : settings_.serialOffset);
        cell.value = dateFromSerial(cell.serial);
      }
    });
  }

  Workbook& book_;
  bool csv_;
  Strings strings_;
  Styles styles_;
  Settings settings_;
  References references_;
  std::vector<std::unique_ptr<SheetImport>> sheets_;
};

}  // namespace

bool readWithOrcus(Workbook& book, const QString& path, FileKind kind, QString& error) {
  Factory factory(book, kind == FileKind::Csv);
  try {
    // encodeName puts the path into the encoding that the platform's file calls expect.
    const std::string file = QFile::encodeName(path).toStdString();
    if (kind == FileKind::Xlsx) orcus::orcus_xlsx(&factory).read_file(file);
    else if (kind == FileKind::Ods) orcus::orcus_ods(&factory).read_file(file);
    else orcus::orcus_csv(&factory).read_file(file);
  } catch (const std::exception& e) {
    // Sheets appended before the failure stay in the book without settled formats, so after false
    // its content is incomplete.
    error = QStringLiteral("No fue posible leer el libro %1: %2").arg(path, QString::fromUtf8(e.what()));
    return false;
  }
  factory.settle();
  // If parsing left no sheet, one is added under the file name less its last extension: "a.b.csv"
  // gives "a.b".
  if (kind == FileKind::Csv && book.sheetCount() == 0) book.appendLoaded(QFileInfo(path).completeBaseName());
  return true;
}

}  // namespace zbt::workbook::detail
