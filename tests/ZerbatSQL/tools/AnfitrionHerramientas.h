#pragma once
// The main window as the tools' menu commands see it in the tests: no child
// windows, no menus, no port; the commands only need something to run on.
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"

namespace zbt::test {

class AnfitrionHerramientas : public AnfitrionVentanas {
 public:
  QMdiSubWindow* MostrarHija(QWidget*) override { return nullptr; }
  QMdiSubWindow* MostrarVentana(QWidget*) override { return nullptr; }
  QAction* Menu(const QString&) const override { return nullptr; }
  QObject* ZbtPrinterCOM1() const override { return nullptr; }
  QStatusBar* BarraEstado() const override { return nullptr; }
  zbt::serial::PuertoSerie* MSCOM() const override { return nullptr; }
  bool AbrirPuerto(const QString&) override { return false; }
  void CerrarPuerto() override {}
  QWidget* VentanaPrincipal() override { return nullptr; }
  QList<QWidget*> VentanasHijas() const override { return {}; }
  void InstalarLeerCentroCostos(std::function<int(const QString&)>) override {}
};

}  // namespace zbt::test
