#pragma once
// One option of a module panel: what the caller gave to Add, read back as it
// was given, plus its position in its tab.
#include <QPixmap>
#include <QString>

namespace zbt::modulo {

struct cOpcion {
  QString Caption;
  QString Informacion;
  QString ID;
  QString FileNameImg;
  QPixmap Imagen;
  int IdxTab = 0;
  int Tipo = 0;  // 0 form, 1 report
  QString NombreRpt;
  int Index = 0;  // 1-based position in its tab
};

}  // namespace zbt::modulo
