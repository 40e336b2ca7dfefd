/*
 * Exercises the main window from load to unload: the shared Programa() values it sets, its menus,
 * status panels and child windows, the exit question, and the placement kept in the INI file. A
 * test writes a profile, calls Cargar, and then acts on the window as a user or a child window
 * would. Closing depends on the scripted answer, on the children agreeing to close, and on the
 * shared SalidaConfirmada flag. Deletions that Qt defers are flushed by hand before windows or bar
 * entries are counted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "Esperar.h"
#include "ZbtReportes/control/ZbtPrinterCOM.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "EntornoShell.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/shell/PosicionVentana.h"
#include "ZerbatSQL/shell/Principal.h"
#include <QStatusBar>
#include "ZerbatSQL/shell/Preferencias.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/Twips.h"

using zbt::ui::Answer;

class Principal_ : public EntornoShell {
 protected:
  void SetUp() override {
    EntornoShell::SetUp();
    // The tips setting is turned off before a main window is loaded, so the tests start from a
    // known state without depending on what was stored earlier.
    GuardarMostrarSugerencias(false);
  }
  // A main window loaded against a one-profile file, shown.
  std::unique_ptr<Principal> cargada() {
    perfilUnico();
    auto w = std::make_unique<Principal>();
    EXPECT_TRUE(w->Cargar());
    w->show();
    // Tests that click or look at geometry need a window that is really on screen, so the helper
    // waits for it to be exposed.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get(), zbt::test::kEsperaMs));
    return w;
  }
  static bool visible(Principal& w, const char* menu) { return w.Menu(menu)->isVisible(); }
};

TEST_F(Principal_, TheLoadPreparesTheProgramAndShowsTheLoginWindow) {
  // Puts a leftover .tmp file in the program folder; the load is expected to delete it.
  QFile::copy(":/CONFIGAPP/VERSION", ruta("viejo.tmp"));
  // Debug mode is switched on first so that finding it off afterwards proves the load turned it
  // off.
  zbt::ui::setDebugMode(true);
  auto w = cargada();
  const auto& g = Programa();
  EXPECT_TRUE(w->windowTitle().startsWith("ZerbatSQL"));
  EXPECT_FALSE(zbt::ui::debugMode());
  EXPECT_EQ(g.VersionPrograma, "3.5.5");
  EXPECT_EQ(g.OperadoresFiltro[7].TituloOperador, "Contiene");
  EXPECT_EQ(g.TeclasAtajo[0], 'P');
  EXPECT_EQ(g.CantidadSucursales, -1);
  EXPECT_EQ(g.ToleranciaDescuadre, 1.0);
  EXPECT_EQ(g.SeparadorFecha, "/");
  EXPECT_EQ(g.FormatoFechaCorta, "DD/MM/YYYY");
  // The load registers the window as the shared host, which is how other code reaches its status
  // bar and child windows through the interface alone.
  EXPECT_EQ(g.Anfitrion, static_cast<AnfitrionVentanas*>(w.get()));
  EXPECT_EQ(g.Anfitrion->BarraEstado(), w->BarraEstado());
  EXPECT_FALSE(QFile::exists(ruta("viejo.tmp")));
  EXPECT_EQ(w->ZbtPrinterCOM1()->property("RutaProg").toString(), RutaApp());
  EXPECT_EQ(w->ZbtPrinterCOM1()->property("FolderRpt").toString(), RutaApp() + "/Reportes/");
  // The report library's own control, with the folders it keeps in the program folder.
  EXPECT_NE(qobject_cast<zbt::report::ZbtPrinterCOM*>(w->ZbtPrinterCOM1()), nullptr);
  EXPECT_TRUE(QDir(RutaApp()).exists("PDF"));
  EXPECT_TRUE(QDir(RutaApp()).exists("Excel"));
  // The second data environment exists from the start and waits for the login.
  ASSERT_NE(g.ADOUsuarios, nullptr);
  EXPECT_FALSE(g.ADOUsuarios->VariablesEntorno());
  // The text is built from the profile's host and database before there is any login.
  EXPECT_EQ(w->Panel(1)->text(), "//Preparado para conectarse a: 127.0.0.1  //  Base de Datos: demo");

  // Menus: the bar's menus with their entries, "Test" never shown, "Sistema"
  // and "POS" hidden from the first activation until a login.
  QStringList barra;
  for (QAction* a : w->menuBar()->actions()) barra << a->objectName();
  EXPECT_EQ(barra, (QStringList{"mnuSistema", "mnuWeb", "MnuSoporte", "mnuPOS", "MnuTest", "MnuHerramientas",
                                "mnuVentana", "mnuAyuda"}));
  for (const char* m : {"mnuSistema", "mnuPOS", "MnuTest", "MnuSoporte"}) EXPECT_FALSE(visible(*w, m)) << m;
  for (const char* m : {"mnuWeb", "MnuHerramientas", "mnuVentana", "mnuAyuda"}) EXPECT_TRUE(visible(*w, m)) << m;
  EXPECT_EQ(w->Menu("mnuDepurar")->shortcut(), QKeySequence("Alt+Backspace"));
  EXPECT_EQ(w->Menu("mnuModoConfig")->shortcut(), QKeySequence("Ctrl+Shift+F7"));
  EXPECT_EQ(w->Menu("mnuPrecios")->shortcut(), QKeySequence("Ctrl+F1"));
  EXPECT_EQ(w->Menu("mnuDescargas(3)")->text(), "Ultimo ZerbatUpdate..");
  EXPECT_EQ(w->Menu("mnuCambiarDocPto")->text(), "De una Bodega a otra...");

  // The top panel and the bar of open windows.
  EXPECT_EQ(w->findChild<QToolButton*>("CmdB(0)")->text(), "Menu");
  ASSERT_NE(w->BarraM(), nullptr);
  EXPECT_EQ(w->BarraM()->Tipo(), "BARRAH");
  EXPECT_EQ(w->BarraM()->TabActivo(), 2);

  // The login window, maximised inside the main window.
  ASSERT_NE(w->FrmMenu(), nullptr);
  auto* marco = qobject_cast<QMdiSubWindow*>(w->FrmMenu()->parentWidget());
  ASSERT_NE(marco, nullptr);
  EXPECT_TRUE(marco->isMaximized());
  EXPECT_EQ(marco->windowTitle(), "Menu Principal");
  // With the login window as the single child the count is 2, so the main window is included; each
  // further child in these tests adds one.
  EXPECT_EQ(w->VentanasCargadas(), 2);
  EXPECT_TRUE(MensajeEstado("Listo", 3));
  EXPECT_EQ(w->Panel(3)->text(), "Listo");
}

TEST_F(Principal_, ABrokenConfigurationEndsTheLoad) {
  escribir("CONEXION", "TipoBD", "DBASE");
  escribir("CN1", "Comentario", "x");
  Principal w;
  dialogos().answer(Answer::Ok, "Error en la Variable TipoBD");
  EXPECT_FALSE(w.Cargar());
  // The load stops at the unknown database kind, before the login window is made.
  EXPECT_EQ(w.FrmMenu(), nullptr);
}

TEST_F(Principal_, TheUnloadAsksFirstAndHonoursNo) {
  auto w = cargada();
  auto* extra = new QLabel("Documento");
  w->MostrarHija(extra);
  ASSERT_EQ(w->VentanasCargadas(), 3);

  dialogos().answer(Answer::No, "¿Está seguro que desea Salir del Sistema?");
  EXPECT_FALSE(w->close());
  EXPECT_EQ(dialogos().prompts().last().title, "Salir del Sitema");
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->VentanasCargadas(), 3);  // nothing closed
  EXPECT_FALSE(Programa().SalidaConfirmada);
  EXPECT_FALSE(dialogos().pending()) << "the user's No was taken";
  // "<falta>" shows that the key is not in the file: a refused exit must not store the window's
  // placement.
  EXPECT_EQ(leer("VENTANA", "Estado"), "<falta>");

  dialogos().answer(Answer::Yes);
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(Programa().SalidaConfirmada);
  // Qt deletes closed windows through posted events and no event loop runs here, so they are sent
  // by hand before the frames are counted.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w->Escritorio()->subWindowList().size(), 0);
  EXPECT_NE(leer("VENTANA", "Estado"), "<falta>");
}

namespace {
// A child window that guards unsaved data: it refuses to close.
class ConCambios : public QLabel {
 public:
  using QLabel::QLabel;
  // An ignored close event makes close() return false and leaves the widget open, which is what
  // the main window has to respect.
  void closeEvent(QCloseEvent* e) override { e->ignore(); }
};
}  // namespace

TEST_F(Principal_, AChildThatRefusesToCloseKeepsTheProgramOpen) {
  auto w = cargada();
  w->MostrarHija(new ConCambios("Documento sin guardar"));
  // The user agrees to leave, so what keeps the program open below is the child's refusal and not
  // the answer.
  dialogos().answer(Answer::Yes);
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->VentanasCargadas(), 3);  // the guarded window and the login window stay
  EXPECT_FALSE(Programa().SalidaConfirmada);
  EXPECT_EQ(leer("VENTANA", "Estado"), "<falta>");
}

// A window's own exit question already had the user confirm leaving: the
// main window asks nothing more, and a window guarding unsaved data still
// keeps the program open.
TEST_F(Principal_, AnExitConfirmedInAWindowIsNotAskedAgain) {
  auto w = cargada();
  auto* guardada = new ConCambios("Documento sin guardar");
  w->MostrarHija(guardada);
  // Stands for a child window that has already asked the user; no answer is scripted because no
  // question is expected.
  Programa().SalidaConfirmada = true;
  EXPECT_FALSE(w->close());
  EXPECT_EQ(w->VentanasCargadas(), 3);
  // The refused exit clears the confirmation. If it stayed set, a later close would skip the
  // question without the user having agreed to that one.
  EXPECT_FALSE(Programa().SalidaConfirmada);

  // The frame owns its widget, so deleting it removes the guarded document too without sending the
  // close event that would be ignored.
  delete guardada->parentWidget();
  // The failed close cleared the flag, so it is set again for the second attempt.
  Programa().SalidaConfirmada = true;
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(dialogos().prompts().isEmpty());
}

TEST_F(Principal_, PlacementRoundTrips) {
  QPoint donde;
  {
    auto w = cargada();
    // The window opens maximised when no placement is stored, so it is returned to the normal
    // state before being given a size that can be saved.
    w->setWindowState(Qt::WindowNoState);
    w->setGeometry(40, 60, 700, 500);
    donde = w->pos();
    dialogos().answer(Answer::Yes);
    ASSERT_TRUE(w->close());
  }
  EXPECT_EQ(leer("VENTANA", "Estado"), "0");
  // Placement is stored in twips, 1440 to the inch: at 96 dpi a pixel is 15 twips, so 700 pixels
  // give 10500.
  EXPECT_EQ(leer("VENTANA", "Ancho"), "10500") << "700 pixels at 96 dpi";
  // A second window reads the same INI file, where the profile written for the first one is still
  // present along with the saved placement.
  Principal w;
  ASSERT_TRUE(w.Cargar());
  EXPECT_FALSE(w.isMaximized());
  EXPECT_EQ(w.size(), QSize(700, 500));
  EXPECT_EQ(w.pos(), donde);
}

TEST(PosicionVentana, StoredValuesAndWhatTheyGive) {
  using A = PosicionGuardada::Accion;
  // The screen size is in twips; at 15 twips to the pixel it is 1280 by 720.
  const QSize pantalla(19200, 10800);
  // Each row holds the five stored strings and the expected result. State 2, a value that is not a
  // number, or a width of 40000 leads to maximising, and a height of 0 leaves the window as it is.
  // Otherwise the window is moved within limits: a left edge of -60 becomes 0, and a width of
  // 25000 is cut to the screen's 19200.
  struct Caso {
    const char *estado, *izq, *sup, *ancho, *alto;
    A accion;
    QRect twips;
  } casos[] = {
      {"2", "0", "0", "0", "0", A::Maximizar, {}},
      {"0", "-60", "120", "12000", "0", A::Dejar, {}},
      {"0", "-60", "120", "12000", "9000", A::Mover, QRect(0, 120, 12000, 9000)},
      {"0", "100", "100", "25000", "9000", A::Mover, QRect(100, 100, 19200, 9000)},
      {"0", "0", "0", "40000", "9000", A::Maximizar, {}},
      {"0", "abc", "0", "1000", "1000", A::Maximizar, {}},
      {"x", "0", "0", "1000", "1000", A::Maximizar, {}},
  };
  for (const auto& c : casos) {
    const auto p = CalcularPosicion(c.estado, c.izq, c.sup, c.ancho, c.alto, pantalla);
    EXPECT_EQ(p.accion, c.accion) << c.izq << " " << c.ancho;
    // The rectangle is compared just for a move, as the other two actions carry no position to
    // check.
    if (c.accion == A::Mover) {
      EXPECT_EQ(p.twips, c.twips);
    }
  }
}

TEST_F(Principal_, WithoutPlacementTheWindowOpensMaximised) {
  auto w = cargada();
  EXPECT_TRUE(w->isMaximized());
}

TEST_F(Principal_, StatusPanelTwoSummarisesTheSession) {
  auto w = cargada();
  SesionActual().PuestoActivo = 3;
  // Replaces the cost-centre lookup. It answers 3 + 4 = 7 for company "01" and -1 otherwise, so
  // the 7 in the message proves that both the session and the right company code were passed.
  w->LeerCentroCostos = [](const Sesion& s, const QString& empresa) { return empresa == "01" ? s.PuestoActivo + 4 : -1; };
  dialogos().answer(Answer::Ok, "Puesto Activo: 3\nCentro de Costos: 7\nBase de Datos: demo");
  QTest::mouseDClick(w->Panel(2), Qt::LeftButton);
  EXPECT_EQ(dialogos().prompts().last().title, "ZerbatSQL");
  QTest::mouseDClick(w->Panel(1), Qt::LeftButton);  // panel 1 does nothing
}

// A window shown through the host interface has its entry in the bar of open
// windows exactly as long as it lives.
TEST_F(Principal_, TheHostKeepsTheBarEntryOfAWindowItShows) {
  auto w = cargada();
  AnfitrionVentanas& anfitrion = *w;
  auto* v = new QLabel("V");
  v->setWindowTitle("Puestos");
  // The identifier is taken while the window lives, because it is still needed to search the bar
  // after the window has been deleted.
  const QString id = Principal::IdVentana(v);
  anfitrion.MostrarVentana(v);
  const auto entradas = [&] {
    int n = 0;
    // The comparison adds 1 for each matching entry, so a duplicate entry would show as 2 and not
    // pass as present.
    for (const auto& o : w->BarraM()->Opciones()) n += o.ID == id;
    return n;
  };
  EXPECT_EQ(entradas(), 1);
  EXPECT_TRUE(anfitrion.VentanasHijas().contains(v));
  v->parentWidget()->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(entradas(), 0);

  // A window that names its entry otherwise keeps its own caption.
  auto* f = new QLabel("F");
  f->setWindowTitle("Facturacion IMP");
  // The caption for the bar comes from this property, so the accented name can appear there while
  // the window title stays unaccented.
  f->setProperty("TituloBarra", QString::fromUtf8("Facturación IMP"));
  anfitrion.MostrarVentana(f);
  QStringList titulos;
  for (const auto& o : w->BarraM()->Opciones())
    if (o.ID == Principal::IdVentana(f)) titulos << o.Caption;
  EXPECT_EQ(titulos, QStringList{QString::fromUtf8("Facturación IMP")});
  EXPECT_EQ(f->windowTitle(), "Facturacion IMP");
}

TEST_F(Principal_, TheBarOfOpenWindowsAndTheTopButtons) {
  auto w = cargada();
  auto* a = new QLabel("A");
  a->setWindowTitle("Productos");
  auto* b = new QLabel("B");
  b->setWindowTitle("Terceros");
  w->MostrarHija(a);
  w->MostrarHija(b);
  // The entries are added by hand here; the identifier from IdVentana is what ties a click on an
  // entry to its window.
  w->BarraM()->Add("Productos", "", Principal::IdVentana(a));
  w->BarraM()->Add("Terceros", "", Principal::IdVentana(b));
  w->BarraM()->Mostrar();
  EXPECT_EQ(w->Escritorio()->activeSubWindow()->widget(), b);
  w->BarraM()->EnviarClick(1);
  EXPECT_EQ(w->Escritorio()->activeSubWindow()->widget(), a);

  w->CmdB_Click(0);  // "Menu" brings the login window to the front
  EXPECT_EQ(w->Escritorio()->activeSubWindow()->widget(), w->FrmMenu());
  // The login window is the active one at this point, so the close button has to leave all four
  // windows in place.
  w->CmdB_Click(1);  // never closes the login window
  EXPECT_EQ(w->VentanasCargadas(), 4);
  // A document must be brought to the front first, since the close button acts on the active
  // child.
  w->BarraM()->EnviarClick(2);
  w->CmdB_Click(1);  // closes the active child
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w->VentanasCargadas(), 3);
}

// A window that closes itself (its own "Cerrar Formulario") takes its frame
// with it: no empty frame stays over the launcher, which comes back to the
// front.
TEST_F(Principal_, AWindowClosingItselfLeavesNoEmptyFrame) {
  auto w = cargada();
  auto* a = new QLabel("A");
  auto* b = new QLabel("B; -- '{X}' [X]");
  w->MostrarVentana(a);
  w->MostrarVentana(b);
  ASSERT_EQ(w->VentanasCargadas(), 4);
  b->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A second pass takes any deletion that was posted while the first one ran, such as that of a
  // frame after its widget.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w->VentanasCargadas(), 3);
  // A frame without a widget would be the empty shell this test guards against.
  for (QMdiSubWindow* marco : w->Escritorio()->subWindowList()) EXPECT_TRUE(marco->widget());
  a->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w->VentanasCargadas(), 2);
  for (QMdiSubWindow* marco : w->Escritorio()->subWindowList()) EXPECT_TRUE(marco->widget());
  ASSERT_TRUE(w->Escritorio()->activeSubWindow());
  EXPECT_EQ(w->Escritorio()->activeSubWindow()->widget(), w->FrmMenu());
}

TEST_F(Principal_, HelpOpensTheHelpFileOrSaysThereIsNone) {
  auto w = cargada();
  // The help file does not exist yet, so a message naming it is expected.
  dialogos().answer(Answer::Ok, "ZerbatSQL.chm");
  w->MostrarAyuda();
  // An empty file is enough: the test checks that the path is handed to an outside program, not
  // what the file holds.
  QFile f(ruta("ZerbatSQL.chm"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  Principal otra;
  ASSERT_TRUE(otra.Cargar());
  dialogos().openWith(true);
  otra.MostrarAyuda();
  EXPECT_EQ(dialogos().openedWithProgram(), QStringList{ruta("ZerbatSQL.chm")});
}
