/*
 * Reads, exports, copies and sums recordset fields, turning failures into empty answers. Text and
 * file output both start from currentValue, which folds a closed recordset, a missing field and a
 * RecordsetError into one invalid QVariant. The sum goes by row index instead, so it needs no
 * current row.
 */
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"

#include "platform/text/Windows1252.h"

#include <QDir>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>

namespace zbt::ado {

using namespace zbt::recordset;

namespace {

QVariant currentValue(const RecordsetPtr& rs, const QString& field) {
  if (!rs || !rs->isOpen() || rs->fieldIndex(field) < 0) return {};
  try {
    return rs->value(field);
  } catch (const RecordsetError&) {
    return {};
  }
}

// Stateless makes a sequence cut off at the end count as an error instead of waiting for more
// bytes. A lone byte F1 is thus not valid UTF-8 and is read as Windows-1252, giving ñ.
QString decodeText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return zbt::text::fromWindows1252(bytes);
}

}  // namespace

bool ZbtAdoBL::ExisteCampoRS(const RecordsetPtr& rs, const QString& Cmp) const {
  return rs && rs->fieldIndex(Cmp) >= 0;
}

QString ZbtAdoBL::CargarTexto(const RecordsetPtr& rs, const QString& Field) const {
  const QVariant v = currentValue(rs, Field);
  if (!v.isValid()) return {};
  if (v.typeId() == QMetaType::QByteArray) return decodeText(v.toByteArray());
  return v.toString();
}

QString ZbtAdoBL::BlobToFile(const RecordsetPtr& rs, const QString& NombreCampo, const QString& Ruta,
                             const QString& FileName) const {
  const QVariant v = currentValue(rs, NombreCampo);
  if (!v.isValid()) return {};
  const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
  QString path;
  if (Ruta.isEmpty() && FileName.isEmpty()) {
    QTemporaryFile tmp(QDir::temp().filePath(QStringLiteral("zbtblob_XXXXXX.tmp")));
    // The temporary object only reserves a unique name; without this its destructor would delete
    // the file at the end of the block.
    tmp.setAutoRemove(false);
    if (!tmp.open()) return {};
    path = tmp.fileName();
  } else {
    path = QDir(Ruta.isEmpty() ? QDir::currentPath() : Ruta).filePath(FileName);
  }
  // QSaveFile puts the bytes in place only at commit(), so a failed or short write leaves what was
  // at the path untouched.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return {};
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

RecordsetPtr ZbtAdoBL::Clone(const RecordsetPtr& rs, bool SoloDatosFiltrados, int LockType) const {
  if (!rs || !rs->isOpen()) return {};
  try {
    RecordsetPtr copy = rs->copy(SoloDatosFiltrados, LockType);
    // An empty copy has no first row to move to, so it is returned as it is.
    if (copy->recordCount() > 0) copy->moveFirst();
    return copy;
  } catch (const RecordsetError&) {
    return {};
  }
}

ZbtAdoBL& zbtAdoBL() {
  static ZbtAdoBL instance;
  return instance;
}

zbt::vb::Decimal ZbtAdoBL::SumarCampo(const RecordsetPtr& rs, const QString& Campo) const {
  zbt::vb::Decimal suma;
  if (!rs || rs->state() == zbt::recordset::adStateClosed) return suma;
  // The field is looked up once, outside the loop, and each row is then read by position.
  const int i = rs->fieldIndex(Campo);
  if (i < 0) return suma;
  for (qint64 fila = 0; fila < rs->recordCount(); ++fila)
    if (const auto v = zbt::vb::exactDecimal(rs->valueAt(fila, i))) suma += *v;
  return suma;
}

}  // namespace zbt::ado
