#include "platform/workbook/XlsxPackage.h"

#include <QDir>
#include <QFile>
#include <zip.h>

namespace zbt::workbook::detail {

XlsxPackage::~XlsxPackage() {
  if (zip_) zip_discard(zip_);
}

bool XlsxPackage::open(const QString& path, bool forWriting, QString& error) {
  int code = 0;
  path_ = path;
  zip_ = zip_open(QFile::encodeName(path).constData(), forWriting ? 0 : ZIP_RDONLY, &code);
  if (zip_) return true;
  zip_error_t why;
  zip_error_init_with_code(&why, code);
  error = QStringLiteral("No fue posible abrir el libro %1: %2").arg(path, QString::fromUtf8(zip_error_strerror(&why)));
  zip_error_fini(&why);
  return false;
}

bool XlsxPackage::has(const QString& part) const {
  return pending_.contains(part) || (zip_ && zip_name_locate(zip_, part.toUtf8().constData(), 0) >= 0);
}

QByteArray XlsxPackage::read(const QString& part) const {
  const auto written = pending_.constFind(part);
  if (written != pending_.constEnd()) return *written;
  if (!zip_) return {};
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(zip_, part.toUtf8().constData(), 0, &st) != 0) return {};
  zip_file_t* file = zip_fopen(zip_, part.toUtf8().constData(), 0);
  if (!file) return {};
  QByteArray data(qsizetype(st.size), Qt::Uninitialized);
  const zip_int64_t got = zip_fread(file, data.data(), st.size);
  zip_fclose(file);
  if (got < 0) return {};
  data.truncate(qsizetype(got));
  return data;
}

void XlsxPackage::write(const QString& part, const QByteArray& data) { pending_.insert(part, data); }

void XlsxPackage::remove(const QString& part) {
  pending_.remove(part);
  if (!zip_) return;
  const zip_int64_t index = zip_name_locate(zip_, part.toUtf8().constData(), 0);
  if (index >= 0) zip_delete(zip_, zip_uint64_t(index));
}

bool XlsxPackage::commit(QString& error) {
  bool ok = zip_ != nullptr;
  for (auto it = pending_.constBegin(); ok && it != pending_.constEnd(); ++it) {
    buffers_.push_back(it.value());
    zip_source_t* source = zip_source_buffer(zip_, buffers_.back().constData(), zip_uint64_t(buffers_.back().size()), 0);
    ok = source && zip_file_add(zip_, it.key().toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0;
    if (!ok && source) zip_source_free(source);
  }
  if (ok && zip_close(zip_) == 0) {
    zip_ = nullptr;
    pending_.clear();
    buffers_.clear();
    return true;
  }
  error = QStringLiteral("No fue posible guardar el libro %1: %2")
              .arg(path_, zip_ ? QString::fromUtf8(zip_strerror(zip_)) : QString());
  return false;
}

QString resolvePart(const QString& fromPart, const QString& target) {
  if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
  const qsizetype slash = fromPart.lastIndexOf(u'/');
  const QString folder = slash < 0 ? QString() : fromPart.left(slash + 1);
  return QDir::cleanPath(folder + target);
}

}  // namespace zbt::workbook::detail
