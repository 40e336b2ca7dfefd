/*
 * Gathers number format codes and cell formats from orcus's callbacks, then answers which code a
 * cell format shows its value with and whether that code is a date. The setters used here hold
 * their argument in a private field until the matching commit stores it, resets the pending state
 * and returns the id or index. A lookup goes from cell format index to number format id to code,
 * and the result is cached. Both tables must therefore be filled for a format before look is first
 * called with it.
 */
#pragma once
// The styles orcus reports while it reads a workbook. Only number formats
// matter to the program (they decide dates and the displayed text); every
// other style call is accepted and dropped. Internal to the workbook layer.
#include <QHash>
#include <QString>
#include <orcus/spreadsheet/import_interface.hpp>
#include <string_view>
#include <vector>

#include "platform/workbook/NumberFormat.h"

namespace zbt::workbook::detail {

using namespace orcus::spreadsheet;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
class Styles final : public orcus::spreadsheet::iface::import_styles {
 public:
  // Holds the codes that were committed; an id missing here falls back to builtinFormatCode in
  // look.
  QHash<size_t, QString> codes;       // number format id -> code
  // The position in this vector is the index commit_cell_xf returned, so entries must not be
  // reordered or removed.
  std::vector<size_t> cellFormats;    // cell format (xf) -> number format id

  // The number format of a cell format, worked out once per format.
  struct Look {
    QString code;
    bool date = false;
  };
  // With cellFormats {0, 14}, look(1) finds id 14 and, if codes has no 14, uses
  // builtinFormatCode(14). The reference points into looks_, and inserting another format may
  // rehash it, so copy what you need before the next look.
  const Look& look(size_t xf) {
    auto known = looks_.constFind(xf);
    if (known != looks_.constEnd()) return *known;
    Look l;
    const bool listed = xf < cellFormats.size();
    // An index past the end is treated as number format 0 instead of failing.
    const size_t id = listed ? cellFormats[xf] : 0;
    // A code committed for an id wins over the built-in one with the same id.
    l.code = codes.contains(id) ? codes.value(id) : builtinFormatCode(int(id));
    l.date = isDateFormat(l.code);
    // The answer stays as it is from here on, even if codes or cellFormats change later.
    return *looks_.insert(xf, l);
  }

  void set_number_format_identifier(size_t id) override { id_ = id; hasId_ = true; }
  void set_number_format_code(std::string_view s) override { code_ = QString::fromUtf8(s.data(), qsizetype(s.size())); }
  size_t commit_number_format() override {
    // Without an identifier the id comes from the table size before the insert: with 3 codes
    // stored it is 1003.
    const size_t id = hasId_ ? id_ : 1000 + size_t(codes.size());
    codes.insert(id, code_);
    // Clearing the flag keeps the next format from reusing this id when it brings none of its own.
    hasId_ = false;
    code_.clear();
    return id;
  }
  void set_xf_number_format(size_t index) override { xfFormat_ = index; }
  size_t commit_cell_xf() override {
    cellFormats.push_back(xfFormat_);
    // Back to 0, so a following cell format that sets no number format gets format 0 and not this
    // one's.
    xfFormat_ = 0;
    // Indexes start at 0: the first commit returns 0, the second 1.
    return cellFormats.size() - 1;
  }
  void set_font_count(size_t n) override {}
  void set_font_bold(bool b) override {}
  void set_font_italic(bool b) override {}
  void set_font_name(std::string_view s) override {}
  void set_font_size(double point) override {}
  void set_font_underline(underline_t e) override {}
  void set_font_underline_width(underline_width_t e) override {}
  void set_font_underline_mode(underline_mode_t e) override {}
  void set_font_underline_type(underline_type_t e) override {}
  void set_font_underline_color(color_elem_t alpha, color_elem_t red, color_elem_t green, color_elem_t blue) override {}
  void set_font_color(color_elem_t alpha, color_elem_t red, color_elem_t green, color_elem_t blue) override {}
  void set_strikethrough_style(strikethrough_style_t s) override {}
  void set_strikethrough_type(strikethrough_type_t s) override {}
  void set_strikethrough_width(strikethrough_width_t s) override {}
  void set_strikethrough_text(strikethrough_text_t s) override {}
  // Nothing is stored for fonts, so each one gets index 0, and set_xf_font drops that index again.
  size_t commit_font() override { return 0; }
  void set_fill_count(size_t n) override {}
  void set_fill_pattern_type(fill_pattern_t fp) override {}
  void set_fill_fg_color(color_elem_t alpha, color_elem_t red, color_elem_t green, color_elem_t blue) override {}
  void set_fill_bg_color(color_elem_t alpha, color_elem_t red, color_elem_t green, color_elem_t blue) override {}
  size_t commit_fill() override { return 0; }
  void set_border_count(size_t n) override {}
  void set_border_style(border_direction_t dir, border_style_t style) override {}
  void set_border_color( border_direction_t dir, color_elem_t alpha, color_elem_t red, color_elem_t green, color_elem_t blue) override {}
  void set_border_width(border_direction_t dir, double width, orcus::length_unit_t unit) override {}
  size_t commit_border() override { return 0; }
  void set_cell_hidden(bool b) override {}
  void set_cell_locked(bool b) override {}
  void set_cell_print_content(bool b) override {}
  void set_cell_formula_hidden(bool b) override {}
  size_t commit_cell_protection() override { return 0; }
  void set_number_format_count(size_t n) override {}
  void set_cell_xf_count(size_t n) override {}
  void set_cell_style_xf_count(size_t n) override {}
  void set_dxf_count(size_t n) override {}
  void set_xf_font(size_t index) override {}
  void set_xf_fill(size_t index) override {}
  void set_xf_border(size_t index) override {}
  void set_xf_protection(size_t index) override {}
  void set_xf_style_xf(size_t index) override {}
  void set_xf_apply_alignment(bool b) override {}
  void set_xf_horizontal_alignment(hor_alignment_t align) override {}
  void set_xf_vertical_alignment(ver_alignment_t align) override {}
  size_t commit_cell_style_xf() override { return 0; }
  size_t commit_dxf() override { return 0; }
  void set_cell_style_count(size_t n) override {}
  void set_cell_style_name(std::string_view s) override {}
  void set_cell_style_xf(size_t index) override {}
  void set_cell_style_builtin(size_t index) override {}
  void set_cell_style_parent_name(std::string_view s) override {}
  size_t commit_cell_style() override { return 0; }

 private:
  QHash<size_t, Look> looks_;
  size_t id_ = 0;
  // A flag of its own is needed because 0 is itself a usable id.
  bool hasId_ = false;
  QString code_;
  size_t xfFormat_ = 0;
};
#pragma GCC diagnostic pop

}  // namespace zbt::workbook::detail
