#include "platform/text/Resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/text/TextFile.h"

namespace zbt::text {

namespace {
// The entry of folder whose name equals wanted without regard to case.
QString findEntry(const QString& folder, const QString& wanted, QDir::Filters filters) {
  if (wanted.isEmpty()) return {};
  const QString exact = folder + QLatin1Char('/') + wanted;
  if (QFile::exists(exact)) return exact;
  const QStringList entries = QDir(folder).entryList(filters);
  for (const QString& e : entries) {
    if (e.compare(wanted, Qt::CaseInsensitive) == 0) return folder + QLatin1Char('/') + e;
  }
  return {};
}
}  // namespace

QString resourcePath(const QString& type, const QString& name) {
  const QString folder = findEntry(QStringLiteral(":"), type, QDir::Dirs);
  if (folder.isEmpty()) return {};
  const QString file = findEntry(folder, name, QDir::Files);
  return QFileInfo(file).isFile() ? file : QString();
}

bool readResourceBytes(const QString& type, const QString& name, QByteArray& bytes) {
  const QString path = resourcePath(type, name);
  QFile f(path);
  if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return false;
  bytes = f.readAll();
  return true;
}

QString readResourceText(const QString& type, const QString& name) {
  QByteArray bytes;
  return readResourceBytes(type, name, bytes) ? decodeText(bytes) : QString();
}

}  // namespace zbt::text
