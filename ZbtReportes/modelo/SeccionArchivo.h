#pragma once
// The keys of one section of a definition file, read with the rules of
// LeerINI from the file as it was read once for the whole load.
#include <QString>
#include <memory>

#include "ZbtReportes/modelo/LectorClaves.h"
#include "platform/settings/IniFile.h"

namespace zbt::report {

class SeccionArchivo : public LectorClaves {
 public:
  using Archivo = std::shared_ptr<const settings::IniSnapshot>;

  // The file once for every section a load reads from it.
  static Archivo Leer(const QString& ruta);

  SeccionArchivo(Archivo archivo, QString seccion) : archivo_(std::move(archivo)), seccion_(std::move(seccion)) {}
  SeccionArchivo(const QString& ruta, QString seccion) : SeccionArchivo(Leer(ruta), std::move(seccion)) {}
  QString Valor(const QString& clave, const QString& porDefecto) const override;

 private:
  Archivo archivo_;
  QString seccion_;
};

}  // namespace zbt::report
