#pragma once
// The shell's database tests: the shell's clean start (settings and program
// folder in a temporary folder, program values reset, windows registered) on
// the shared session over a new company database made from the base schema,
// and the status bar texts captured. Each test fills the tables it reads,
// naming their columns, and keeps to the keys and related rows the schema
// asks for: products before their stock and items, a transaction before its
// journal lines, an account under a class, major and subaccount of the chart.
#include <gtest/gtest.h>

#include "EntornoShell.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/data/SqlVistas.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/VentanasShell.h"
#include "platform/ui/StatusBar.h"

class EntornoBD : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("shl"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    FijarRutaApp(carpeta_.filePath("ZerbatSQL"));
    RegistrarVentanasShell();
    zbt::ui::setStatusSink([this](const QString& t, int panel) { estado_ << QStringLiteral("%1:%2").arg(panel).arg(t); });
  }
  void TearDown() override {
    InstalarGeneradorVistas({});
    zbt::ui::setStatusSink(nullptr);
    SesionEmpresa::TearDown();
  }

  QStringList estado_;
};
