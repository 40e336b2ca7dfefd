// The record toolbar's own Escape, on a host that leaves Escape to it, with
// a window beside it: in the program's window area and as windows of their
// own. While a record is in hand, Escape pressed in the window beside reaches
// that window and cancels nothing; pressed in the toolbar's window it
// cancels; a modal dialog over the toolbar's window keeps its Escape even
// before it takes the focus; once the search panel was opened and closed,
// and once the toolbar's window is gone, the window beside still gets its
// Escape.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "Esperar.h"
#include "SesionBotones.h"
#include "VentanaPrueba.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "tests/ZerbatSQL/digitacion/Persona.h"

using namespace zbt::test::persona;
using zbt::test::VentanaPrueba;

namespace {

// A window beside that counts the Escapes it gets.
class Vecina : public QLineEdit {
 public:
  int escapes = 0;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) ++escapes;
    QLineEdit::keyPressEvent(e);
  }
};

class EscapeBarra : public zbt::test::SesionBotones, public testing::WithParamInterface<bool> {
 protected:
  QString etiqueta() const override { return QStringLiteral("besc"); }

  void SetUp() override {
    SesionBotones::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"CREATE TABLE prb_escape (Codigo varchar(20) NOT NULL PRIMARY KEY, Nombre varchar(60))",
              "INSERT INTO prb_escape VALUES ('A-1', 'O''Brien')"});
    // The server's day: a new record asks no permission.
    SesionActual().FechaPrograma = ed_.FechaServer();
  }

  zbt::app::cFormularioPtr Formulario() {
    return zbt::app::LeerDefinicionTexto(
        QStringLiteral("[GENERAL]\r\nIdForm = PRBESC\r\nTitulo = Escape\r\n[FINSECCION]\r\n\r\n[SECCION1]\r\n"
                       "ObjetoSQL = prb_escape\r\nTipo_Obj_SQL = SQL\r\nTitulo = Escape\r\nTabla = prb_escape\r\n"
                       "Llave = Codigo\r\nVerFormPred = -1\r\nTieneDetalles = 0\r\nSQL = SELECT * FROM prb_escape\r\n"
                       "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ Origen ¬ AnchoTit\r\n"
                       "Cmp0 = 0 ¬ Codigo ¬ Código ¬ N:1:1-20 ¬ 1500 ¬ Texto ¬ Llave ¬ 1100\r\n"
                       "Cmp1 = 1 ¬ Nombre ¬ Nombre ¬ N:1:31-40 ¬ 4000 ¬ Texto ¬ Index ¬ 1100\r\n[FINSECCION]\r\n"),
        QStringLiteral("PRBESC"));
  }

  // A window brought to the front and the focus put in it, as a click does.
  static void Enfocar(QWidget* w) {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(w->window() == w ? nullptr : w->parentWidget()); marco && marco->mdiArea())
      marco->mdiArea()->setActiveSubWindow(marco);
    w->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window(), zbt::test::kEsperaMs));
    Clic(w);
  }
};

TEST_P(EscapeBarra, SoloEnSuVentanaYMientrasViva) {
  const bool enArea = GetParam();
  QMdiArea area;
  QPointer<VentanaPrueba> v = new VentanaPrueba;
  auto* vecina = new Vecina;
  std::unique_ptr<QWidget> sueltas[2];
  if (enArea) {
    area.resize(1500, 900);
    area.addSubWindow(v)->setGeometry(0, 0, 900, 700);
    area.addSubWindow(vecina)->setGeometry(900, 0, 300, 80);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area, zbt::test::kEsperaMs));
  } else {
    sueltas[0].reset(v);
    sueltas[1].reset(vecina);
    v->show();
    vecina->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v, zbt::test::kEsperaMs) && QTest::qWaitForWindowExposed(vecina, zbt::test::kEsperaMs));
  }
  v->Abrir(Contexto(), Formulario());
  ASSERT_FALSE(v->Botones->ErrorRS) << ed_.LastErrorDesc().toStdString();

  Enfocar(v);
  Pulsar(*v->Botones, ComandoBarra::Nuevo);
  ASSERT_TRUE(v->Botones->EsNuevo());
  Enfocar(vecina);
  Tecla(Qt::Key_Escape);
  EXPECT_EQ(vecina->escapes, 1) << "the window beside gets its Escape";
  EXPECT_TRUE(v->Botones->EsNuevo()) << "and the record in hand stays";
  Enfocar(v->campo(1).txtCampo());
  Tecla(Qt::Key_Escape);
  EXPECT_FALSE(v->Botones->EsNuevo()) << "Escape in the toolbar's window cancels";

  // A modal dialog over it, Escape before it has taken the focus.
  Pulsar(*v->Botones, ComandoBarra::Nuevo);
  {
    QDialog d(v);
    d.setWindowModality(Qt::ApplicationModal);
    d.show();
    ASSERT_TRUE(v->isAncestorOf(Foco())) << "the toolbar's window still holds the focus";
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible()) << "the dialog takes its Escape";
    EXPECT_TRUE(v->Botones->EsNuevo());
  }
  Pulsar(*v->Botones, ComandoBarra::Cancelar);

  // The search panel opened and closed while browsing.
  Pulsar(*v->Botones, ComandoBarra::Buscar);
  ASSERT_TRUE(v->Botones->EstaBuscando);
  Clic(v->Botones->cmdBus());
  ASSERT_FALSE(v->Botones->EstaBuscando);
  Enfocar(vecina);
  Tecla(Qt::Key_Escape);
  EXPECT_EQ(vecina->escapes, 2) << "after the search panel";

  // The toolbar's window gone.
  Enfocar(v);
  Pulsar(*v->Botones, ComandoBarra::Nuevo);
  if (enArea) delete v->parentWidget();
  else sueltas[0].reset();
  ASSERT_FALSE(v);
  Enfocar(vecina);
  Tecla(Qt::Key_Escape);
  EXPECT_EQ(vecina->escapes, 3) << "after the toolbar's window closed";
}

INSTANTIATE_TEST_SUITE_P(Ventanas, EscapeBarra, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "EnElArea" : "Sueltas"; });

}  // namespace
