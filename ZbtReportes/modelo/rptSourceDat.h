#pragma once
// The data source of a report, from the keys of the definition's "General".
#include <QString>

namespace zbt::report {

class rptSourceDat {
 public:
  QString QUERY;                // view or query that supplies the rows
  QString TipoOrigen;           // kind of source ("VIEW" when absent)
  QString CampoQuery;
  QString CampoCurrent;         // column that identifies the current record
  quint8 IdxCampoCurrent = 0;   // never loaded
  QString CampoLlave;
  quint8 IdxLlave = 0;          // position of the key column; 255 means none
  QString Parametros;
  QString Ordenar;
};

}  // namespace zbt::report
