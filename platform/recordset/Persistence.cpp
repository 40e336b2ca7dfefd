#include "platform/recordset/Persistence.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include "platform/recordset/ValueText.h"

namespace zbt::recordset {

namespace {

const QByteArray kMagic("ZBTRS\x01", 6);

[[noreturn]] void fileError(const QString& why) { raise(errFile, why); }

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

RecordsetPtr readOwnFormat(QIODevice& device) {
  QDataStream in(&device);
  in.setVersion(QDataStream::Qt_6_4);
  QString source;
  qint32 lockType = 0, fieldCount = 0;
  in >> source >> lockType >> fieldCount;
  if (in.status() != QDataStream::Ok || fieldCount < 0 || fieldCount > 100000) fileError(QStringLiteral("Archivo de recordset dañado."));
  FieldList fields;
  for (qint32 i = 0; i < fieldCount; ++i) {
    FieldInfo f;
    qint32 type, precision, scale, attributes;
    qint64 size;
    in >> f.name >> type >> size >> precision >> scale >> attributes >> f.baseTable >> f.baseColumn;
    f.type = type;
    f.definedSize = size;
    f.precision = precision;
    f.numericScale = scale;
    f.attributes = attributes;
    fields.append(f);
  }
  qint64 rows = 0;
  in >> rows;
  auto rs = Recordset::create();
  rs->setLockType(lockType);
  rs->open(fields, source);
  RowAppender appender(*rs);
  appender.reserve(qsizetype(std::min<qint64>(rows, 1 << 20)));
  QVariantList values(fieldCount);
  for (qint64 r = 0; r < rows && in.status() == QDataStream::Ok; ++r) {
    for (qint32 i = 0; i < fieldCount; ++i) values[i] = readValue(in, typeFamily(fields[i].type));
    appender.addRow(values);
  }
  if (in.status() != QDataStream::Ok) fileError(QStringLiteral("Archivo de recordset incompleto o dañado."));
  appender.finish();
  return rs;
}

}  // namespace

void saveRecordset(const Recordset& rs, QIODevice& device) {
  if (!rs.isOpen()) raiseClosed();
  device.write(kMagic);
  QDataStream out(&device);
  out.setVersion(QDataStream::Qt_6_4);
  const FieldList& fields = rs.fields();
  out << rs.source() << qint32(rs.lockType()) << qint32(fields.size());
  for (const FieldInfo& f : fields)
    out << f.name << qint32(f.type) << qint64(f.definedSize) << qint32(f.precision) << qint32(f.numericScale)
        << qint32(f.attributes) << f.baseTable << f.baseColumn;
  const qint64 rows = rs.recordCount();
  out << rows;
  for (qint64 r = 0; r < rows; ++r)
    for (int i = 0; i < fields.size(); ++i) writeValue(out, typeFamily(fields[i].type), rs.valueAt(r, i));
  if (out.status() != QDataStream::Ok) fileError(QStringLiteral("No se pudo escribir el recordset."));
}

void saveRecordset(const Recordset& rs, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    fileError(QStringLiteral("No se pudo crear el archivo %1: %2").arg(path, file.errorString()));
  saveRecordset(rs, file);
  if (!file.commit()) fileError(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(path, file.errorString()));
}

RecordsetPtr openRecordset(QIODevice& device) {
  const QByteArray head = device.peek(kMagic.size());
  if (head == kMagic) {
    device.read(kMagic.size());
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
