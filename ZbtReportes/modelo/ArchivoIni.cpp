/*
 * Reads single keys from a definition file, passing each lookup through one function that counts
 * it and applies the debug-mode error rule.
 */
#include "ZbtReportes/modelo/ArchivoIni.h"

#include <atomic>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/mDeclaraciones.h"
#include "platform/settings/IniFile.h"

namespace zbt::report {
namespace {

std::atomic<int> lecturasDeArchivo{0};

}  // namespace

// Built with new because make_shared cannot reach the private constructor; the file is not touched
// here.
std::shared_ptr<const ArchivoIni> ArchivoIni::Abrir(const QString& ruta) {
  return std::shared_ptr<const ArchivoIni>(new ArchivoIni(ruta));
}

QString ArchivoIni::Valor(const QString& seccion, const QString& clave, const QString& porDefecto) const {
  return LeerINI(ruta_, seccion, clave, porDefecto);
}

int ArchivoIni::lecturas() { return lecturasDeArchivo.load(); }

QString LeerINI(const QString& ruta, const QString& seccion, const QString& clave, const QString& porDefecto) {
  // Counted before the read, so an attempt that raises counts as well.
  ++lecturasDeArchivo;
  try {
    return settings::LeerINI(ruta, seccion, clave, porDefecto);
  } catch (...) {
    // Outside debug mode a failed read is no failure: nothing was read.
    if (ajustes().ModoDepuracion) throw;
    return {};
  }
}

}  // namespace zbt::report
