#pragma once
// One font of a report's font list, from a line such as "F1; Arial; Normal; TrueType".
#include <QString>

#include "ZbtReportes/modelo/Enumeraciones.h"

namespace zbt::report {

class cFont {
 public:
  QString ID;      // identifier used by items, fields and subtotals ("F1", "F2", ...)
  QString Nombre;  // typeface name
  bool FontBold = false;
  bool FontItalic = false;
  eType Tipo = eType::TrueType;

  eStyle Estilo() const { return estilo_; }
  // Stores the style as given (any value) and derives bold and italic from
  // it: Bold, Italic and BoldItalic set theirs, every other value neither.
  void setEstilo(eStyle estilo);

 private:
  eStyle estilo_ = eStyle::Normal;
};

}  // namespace zbt::report
