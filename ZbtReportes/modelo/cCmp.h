#pragma once
// One header or footer item of a report (page, report or section header or
// footer). Lengths in twips, sizes in points.
#include <QString>

#include "ZbtReportes/modelo/Enumeraciones.h"

namespace zbt::report {

class cCmp {
 public:
  QString Tipo;     // "TEXTO" for the lines the loader reads
  QString Texto;    // company markers already filled in; "{Campo}" markers left for the output
  quint8 Alin = 0;  // same values as AlinType
  float PosX = 0;
  float Posy = 0;
  float Ancho = 0;
  float Alto = 0;
  QString Formato;
  QString Font = QStringLiteral("F1");
  qint16 Size = 10;
  bool TieneVariable = false;
  QString NombreVariable;
  EnumTipoVar TipoVariable = EnumTipoVar::Sistema;
};

}  // namespace zbt::report
