#pragma once
// The fonts of a report, looked up by identifier ("F1", "F2", ...).
#include <QString>

#include <memory>

#include "ZbtReportes/modelo/Coleccion.h"
#include "ZbtReportes/modelo/cFont.h"

namespace zbt::report {

class Fuentes : public ListaDe<cFont> {
 public:
  // Parses a font line "ID; Nombre; Estilo; Tipo" and files the font under its
  // ID, which is also handed back in `sKey`. A second font with the same ID
  // raises ClaveRepetida.
  std::shared_ptr<cFont> Add(const QString& StrDef);
  std::shared_ptr<cFont> Add(const QString& StrDef, QString& sKey);

  // The font at that position or with that ID; when there is none, the font
  // "F1" (whatever the debug mode); raises only when "F1" is missing too.
  const std::shared_ptr<cFont>& Item(int posicion) const;
  const std::shared_ptr<cFont>& Item(const QString& clave) const;
};

}  // namespace zbt::report
