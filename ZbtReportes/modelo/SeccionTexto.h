#pragma once
// The keys of one section of a definition held as text (the system's
// sectioned-text format: "[Name]" opens a section, "[FINSECCION]" closes it,
// lines "Key = value"), read with the basic library's section readers.
#include <QString>

#include "ZbtReportes/modelo/LectorClaves.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"

namespace zbt::report {

// The body of section `seccion` of the text; "" when the text lacks it.
QString cortarSeccion(const QString& texto, const QString& seccion);

class SeccionTexto : public LectorClaves {
 public:
  explicit SeccionTexto(const QString& cuerpo);
  QString Valor(const QString& clave, const QString& porDefecto) const override;

 private:
  basic::ZbtDividirSeccion lector_;
};

}  // namespace zbt::report
