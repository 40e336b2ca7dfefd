#include "platform/workbook/XlsxWriter.h"

#include <QFile>

namespace zbt::workbook::detail {

XlsxWriter::XlsxWriter(const QString& path, bool constantMemory) : path_(path) {
  lxw_workbook_options options{};
  options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
  options.use_zip64 = LXW_TRUE;
  book_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
}

XlsxWriter::~XlsxWriter() {
  // A writer left without close() still frees what the library holds; the
  // half-written file is removed.
  if (book_) {
    workbook_close(book_);
    QFile::remove(path_);
  }
}

lxw_worksheet* XlsxWriter::addSheet(const QString& name) {
  return book_ ? workbook_add_worksheet(book_, name.toUtf8().constData()) : nullptr;
}

lxw_format* XlsxWriter::format(const CellStyle& style) {
  if (style == CellStyle{} || !book_) return nullptr;
  const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(style.bold).arg(style.fontSize).arg(style.wrap).arg(style.borders).arg(style.numberFormat);
  if (lxw_format* known = formats_.value(key)) return known;
  lxw_format* f = workbook_add_format(book_);
  if (style.bold) format_set_bold(f);
  if (style.fontSize > 0) format_set_font_size(f, style.fontSize);
  if (style.wrap) format_set_text_wrap(f);
  if (style.borders & BorderTop) format_set_top(f, LXW_BORDER_THIN);
  if (style.borders & BorderBottom) format_set_bottom(f, LXW_BORDER_THIN);
  if (style.borders & BorderLeft) format_set_left(f, LXW_BORDER_THIN);
  if (style.borders & BorderRight) format_set_right(f, LXW_BORDER_THIN);
  if (!style.numberFormat.isEmpty() && style.numberFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0)
    format_set_num_format(f, style.numberFormat.toUtf8().constData());
  formats_.insert(key, f);
  return f;
}

bool XlsxWriter::close(QString& error) {
  if (!book_) {
    error = QStringLiteral("No fue posible crear el libro %1").arg(path_);
    return false;
  }
  const lxw_error result = workbook_close(book_);
  book_ = nullptr;
  if (result == LXW_NO_ERROR) return true;
  error = QStringLiteral("No fue posible guardar el libro %1: %2").arg(path_, QString::fromUtf8(lxw_strerror(result)));
  return false;
}

}  // namespace zbt::workbook::detail
