/*
 * Writes recordsets to a device and reads them back, whole or row by row. Saving goes from
 * saveRecordset() through a RecordsetFileWriter, which puts out a header and then values by type
 * family; opening looks at the first bytes and goes to the own-format reader or to the XML one.
 * The reader parses the header in its constructor and then serves rows either through the stream
 * (next) or from its own read-ahead buffer (nextRaw). Both ways must agree byte for byte with
 * writeValue(), so a change to the encoding of a family has to be made in all three places.
 */
#include "platform/recordset/Persistence.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include "platform/recordset/ValueText.h"

namespace zbt::recordset {

namespace {

const QByteArray kMagic("ZBTRS\x01", 6);
// What nextRaw() reads from the device at a time.
constexpr qsizetype kChunk = 1 << 20;

[[noreturn]] void fileError(const QString& why) { raise(errFile, why); }

// An invalid QVariant is Null and takes just the 0 byte; other values are converted to the field's
// family whatever type they hold, so the reader can rely on the family alone.
void writeValue(QDataStream& out, TypeFamily family, const QVariant& v) {
  out << quint8(v.isValid() ? 1 : 0);
  if (!v.isValid()) return;
  switch (family) {
    case TypeFamily::Integer: out << qint64(v.toLongLong()); break;
    case TypeFamily::Boolean: out << qint64(v.toBool() ? -1 : 0); break;
    case TypeFamily::Real: out << v.toDouble(); break;
    case TypeFamily::DateTime:
    case TypeFamily::Date:
    case TypeFamily::Time: {
      QDate d;
      QTime t(0, 0);
      // A bare date is written at midnight and a bare time with day 0; readValue() drops the day
      // for the Time family.
      if (v.typeId() == QMetaType::QDate) d = v.toDate();
      else if (v.typeId() == QMetaType::QTime) t = v.toTime();
      else { d = v.toDateTime().date(); t = v.toDateTime().time(); }
      out << qint64(d.isValid() ? d.toJulianDay() : 0) << qint32(t.msecsSinceStartOfDay());
      break;
    }
    case TypeFamily::Text: out << v.toString(); break;
    case TypeFamily::Binary: out << v.toByteArray(); break;
    case TypeFamily::Variant: out << v; break;
  }
}

// Does not test the stream: after a short read the values mean nothing, so next() checks the
// status once per row.
QVariant readValue(QDataStream& in, TypeFamily family) {
  quint8 present = 0;
  in >> present;
  if (!present) return {};
  switch (family) {
    case TypeFamily::Integer: { qint64 v; in >> v; return QVariant(qlonglong(v)); }
    case TypeFamily::Boolean: { qint64 v; in >> v; return QVariant(v != 0); }
    case TypeFamily::Real: { double v; in >> v; return v; }
    case TypeFamily::DateTime:
    case TypeFamily::Date:
    case TypeFamily::Time: {
      qint64 day;
      qint32 ms;
      in >> day >> ms;
      const QTime t = QTime::fromMSecsSinceStartOfDay(ms);
      if (family == TypeFamily::Time) return t;
      return QDateTime(QDate::fromJulianDay(day), t, Qt::UTC);
    }
    case TypeFamily::Text: { QString v; in >> v; return v; }
    case TypeFamily::Binary: { QByteArray v; in >> v; return v; }
    case TypeFamily::Variant: { QVariant v; in >> v; return v; }
  }
  return {};
}

// UTF-16 code units (big-endian, as the stream keeps texts) appended as
// UTF-8; a lone surrogate becomes U+FFFD, as QString's own conversion does.
void appendUtf16BEasUtf8(QByteArray& out, const char* p, qsizetype bytes) {
  const qsizetype units = bytes / 2;
  const qsizetype from = out.size();
  // Three bytes per unit is the most needed: a single unit gives up to 3 bytes, and a surrogate
  // pair gives 4 for its two units.
  out.resize(from + units * 3);
  char* q = out.data() + from;
  const auto* u = reinterpret_cast<const uchar*>(p);
  for (qsizetype i = 0; i < units; ++i) {
    char32_t c = char32_t(u[2 * i] << 8 | u[2 * i + 1]);
    if (c < 0x80) {
      *q++ = char(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
      const char32_t low = char32_t(u[2 * i + 2] << 8 | u[2 * i + 3]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of
        // i skips the low half just used.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    // What is still a surrogate here had no partner: a high one without a low one after it, or a
    // low one on its own.
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    if (c < 0x800) {
      *q++ = char(0xC0 | c >> 6);
    } else if (c < 0x10000) {
      *q++ = char(0xE0 | c >> 12);
      *q++ = char(0x80 | (c >> 6 & 0x3F));
    } else {
      *q++ = char(0xF0 | c >> 18);
      *q++ = char(0x80 | (c >> 12 & 0x3F));
      *q++ = char(0x80 | (c >> 6 & 0x3F));
    }
    // The last continuation byte is common to the 2, 3 and 4 byte forms: U+00E9 gives C3 above and
    // A9 here.
    if (c >= 0x80) *q++ = char(0x80 | (c & 0x3F));
  }
  out.resize(q - out.constData());
}

RecordsetPtr readOwnFormat(QIODevice& device) {
  RecordsetFileReader reader(device);
  auto rs = Recordset::create();
  rs->setLockType(reader.lockType());
  rs->open(reader.fields(), reader.source());
  RowAppender appender(*rs);
  // The count comes from the file, so the reservation is capped at 1048576 rows; a damaged count
  // cannot ask for huge memory before a row is read.
  appender.reserve(qsizetype(std::min<qint64>(reader.rowCount(), 1 << 20)));
  QVariantList values;
  while (reader.next(values)) appender.addRow(values);
  appender.finish();
  return rs;
}

}  // namespace

RecordsetFileWriter::RecordsetFileWriter(QIODevice& device, const FieldList& fields, const QString& source,
                                         int lockType, qint64 knownRows)
    : device_(device), fields_(fields), knownRows_(knownRows) {
  // Written straight to the device, not through the stream, which would put a length before the
  // bytes.
  device_.write(kMagic);
  out_.setDevice(&device_);
  // Pinned so that files keep one encoding whichever Qt version the program is built with; the
  // reader sets the same one.
  out_.setVersion(QDataStream::Qt_6_4);
  out_ << source << qint32(lockType) << qint32(fields.size());
  for (const FieldInfo& f : fields)
    out_ << f.name << qint32(f.type) << qint64(f.definedSize) << qint32(f.precision) << qint32(f.numericScale)
         << qint32(f.attributes) << f.baseTable << f.baseColumn;
  // Remembered so that finish() can come back and replace the 0 written here when the count is not
  // known yet.
  countAt_ = device_.pos();
  out_ << qint64(std::max<qint64>(knownRows, 0));
}

void RecordsetFileWriter::addRow(const QVariantList& values) {
  // A row shorter than the field list is filled with Null, since value(i) past the end gives an
  // invalid QVariant.
  for (int i = 0; i < fields_.size(); ++i) writeValue(out_, typeFamily(fields_[i].type), values.value(i));
  ++rows_;
}

void RecordsetFileWriter::finish() {
  // With the count given beforehand the header is already right and no seek is needed, but the
  // rows added must match it exactly.
  if (knownRows_ >= 0) {
    if (out_.status() != QDataStream::Ok || rows_ != knownRows_) fileError(QStringLiteral("No se pudo escribir el recordset."));
    return;
  }
  // The end is kept so that the device is left after the last row, not after the count, once the
  // count has been patched in.
  const qint64 end = device_.pos();
  if (out_.status() != QDataStream::Ok || !device_.seek(countAt_))
    fileError(QStringLiteral("No se pudo escribir el recordset."));
  out_ << rows_;
  if (out_.status() != QDataStream::Ok || !device_.seek(end)) fileError(QStringLiteral("No se pudo escribir el recordset."));
}

RecordsetFileReader::RecordsetFileReader(QIODevice& device) {
  if (device.read(kMagic.size()) != kMagic) fileError(QStringLiteral("El archivo no contiene un recordset guardado."));
  in_.setDevice(&device);
  in_.setVersion(QDataStream::Qt_6_4);
  qint32 lockType = 0, fieldCount = 0;
  in_ >> source_ >> lockType >> fieldCount;
  // Checked before the loop so that a damaged count does not drive it.
  if (in_.status() != QDataStream::Ok || fieldCount < 0 || fieldCount > 100000) fileError(QStringLiteral("Archivo de recordset dañado."));
  lockType_ = lockType;
  for (qint32 i = 0; i < fieldCount; ++i) {
    FieldInfo f;
    qint32 type, precision, scale, attributes;
    qint64 size;
    in_ >> f.name >> type >> size >> precision >> scale >> attributes >> f.baseTable >> f.baseColumn;
    f.type = type;
    f.definedSize = size;
    f.precision = precision;
    f.numericScale = scale;
    f.attributes = attributes;
    fields_.append(f);
  }
  in_ >> rows_;
  if (in_.status() != QDataStream::Ok || rows_ < 0) fileError(QStringLiteral("Archivo de recordset dañado."));
  for (const FieldInfo& f : fields_) {
    families_.push_back(typeFamily(f.type));
    // One variant field is enough to make nextRaw() read its rows through next().
    decodeAll_ = decodeAll_ || families_.back() == TypeFamily::Variant;
  }
}

// Claims the next n bytes of the current row and returns their offset from rowStart_, not a
// pointer, because a later refill() may move the buffer while the row is still being read.
qsizetype RecordsetFileReader::take(qsizetype n) {
  if (buffer_.size() - at_ < n) refill(n);
  const qsizetype offset = at_ - rowStart_;
  at_ += n;
  return offset;
}

// Reads ahead, keeping the part of the current row read so far.
void RecordsetFileReader::refill(qsizetype n) {
  // Earlier rows are dropped and the current one moves to the front, so offsets from rowStart_
  // stay true.
  buffer_.remove(0, rowStart_);
  at_ -= rowStart_;
  rowStart_ = 0;
  const qsizetype had = buffer_.size();
  // At least a chunk, or more when one value is larger: with at_ 40, 90 bytes held and n 2000000,
  // it asks for 1999950, which just completes the value.
  const qsizetype want = std::max(kChunk, at_ + n - had);
  buffer_.resize(had + want);
  // Reads the device behind the stream's back and beyond the current row, which is why next()
  // cannot take over after nextRaw().
  const qint64 got = in_.device()->read(buffer_.data() + had, want);
  buffer_.resize(had + qsizetype(std::max<qint64>(got, 0)));
  // A short read is normal near the end of the file; it is an error only when the value asked for
  // is not complete.
  if (buffer_.size() - at_ < n) fileError(QStringLiteral("Archivo de recordset incompleto o dañado."));
}

bool RecordsetFileReader::nextRaw(std::vector<RawValue>& values) {
  values.resize(size_t(fields_.size()));
  if (decodeAll_) {
    // A variant's length is known only to the stream: it reads the row.
    QVariantList row;
    if (!next(row)) return false;
    for (int i = 0; i < fields_.size(); ++i) {
      values[size_t(i)].kind = row[i].isValid() ? RawValue::Decoded : RawValue::Null;
      values[size_t(i)].decoded = row[i];
    }
    return true;
  }
  if (read_ >= rows_) return false;
  rowStart_ = at_;
  // resize(0) keeps the capacity, so the same memory serves row after row.
  text_.resize(0);
  offsets_.resize(values.size());
  // Works out the address afresh at each use, after any refill() that take() caused.
  const auto at = [this](qsizetype offset) { return buffer_.constData() + rowStart_ + offset; };
  for (size_t i = 0; i < values.size(); ++i) {
    RawValue& v = values[i];
    if (*at(take(1)) == 0) {
      v.kind = RawValue::Null;
      continue;
    }
    const TypeFamily family = families_[i];
    if (family == TypeFamily::Text || family == TypeFamily::Binary) {
      quint32 length = qFromBigEndian<quint32>(at(take(4)));
      if (length == 0xFFFFFFFFu) length = 0;  // a null text or array kept as a value: empty
      // The length is in bytes and a UTF-16 unit takes two.
      if (family == TypeFamily::Text && length % 2) fileError(QStringLiteral("Archivo de recordset dañado."));
      const qsizetype offset = take(length);
      if (family == TypeFamily::Binary) {
        v.kind = RawValue::Bytes;
        offsets_[i] = offset;
        v.size = length;
      } else {
        v.kind = RawValue::Text;
        offsets_[i] = text_.size();
        appendUtf16BEasUtf8(text_, at(offset), length);
        v.size = text_.size() - offsets_[i];
      }
      continue;
    }
    // Numbers and dates: a fixed width, decoded as next() decodes them.
    const bool date = family == TypeFamily::DateTime || family == TypeFamily::Date || family == TypeFamily::Time;
    const qsizetype width = date ? 12 : 8;
    // One byte back, to include the presence byte already taken, because readValue() expects to
    // read it first: a date spans 13 bytes, other numbers 9.
    const qsizetype offset = take(width) - 1;
    QDataStream one(QByteArray::fromRawData(at(offset), width + 1));
    one.setVersion(QDataStream::Qt_6_4);
    v.kind = RawValue::Decoded;
    v.decoded = readValue(one, family);
  }
  // Pointers are set only now: until the last value was taken, buffer_ could be refilled and text_
  // could grow, and either would leave earlier pointers dangling.
  for (size_t i = 0; i < values.size(); ++i) {
    RawValue& v = values[i];
    if (v.kind == RawValue::Text) v.data = text_.constData() + offsets_[i];
    else if (v.kind == RawValue::Bytes) v.data = buffer_.constData() + rowStart_ + offsets_[i];
  }
  ++read_;
  return true;
}

bool RecordsetFileReader::next(QVariantList& values) {
  if (read_ >= rows_) return false;
  values.resize(fields_.size());
  for (int i = 0; i < fields_.size(); ++i) values[i] = readValue(in_, typeFamily(fields_[i].type));
  if (in_.status() != QDataStream::Ok) fileError(QStringLiteral("Archivo de recordset incompleto o dañado."));
  ++read_;
  return true;
}

// Reads by position through valueAt(), so the current row does not move, and values being edited
// are saved as they stand.
void saveRecordset(const Recordset& rs, QIODevice& device) {
  if (!rs.isOpen()) raiseClosed();
  const qint64 rows = rs.recordCount();
  RecordsetFileWriter writer(device, rs.fields(), rs.source(), rs.lockType(), rows);
  QVariantList values(rs.fields().size());
  for (qint64 r = 0; r < rows; ++r) {
    for (int i = 0; i < values.size(); ++i) values[i] = rs.valueAt(r, i);
    writer.addRow(values);
  }
  writer.finish();
}

void saveRecordset(const Recordset& rs, const QString& path) {
  // QSaveFile writes to a temporary file and replaces the target at commit(), so a save that
  // raises midway leaves the former file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    fileError(QStringLiteral("No se pudo crear el archivo %1: %2").arg(path, file.errorString()));
  saveRecordset(rs, file);
  if (!file.commit()) fileError(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(path, file.errorString()));
}

RecordsetPtr openRecordset(QIODevice& device) {
  // peek() leaves the bytes unread, so whichever reader is chosen starts at the beginning of the
  // data.
  const QByteArray head = device.peek(kMagic.size());
  if (head == kMagic) {
    return readOwnFormat(device);
  }
  const QByteArray all = device.readAll();
  if (all.contains("urn:schemas-microsoft-com:rowset")) return readAdoXml(all);
  fileError(QStringLiteral("El archivo no contiene un recordset guardado."));
}

RecordsetPtr openRecordset(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    fileError(QStringLiteral("No se pudo abrir el archivo %1: %2").arg(path, file.errorString()));
  return openRecordset(file);
}

}  // namespace zbt::recordset
