#pragma once
// What the report generation tests share: a window host carrying a report
// control, the report folder of a scratch program folder, the preview's
// texts and the words of a printed PDF.
#include <QList>
#include <QMdiSubWindow>
#include <QString>

#include "ZbtReportes/control/ZbtPrinterCOM.h"
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"

namespace zbt::test {

class AnfitrionPrueba : public AnfitrionVentanas {
 public:
  zbt::report::ZbtPrinterCOM control;
  QMdiSubWindow* MostrarHija(QWidget*) override { return nullptr; }
  QMdiSubWindow* MostrarVentana(QWidget*) override { return nullptr; }
  QAction* Menu(const QString&) const override { return nullptr; }
  QObject* ZbtPrinterCOM1() const override { return const_cast<zbt::report::ZbtPrinterCOM*>(&control); }
  QStatusBar* BarraEstado() const override { return nullptr; }
  zbt::serial::PuertoSerie* MSCOM() const override { return nullptr; }
  bool AbrirPuerto(const QString&) override { return false; }
  void CerrarPuerto() override {}
  QWidget* VentanaPrincipal() override { return nullptr; }
  QList<QWidget*> VentanasHijas() const override { return {}; }
  void InstalarLeerCentroCostos(std::function<int(const QString&)>) override {}
};

}  // namespace zbt::test
