#pragma once
// The session values the definitions take their defaults from ("@MES",
// "@PUESTO", "@FECHAPROG" ...). The library knows nothing of the program: the
// program installs a provider that reads its session context; until it does,
// the values below (today, no month, workstation 0) are used.
#include <QDate>
#include <QString>
#include <functional>

namespace zbt::app {

struct ValoresSesion {
  QDate FechaPrograma;     // working date
  QDate FechaSesion;       // date of the session's start
  QString MesActivo;       // "YYMM"
  int PuestoActivo = 0;
  QString NombrePuesto;
  QString PeriodoActivo;
  QString ListaPred;       // the default price list
};

ValoresSesion valoresSesion();
void instalarValoresSesion(std::function<ValoresSesion()> proveedor);

// A date as the short date text of the program ("dd/MM/yyyy").
QString fechaCorta(const QDate& fecha);

}  // namespace zbt::app
