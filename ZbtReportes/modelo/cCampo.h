#pragma once
// One field of a section, one subtotal of a section, or one report-level
// subtotal line. Lengths in twips, sizes in points.
#include <QString>

#include "ZbtReportes/modelo/Enumeraciones.h"

namespace zbt::report {

class cCampo {
 public:
  QString Nombre;       // column name in the data set (layouts 3.5 and later)
  qint16 IndexC = 0;    // column position in a row of the data set; in a subtotal line, the field it totals
  QString Titulo;
  AlinType Alin = AlinType::Izq;  // any whole number the line gives is kept
  float Ancho = 0;
  float Alto = 0;
  QString Formato;      // display format, such as "###,##0" or "UCASE"
  QString SubTot;       // subtotal kind ("SUMA", "CUENTA", "ACUM")
  double VrSubTot = 0;  // running subtotal, accumulated by the report generator
  float PosX = 0;
  float Posy = 0;
  QString Font;         // identifier in the report's Fuentes
  qint16 Size = 0;
  QString Formula;
  QString Valor;        // working value of the report generator
};

}  // namespace zbt::report
