#pragma once
// A window host that shows nothing: for code under test that asks for the
// main window's host (menu commands, report control) but whose windows the
// test does not look at. A test that needs one of its parts overrides it.
#include <functional>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"

namespace zbt::test {

class AnfitrionNulo : public AnfitrionVentanas {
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
  void TraerAlFrente(QWidget*) override {}
  void InstalarLeerCentroCostos(LectorCentroCostos) override {}
};

}  // namespace zbt::test
