#include "platform/workbook/XlsxPackage.h"

#include "platform/workbook/XmlBytes.h"

#include <QDir>
#include <QFile>
#include <zip.h>
#include <zlib.h>

#include <cstring>

namespace zbt::workbook::detail {
namespace {

// A written part is deflated here at the fastest level and handed to libzip
// already compressed, which copies it as it is. libzip left to compress it
// itself always uses its strongest level (the level asked for with
// zip_set_file_compression is not applied by the libzip the program builds
// with), and that costs seconds on a sheet of tens of thousands of rows for
// a file a fifth smaller.
QByteArray deflated(const QByteArray& data) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int done = deflate(&z, Z_FINISH);
  out.truncate(qsizetype(z.total_out));
  deflateEnd(&z);
  return done == Z_STREAM_END ? out : QByteArray();
}

// What libzip reads of a part deflated beforehand: the compressed bytes,
// with the size and checksum of the plain part for the directory.
struct Precompressed {
  const QByteArray* compressed = nullptr;
  zip_uint64_t size = 0;
  zip_uint32_t crc = 0;
  qsizetype at = 0;
};

zip_int64_t readPrecompressed(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* p = static_cast<Precompressed*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN: p->at = 0; return 0;
    case ZIP_SOURCE_READ: {
      const qsizetype n = qMin(qsizetype(length), p->compressed->size() - p->at);
      std::memcpy(data, p->compressed->constData() + p->at, size_t(n));
      p->at += n;
      return n;
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
      st->size = p->size;
      st->comp_size = zip_uint64_t(p->compressed->size());
      st->comp_method = ZIP_CM_DEFLATE;
      st->crc = p->crc;
      st->encryption_method = ZIP_EM_NONE;
      return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR: std::memset(data, 0, 2 * sizeof(int)); return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: delete p; return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
  }
}

// The source of a written part; a part that could not be deflated (empty
// result for non-empty data) goes to libzip plain, which compresses it.
zip_source_t* precompressedSource(zip_t* zip, const QByteArray& compressed, const QByteArray& plain) {
  if (compressed.isEmpty())
    return zip_source_buffer(zip, plain.constData(), zip_uint64_t(plain.size()), 0);
  auto* p = new Precompressed;
  p->compressed = &compressed;
  p->size = zip_uint64_t(plain.size());
  p->crc = zip_uint32_t(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(plain.constData()), uInt(plain.size())));
  zip_source_t* source = zip_source_function(zip, readPrecompressed, p);
  if (!source) delete p;
  return source;
}

}  // namespace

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
  prefault(data);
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
    buffers_.push_back(deflated(it.value()));
    zip_source_t* source = precompressedSource(zip_, buffers_.back(), it.value());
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
