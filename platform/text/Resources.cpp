#include "platform/text/Resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/text/TextFile.h"

namespace zbt::text {

namespace {
// The entries of folder whose names equal wanted without regard to case, the
// exact spelling first. Resources of several libraries may bring one type
// under different spellings ("SCRIPTS", "Scripts"): each is a candidate.
QStringList findEntries(const QString& folder, const QString& wanted, QDir::Filters filters) {
  QStringList found;
  if (wanted.isEmpty()) return found;
  const QString exact = folder + QLatin1Char('/') + wanted;
  if (QFile::exists(exact)) found << exact;
  for (const QString& e : QDir(folder).entryList(filters)) {
    const QString path = folder + QLatin1Char('/') + e;
    if (e.compare(wanted, Qt::CaseInsensitive) == 0 && path != exact) found << path;
  }
  return found;
}
}  // namespace

QString resourcePath(const QString& type, const QString& name) {
  for (const QString& folder : findEntries(QStringLiteral(":"), type, QDir::Dirs)) {
    for (const QString& file : findEntries(folder, name, QDir::Files))
      if (QFileInfo(file).isFile()) return file;
  }
  return {};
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
