#include "platform/workbook/XlsxPackage.h"

#include "platform/workbook/XmlBytes.h"

#include <QDir>
#include <QFile>
#include <zip.h>
#include <zlib.h>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <system_error>
#include <cstring>
#include <thread>
#include <vector>

namespace zbt::workbook::detail {
namespace {

// A written part is deflated here at the fastest level and handed to libzip
// already compressed, which copies it as it is. libzip left to compress it
// itself always uses its strongest level (the level asked for with
// zip_set_file_compression is not applied by the libzip the program builds
// with), and that costs seconds on a sheet of tens of thousands of rows for
// a file a fifth smaller.
//
// A large part is deflated in pieces at once on threads of their own, each
// piece primed with the text before it and ended on a byte boundary, so the
// pieces put end to end are one stream (as pigz does): a sheet of a megabyte
// is the one part a save waits on.
constexpr qsizetype kPiece = qsizetype(192) << 10;
constexpr qsizetype kWindow = qsizetype(32) << 10;
constexpr unsigned kMostThreads = 4;

struct Deflated {
  QByteArray bytes;
  uLong crc = 0;
  bool ok = false;
};

// A stream at the fastest level, made once for all the pieces a thread
// deflates (each piece starts it anew).
class PieceStream {
 public:
  PieceStream() { ok_ = deflateInit2(&z_, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
  ~PieceStream() {
    if (ok_) deflateEnd(&z_);
  }
  PieceStream(const PieceStream&) = delete;
  PieceStream& operator=(const PieceStream&) = delete;

  // One piece of a part: `primer` is the text just before it, `last` ends
  // the stream.
  Deflated piece(QByteArrayView data, QByteArrayView primer, bool last) {
    Deflated d;
    d.crc = crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), size_t(data.size()));
    if (!ok_ || deflateReset(&z_) != Z_OK) return d;
    if (!primer.isEmpty()) deflateSetDictionary(&z_, reinterpret_cast<const Bytef*>(primer.data()), uInt(primer.size()));
    // The bound is for a stream ended at once; an end on a byte boundary
    // adds an empty block of a few bytes.
    d.bytes.resize(qsizetype(deflateBound(&z_, uLong(data.size()))) + 64);
    populate(d.bytes);
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z_.avail_in = uInt(data.size());
    z_.next_out = reinterpret_cast<Bytef*>(d.bytes.data());
    z_.avail_out = uInt(d.bytes.size());
    const int done = deflate(&z_, last ? Z_FINISH : Z_SYNC_FLUSH);
    d.ok = last ? done == Z_STREAM_END : done == Z_OK && z_.avail_in == 0 && z_.avail_out > 0;
    d.bytes.truncate(qsizetype(z_.total_out));
    return d;
  }

 private:
  z_stream z_{};
  bool ok_ = false;
};

// The parts to write, each cut into pieces; every piece is deflated on
// one of a few threads, the calling one among them.
class PieceWork {
 public:
  explicit PieceWork(const QList<QByteArray>& parts) {
    for (qsizetype p = 0; p < parts.size(); ++p) {
      const QByteArrayView all(parts[p]);
      for (qsizetype at = 0; at == 0 || at < all.size(); at += kPiece)
        pieces_.push_back({p, all.sliced(at, qMin(kPiece, all.size() - at)), all.sliced(qMax(qsizetype(0), at - kWindow), qMin(at, kWindow)),
                           at + kPiece >= all.size(), {}});
    }
  }

  void run() {
    const unsigned helpers = qMin<unsigned>(qMin(kMostThreads, qMax(1u, std::thread::hardware_concurrency())), unsigned(pieces_.size())) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    // A thread the system refuses leaves its pieces to the others.
    try {
      for (unsigned k = 0; k < helpers; ++k) threads.emplace_back([this] { take(); });
    } catch (const std::system_error&) {
    }
    take();
    for (std::thread& t : threads) t.join();
  }

  // The deflated part, put together from its pieces; empty when a piece
  // failed. `crc` gets the check of the plain part.
  QByteArray part(qsizetype index, uLong& crc) const {
    QByteArray out;
    crc = crc32(0L, Z_NULL, 0);
    for (const Piece& p : pieces_) {
      if (p.part != index) continue;
      if (!p.result.ok) return {};
      out += p.result.bytes;
      crc = crc32_combine(crc, p.result.crc, z_off_t(p.data.size()));
    }
    return out;
  }

 private:
  struct Piece {
    qsizetype part;
    QByteArrayView data, primer;
    bool last;
    Deflated result;
  };

  void take() {
    PieceStream stream;
    for (size_t k = next_++; k < pieces_.size(); k = next_++) {
      Piece& p = pieces_[k];
      p.result = stream.piece(p.data, p.primer, p.last);
    }
  }

  std::vector<Piece> pieces_;
  std::atomic<size_t> next_{0};
};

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
zip_source_t* precompressedSource(zip_t* zip, const QByteArray& compressed, uLong crc, const QByteArray& plain) {
  if (compressed.isEmpty())
    return zip_source_buffer(zip, plain.constData(), zip_uint64_t(plain.size()), 0);
  auto* p = new Precompressed;
  p->compressed = &compressed;
  p->size = zip_uint64_t(plain.size());
  p->crc = zip_uint32_t(crc);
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
  populate(data);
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
  const QList<QByteArray> parts = pending_.values();
  PieceWork work(parts);
  if (ok) work.run();
  qsizetype index = 0;
  for (auto it = pending_.constBegin(); ok && it != pending_.constEnd(); ++it, ++index) {
    uLong crc = 0;
    buffers_.push_back(work.part(index, crc));
    zip_source_t* source = precompressedSource(zip_, buffers_.back(), crc, it.value());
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

void populate(QByteArray& buffer) {
#ifdef MADV_POPULATE_WRITE
  constexpr qsizetype kWorth = qsizetype(64) << 10;
  if (buffer.capacity() < kWorth) return;
  const auto page = quintptr(sysconf(_SC_PAGESIZE));
  const auto from = (quintptr(buffer.data()) + page - 1) & ~(page - 1);
  const auto to = (quintptr(buffer.data()) + quintptr(buffer.capacity())) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  Q_UNUSED(buffer);
#endif
}

QString resolvePart(const QString& fromPart, const QString& target) {
  if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
  const qsizetype slash = fromPart.lastIndexOf(u'/');
  const QString folder = slash < 0 ? QString() : fromPart.left(slash + 1);
  return QDir::cleanPath(folder + target);
}

}  // namespace zbt::workbook::detail
