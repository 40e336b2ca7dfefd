#pragma once
// The keys of one section of a definition held as text (the system's
// sectioned-text format: "[Name]" opens a section, "[FINSECCION]" closes it,
// lines "Key = value").
#include <QString>

#include "ZbtReportes/modelo/LectorClaves.h"

namespace zbt::report {

// The body of section `seccion` of the text; "" when the text lacks it.
QString cortarSeccion(const QString& texto, const QString& seccion);

class SeccionTexto : public LectorClaves {
 public:
  explicit SeccionTexto(QString cuerpo) : cuerpo_(std::move(cuerpo)) {}
  QString Valor(const QString& clave, const QString& porDefecto) const override;

 private:
  QString cuerpo_;
};

}  // namespace zbt::report
