/*
 * Loads the translation named by kTraduccion from Qt's translations folder and installs it in the
 * application object, which must already exist.
 */
#include "platform/ui/TraduccionQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace zbt::ui {

namespace {

const char* const kTraduccion = "qtbase_es";

}  // namespace

QString archivoTraduccionQt() {
  return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QLatin1String(kTraduccion) + QLatin1String(".qm"));
}

QTranslator* instalarTraduccionQt() {
  auto* traduccion = new QTranslator(QCoreApplication::instance());
  if (!traduccion->load(QLatin1String(kTraduccion), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(traduccion)) {
    // Without this, a translator that failed to load would stay behind as a child of the
    // application.
    delete traduccion;
    return nullptr;
  }
  return traduccion;
}

}  // namespace zbt::ui
