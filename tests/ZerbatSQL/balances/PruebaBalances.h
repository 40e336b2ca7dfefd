#pragma once
// The accounting screens of the master window as the launcher opens them
// (the program's own definitions), on a session of a scratch company in
// month 2403 with a program folder of its own.
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "tests/ZerbatSQL/forms/VentanaMaestro.h"
#include "ZerbatSQL/data/SqlVistas.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "platform/text/Resources.h"
#include "platform/ui/StatusBar.h"

namespace zbt::test {

class PruebaBalances : public SesionMaestro {
 protected:
  QString etiqueta() const override { return QStringLiteral("bal"); }
  void SetUp() override {
    SesionMaestro::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(programa_.isValid());
    FijarRutaApp(programa_.path());
    // The statements of the screens read the working month from the connection.
    ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("SET @MesACT = '2403'")));
    zbt::ui::setStatusSink([this](const QString& t, int) { estado_ << t; });
    // Definitions and views found as the program's start-up arranges.
    ConectarAplicacion(*Programa().Aplicacion);
    InstalarGeneradorVistas([](zbt::ado::ZbtADO& ed, const PeticionVista& p) -> std::optional<QString> {
      if (!p.sesion) return std::nullopt;
      return SqlDeVistaDelCatalogo(ed, *p.sesion, p);
    });
  }
  void TearDown() override {
    InstalarGeneradorVistas({});
    zbt::ui::setStatusSink({});
    SesionMaestro::TearDown();
  }
  std::unique_ptr<frmMaestro> Pantalla(const QString& codigo) {
    auto v = AbrirMaestro(zbt::text::readResourceText(QStringLiteral("FORMS06"), codigo), codigo, ed_);
    if (v) v->show();
    return v;
  }
  static void Clic(frmMaestro& v, const char* boton) {
    auto* b = v.findChild<QPushButton*>(QString::fromLatin1(boton));
    ASSERT_TRUE(b) << boton;
    ASSERT_TRUE(b->isVisibleTo(&v)) << boton << " is on a panel the definition does not show";
    b->click();
  }
  QString EnPrograma(const QString& relativa = {}) const { return QDir(programa_.path()).filePath(relativa); }
  QTemporaryDir programa_;
  QStringList estado_;  // the status bar's texts
};

}  // namespace zbt::test
