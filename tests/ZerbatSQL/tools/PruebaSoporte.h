#pragma once
// The support commands and window as the user root of a company of type 2
// runs them, on the company and the configuration database of
// BaseConfiguracion, with the program folder in the test's folder and a
// window host that keeps every window shown (and offers an MDI area whose
// active window a command may look at).
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>
#include <vector>

#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "tests/support/AnfitrionNulo.h"
#include "tests/support/BaseConfiguracion.h"

namespace zbt::test {

class AnfitrionSoporte : public AnfitrionNulo {
 public:
  QMdiSubWindow* MostrarVentana(QWidget* w) override {
    mostradas.emplace_back(w);
    return nullptr;
  }
  QList<QWidget*> VentanasHijas() const override {
    QList<QWidget*> v;
    for (const auto& w : mostradas) v << w.get();
    for (QMdiSubWindow* s : area.subWindowList()) v << s->widget();
    return v;
  }
  std::vector<std::unique_ptr<QWidget>> mostradas;
  QMdiArea area;
};

class PruebaSoporte : public BaseConfiguracion {
 protected:
  void SetUp() override {
    BaseConfiguracion::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    FijarRutaApp(carpeta_.filePath(QStringLiteral("programa")));
    Sesion& s = SesionActual();
    s.UsuarioActivo = QStringLiteral("root");
    s.NivelUsuario = 5;
    s.CodTipoEmpresa = 2;
  }
  // One value of the configuration database.
  QString Config(const QString& sql) { return cfgSql_->scalar(sql).value_or(QStringLiteral("<ninguna>")); }

  AnfitrionSoporte anfitrion_;
};

}  // namespace zbt::test
