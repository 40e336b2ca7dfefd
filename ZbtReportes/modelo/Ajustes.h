#pragma once
// The library-wide settings the host writes through the report control and
// every class of the library reads: one set per thread that uses the library.
#include <QDate>
#include <QString>

#include <memory>

#include "ZbtReportes/modelo/Registros.h"

namespace zbt::report {

struct AjustesLibreria {
  QString FolderRpt;                          // folder of the definition files
  std::shared_ptr<Registros> RsVariablesPrg;  // the companies' data, the host's own
  quint8 IndexEmpresa = 0;                    // the session's company, from 0
  bool LogoOk = false;
  bool ModoDepuracion = false;                // failures reach the caller instead of a fallback
  QDate FechaSesion = QDate(1899, 12, 30);    // the working date (the date type's zero until set)
  QString RutaProg;                           // the program folder
};

AjustesLibreria& ajustes();

}  // namespace zbt::report
