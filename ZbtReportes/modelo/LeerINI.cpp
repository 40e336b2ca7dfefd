// Reading one value of a definition file, and the count of those reads.
#include <atomic>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/SeccionArchivo.h"
#include "ZbtReportes/modelo/mDeclaraciones.h"
#include "platform/settings/IniFile.h"

namespace zbt::report {
namespace {

std::atomic<int> lecturas{0};

}  // namespace

QString LeerINI(const QString& ruta, const QString& seccion, const QString& clave, const QString& porDefecto) {
  ++lecturas;
  try {
    return settings::LeerINI(ruta, seccion, clave, porDefecto);
  } catch (...) {
    // Outside debug mode a failed read is no failure: nothing was read.
    if (ajustes().ModoDepuracion) throw;
    return {};
  }
}

int lecturasDeDefiniciones() { return lecturas.load(); }

SeccionArchivo::Archivo SeccionArchivo::Leer(const QString& ruta) {
  // The file is read here, once per snapshot; looking a key up in it reads nothing.
  ++lecturas;
  return std::make_shared<const settings::IniSnapshot>(ruta);
}

QString SeccionArchivo::Valor(const QString& clave, const QString& porDefecto) const {
  return archivo_->value(seccion_, clave, porDefecto);
}

}  // namespace zbt::report
