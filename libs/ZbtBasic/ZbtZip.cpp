/*
 * Packs files of one folder into a ZIP archive through libzip. Each name is added relative to the
 * folder and serves as the entry name; any failure discards the archive, removes the target and
 * leaves its text in UltimoError.
 */
#include "libs/ZbtBasic/ZbtZip.h"

#include <QDir>
#include <QFile>
#include <zip.h>

#include "libs/ZbtBasic/ZbtSistemaArchivos.h"

namespace zbt::basic {

bool ZbtZip::Comprimir(const QString& Carpeta, const QStringList& Archivos, const QString& Destino) {
  QString folder = rutaLocal(Carpeta);
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  const QString target = Destino.isEmpty() ? folder + QStringLiteral(".zip") : rutaLocal(Destino);
  const QStringList files = Archivos.isEmpty() ? QDir(folder).entryList(QDir::Files, QDir::Name) : Archivos;
  error_.clear();
  if (files.isEmpty()) {
    error_ = QStringLiteral("No hay archivos para comprimir en ") + folder;
    return false;
  }
  int err = 0;
  zip_t* za = zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) {
    error_ = QStringLiteral("No se pudo crear ") + target;
    return false;
  }
  for (const QString& name : files) {
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
    // This only registers the file; its content is read in zip_close, so the files must stay in
    // place until then.
    zip_source_t* src = zip_source_file(za, path.constData(), 0, -1);
    if (!src || zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
      // libzip takes over the source only when the add succeeds, so a failed one is freed here.
      if (src) zip_source_free(src);
      error_ = QStringLiteral("No se pudo agregar ") + name;
      zip_discard(za);
      QFile::remove(target);
      return false;
    }
  }
  if (zip_close(za) != 0) {
    // A failed zip_close leaves the handle open: read its message before zip_discard frees it.
    error_ = QString::fromUtf8(zip_strerror(za));
    zip_discard(za);
    QFile::remove(target);
    return false;
  }
  return true;
}

}  // namespace zbt::basic
