#pragma once
// The keys of one section of a definition file, each read with LeerINI.
#include <QString>

#include "ZbtReportes/modelo/LectorClaves.h"

namespace zbt::report {

class SeccionArchivo : public LectorClaves {
 public:
  SeccionArchivo(QString ruta, QString seccion) : ruta_(std::move(ruta)), seccion_(std::move(seccion)) {}
  QString Valor(const QString& clave, const QString& porDefecto) const override;

 private:
  QString ruta_;
  QString seccion_;
};

}  // namespace zbt::report
