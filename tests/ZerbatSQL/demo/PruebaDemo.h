#pragma once
// The demo company as a user meets it: the real login window on a fresh demo
// company, the launcher it builds from the company's menu rows, and the
// windows its options open, created by class name as the program creates
// them (no main window: each opens on its own, offscreen). Every prompt a
// step shows must have been queued by the test, so an error box fails it.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/login/ImpresionMenu.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "libs/ZbtModulo/cModulo.h"
#include "tests/ZerbatSQL/login/PruebaIngreso.h"

namespace zbt::test {

// One option of the launcher as the user sees it: its panel, tab and place.
struct OpcionLanzador {
  QString idItem, titulo;
  int panel = 0, tab = 0, indice = 0;
  bool reporte = false;
};

// Every option of every panel of the launcher, panel by panel.
inline QList<OpcionLanzador> OpcionesDe(const FrmMenu& menu) {
  QList<OpcionLanzador> todas;
  for (int k = 1; zbt::modulo::cModulo* panel = menu.ModuloN(k); ++k)
    for (int tab = 1; tab <= 3; ++tab) {
      const auto opciones = panel->Opciones(tab);
      for (int i = 0; i < opciones.size(); ++i)
        todas.append({opciones[i].ID, opciones[i].Caption, k, tab, i + 1, opciones[i].Tipo == 1});
    }
  return todas;
}

// Clicks the launcher's form option of that caption and gives the child
// window it opened among `hijas()` (nullptr when none opened, or it is of
// another kind). An option the launcher lacks fails the test.
template <class Ventana>
Ventana* AbrirOpcion(const FrmMenu& menu, const std::function<QList<QWidget*>()>& hijas, const QString& titulo) {
  const QList<QWidget*> antes = hijas();
  bool hallada = false;
  for (const OpcionLanzador& o : OpcionesDe(menu)) {
    if (o.titulo != titulo || o.reporte) continue;
    hallada = true;
    menu.ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
    QCoreApplication::processEvents();
    for (QWidget* h : hijas())
      if (!antes.contains(h)) return qobject_cast<Ventana*>(h);
  }
  if (!hallada) ADD_FAILURE() << "the launcher has no option " << titulo.toStdString();
  return nullptr;
}

class PruebaDemo : public PruebaIngreso {
 protected:
  QString etiqueta() const override { return QStringLiteral("demo"); }

  void SetUp() override {
    PruebaIngreso::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::basic::sistemaArchivos().setRutaApp(carpeta_.path());
    RegistrarAreas();
    auto app = std::make_shared<zbt::app::cAplicacion>();
    ConectarAplicacion(*app);
    Programa().Aplicacion = app;
    // A report option hands its data to the print step; the demo's own
    // printing is tested where it is built.
    InstalarImpresionMenu([this](const ContextoVentana&, const QString& base, const zbt::recordset::RecordsetPtr& datos) {
      impresos_ << base;
      datosImpresos_ = datos;
    });
  }
  void TearDown() override {
    CerrarVentanas();
    InstalarImpresionMenu({});
    PruebaIngreso::TearDown();
  }

  void Entrar(const QString& usuario) {
    Ingresar(usuario, usuario.toLower());
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  }
  QList<OpcionLanzador> Opciones() const { return OpcionesDe(*ventana_); }
  // Clicks the option and answers the window it opened (null when none).
  QWidget* Elegir(const OpcionLanzador& o) {
    const QWidgetList antes = QApplication::topLevelWidgets();
    ventana_->ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (!antes.contains(w) && w->isVisible()) {
        abiertas_ << w;
        return w;
      }
    return nullptr;
  }
  // The master window of the option with that caption.
  frmMaestro* AbrirMaestro(const QString& titulo) {
    for (const OpcionLanzador& o : Opciones())
      if (o.titulo == titulo) {
        auto* v = qobject_cast<frmMaestro*>(Elegir(o));
        EXPECT_TRUE(v) << titulo.toStdString();
        return v;
      }
    ADD_FAILURE() << "no option " << titulo.toStdString();
    return nullptr;
  }
  void CerrarVentanas() {
    for (const QPointer<QWidget>& w : abiertas_) delete w.data();
    abiertas_.clear();
  }
  std::string Uno(const QString& sql) { return sql_->scalar(sql).value_or(QStringLiteral("<ninguna>")).toStdString(); }

  QStringList impresos_;
  zbt::recordset::RecordsetPtr datosImpresos_;
  QList<QPointer<QWidget>> abiertas_;
};

}  // namespace zbt::test
