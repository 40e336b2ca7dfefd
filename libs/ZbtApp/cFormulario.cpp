/*
 * Picks the field list of a section by number and matches its fields to data columns by name.
 */
#include "libs/ZbtApp/cFormulario.h"

namespace zbt::app {

cFormulario::cFormulario()
    : seccionM_(std::make_shared<cSeccion>()), seccionD_(std::make_shared<cSeccion>()) {}

cCampos& cFormulario::Campos(int Seccion) {
  if (Seccion == 2) return seccionD_->Campos();
  if (Seccion == 3 && seccionIT_) return seccionIT_->Campos();
  // Any other number lands here, and so does 3 while there is no items section.
  return seccionM_->Campos();
}

bool cFormulario::ArreglarIndexC(const QStringList& columnas, int Seccion) {
  bool todos = true;
  for (const cCampoPtr& c : Campos(Seccion)) {
    qsizetype pos = -1;
    for (qsizetype i = 0; i < columnas.size() && pos < 0; ++i)
      if (columnas[i].compare(c->Nombre, Qt::CaseInsensitive) == 0) pos = i;
    // An unmatched field keeps its old Index, while the matched ones are still updated.
    if (pos < 0) todos = false;
    else c->Index = int16_t(pos);
  }
  return todos;
}

}  // namespace zbt::app
