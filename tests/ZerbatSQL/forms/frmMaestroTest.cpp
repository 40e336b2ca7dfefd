// The master window on a scratch company, created by class name as the
// launcher creates it, over a clients definition whose fields span two
// tables (the second keyed by the first's key). Values hold quotes, the
// placeholders' braces, brackets, ";", "--" and line breaks. The database is
// read back with the test's own connection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "Esperar.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "AnfitrionNulo.h"
#include "SesionEmpresa.h"
#include "VentanaMaestro.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/RegistroForms.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/shell/TeclasAtajo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/FilaDatos.h"
#include "libs/ZbtApp/cAplicacion.h"

using zbt::ui::Answer;

namespace {

QString Definicion(const QString& tabla) {
  return QStringLiteral(
             "[GENERAL]\nIdForm = MAE01\nTitulo = Clientes 'Mayoristas'\nFormPrg = frmMaestro\n[FINSECCION]\n\n"
             "[SECCION1]\nObjetoSQL = %1\nTipo_Obj_SQL = SQL\nTitulo = Clientes\nTabla = %1\n"
             "Llave = Codigo\nVerFormPred = -1\nNomCampoPri = Codigo\n"
             "SQL = SELECT c.Codigo, c.Nombre, c.Nota, c.Saldo, x.Ciudad, x.Codigo AS CodigoExt FROM %1 c "
             "LEFT JOIN mae_ext x ON x.Codigo = c.Codigo ORDER BY c.Codigo\n"
             "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Alto ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen ¬ ValorPred\n"
             "Cmp0 = 0 ¬ Codigo ¬ Código ¬ N:1:1-20 ¬ 1500 ¬ 0 ¬ Texto ¬ %1 ¬ Codigo ¬ Llave ¬ \n"
             "Cmp1 = 1 ¬ Nombre ¬ Nombre ¬ N:1:31-40 ¬ 4000 ¬ 0 ¬ TextoSL ¬ %1 ¬ Nombre ¬ Index ¬ \n"
             "Cmp2 = 2 ¬ Nota ¬ Nota ¬ N:2:1-40 ¬ 4000 ¬ 720 ¬ TextoML ¬ %1 ¬ Nota ¬ Index ¬ NULL\n"
             "Cmp3 = 3 ¬ Saldo ¬ Saldo ¬ N:3:1-20 ¬ 1500 ¬ 0 ¬ Numero ¬ %1 ¬ Saldo ¬ Index ¬ \n"
             "Cmp4 = 4 ¬ Ciudad ¬ Ciudad ¬ N:3:31-20 ¬ 1500 ¬ 0 ¬ Texto ¬ mae_ext ¬ Ciudad ¬ Index ¬ \n"
             "Cmp5 = 5 ¬ CodigoExt ¬ Codigo ¬ N:4:1-20 ¬ 0 ¬ 0 ¬ Texto ¬ mae_ext ¬ Codigo ¬ Llave ¬ \n"
             "[FINSECCION]\n")
      .arg(tabla)
      .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

}  // namespace

class MaestroTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("mae"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::test::PrepararSesionMaestro(ed_);
    Preparar({"CREATE TABLE mae_clientes (Codigo varchar(20) NOT NULL PRIMARY KEY, Nombre varchar(80), Nota text, "
              "Saldo decimal(14,2))",
              "CREATE TABLE mae_ext (Codigo varchar(20) NOT NULL PRIMARY KEY, Ciudad varchar(40))",
              "CREATE TRIGGER mae_ext_falla BEFORE INSERT ON mae_ext FOR EACH ROW "
              "IF NEW.Ciudad = 'FALLA' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ciudad rechazada'; END IF",
              "INSERT INTO mae_clientes VALUES ('A-1', 'Ana', NULL, 10.00)", "INSERT INTO mae_ext VALUES ('A-1', 'Cali')"});
  }

  // The window as the launcher creates it, over the definition it loaded.
  std::unique_ptr<frmMaestro> Abrir(const QString& tabla = QStringLiteral("mae_clientes")) {
    return zbt::test::AbrirMaestro(Definicion(tabla), QStringLiteral("MAE01"), ed_);
  }

  std::string Fila(const QString& codigo) {
    return sql_->scalar(QStringLiteral("SELECT CONCAT_WS('|', c.Nombre, IFNULL(c.Nota, '<null>'), IFNULL(c.Saldo, '<null>'), "
                                       "IFNULL(x.Ciudad, '<null>')) FROM mae_clientes c LEFT JOIN mae_ext x ON "
                                       "x.Codigo = c.Codigo WHERE c.Codigo = ") +
                        zbt::ado::ValorSQL(codigo))
        .value_or(QStringLiteral("<ninguna>"))
        .toStdString();
  }
};

// Open, new, save, reopen, edit: what the user typed reaches both tables
// unchanged and the reopened window shows it; the picture of the window
// is kept when ZBT_CAPTURAS names a folder.
TEST_F(MaestroTest, NewRecordSavedAndShownAgainEndToEnd) {
  struct Caso {
    QString codigo, nombre, nota, saldo, ciudad, fila;
  };
  const Caso casos[] = {
      {"O'Neil-{X}", "Ana {NUMDOC} [Cliente]; -- fin '1'", QString::fromUtf8("línea uno\r\n{NUMCOM} 'dos'; --"), "1.234,50",
       QString::fromUtf8("Cúcuta [Norte]"),
       QString::fromUtf8("Ana {NUMDOC} [Cliente]; -- fin '1'|línea uno\r\n{NUMCOM} 'dos'; --|1234.50|Cúcuta [Norte]")},
      {"Z;--9", QString(80, QChar(0x00F1)), "", "999999999999,99", "", QString(80, QChar(0x00F1)) + "|<null>|999999999999.99|"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo.toStdString());
    auto v = Abrir();
    ASSERT_TRUE(v);
    ASSERT_FALSE(v->Cancelado) << ed_.LastErrorDesc().toStdString();
    EXPECT_EQ(v->windowTitle(), "Clientes 'Mayoristas'");
    v->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get(), zbt::test::kEsperaMs));
    EXPECT_EQ(v->campo(0).Texto().toString(), "A-1") << "the first record is shown";
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    ASSERT_TRUE(v->Botones->EsNuevo());
    const QString valores[] = {c.codigo, c.nombre, c.nota, c.saldo, c.ciudad};
    for (int i = 0; i < 5; ++i) v->campo(i).setTexto(valores[i]);
    if (const QByteArray carpeta = qgetenv("ZBT_CAPTURAS"); !carpeta.isEmpty())
      v->grab().save(QDir(QString::fromLocal8Bit(carpeta)).filePath(QStringLiteral("frmMaestro.png")));
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_FALSE(v->Botones->EsNuevo());
    EXPECT_EQ(Fila(c.codigo), c.fila.toStdString());
    v.reset();

    auto otra = Abrir();
    ASSERT_TRUE(otra && !otra->Cancelado);
    otra->Botones->BuscarPASU(QStringLiteral("Codigo = ") + zbt::ado::ValorSQL(c.codigo), 0);
    EXPECT_EQ(otra->campo(0).Texto().toString(), c.codigo);
    EXPECT_EQ(otra->campo(2).Texto().toString(), c.nota);
    otra->Botones->cmdBD_Click(ComandoBarra::Editar);
    ASSERT_TRUE(otra->Botones->EsEditado());
    otra->campo(1).setTexto(QStringLiteral("Otro; -- '{NUMERO}'"));
    otra->Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_EQ(Fila(c.codigo).substr(0, 20), "Otro; -- '{NUMERO}'|");
  }
}

// A batch whose second statement is refused writes nothing: the user is
// told and shown that statement, the record stays in hand, and the first
// table holds no row.
TEST_F(MaestroTest, RefusedSecondStatementWritesNothing) {
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  v->campo(0).setTexto("B-2");
  v->campo(1).setTexto("Beto");
  v->campo(4).setTexto("FALLA");
  // The same window without the launcher row's rights offers no new record
  // and no edit, and says why.
  {
    Programa().Aplicacion->setFormsRS(std::make_shared<zbt::test::FilaLanzador>(false));
    auto sinDerechos = Abrir();
    ASSERT_TRUE(sinDerechos && !sinDerechos->Cancelado);
    dialogos().answer(Answer::Ok, "Usted no tiene permiso para crear registros en este formulario.");
    sinDerechos->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    EXPECT_FALSE(sinDerechos->Botones->EsNuevo());
    dialogos().answer(Answer::Ok, "Usted no tiene permiso para modificar registros en este formulario.");
    sinDerechos->Botones->cmdBD_Click(ComandoBarra::Editar);
    EXPECT_FALSE(sinDerechos->Botones->EsEditado());
    EXPECT_FALSE(dialogos().pending());
    Programa().Aplicacion->setFormsRS(std::make_shared<zbt::test::FilaLanzador>(true));
  }
  dialogos().choose(0, "ciudad rechazada");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_TRUE(v->Botones->EsNuevo()) << "the record stays in hand";
  EXPECT_EQ(Fila("B-2"), "<ninguna>");
  const auto& aviso = dialogos().prompts().back();
  EXPECT_EQ(aviso.title, "Error Guardando Regsitro");
  EXPECT_TRUE(aviso.text.startsWith("Ocurrio el error No. ")) << aviso.text.toStdString();
  EXPECT_TRUE(aviso.text.endsWith("\r\n\r\nEl registro no se guardo. Para ver la Sentencia SQL haga Click en el Logo"));
  EXPECT_TRUE(aviso.sql.startsWith("INSERT INTO mae_ext")) << aviso.sql.toStdString();
}

// The marker the program puts on statements whose refusal it expects is
// plain text when a user types it: a new record under a key that exists
// already is refused and told, whatever its fields hold, and the stored
// record keeps what it had in both tables.
TEST_F(MaestroTest, TypedIgnoreMarkerNeverTurnsARefusalIntoASave) {
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  const QString valores[] = {"A-1", "Ana /*IGNOREERROR*/", QString::fromUtf8("línea 1\r\n/*IGNOREERROR*/ 'x'; -- {X} [X]"),
                             "5", "/*IGNOREERROR*/ Cali"};
  for (int i = 0; i < 5; ++i) v->campo(i).setTexto(valores[i]);
  dialogos().choose(0, "Ocurrio el error No. ");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_TRUE(v->Botones->EsNuevo()) << "the record stays in hand";
  const auto& aviso = dialogos().prompts().back();
  EXPECT_EQ(aviso.title, "Error Guardando Regsitro");
  EXPECT_TRUE(aviso.text.startsWith("Ocurrio el error No. 110: ")) << "a duplicate key: " << aviso.text.toStdString();
  EXPECT_TRUE(aviso.sql.startsWith("INSERT INTO mae_clientes")) << aviso.sql.toStdString();
  EXPECT_EQ(Fila("A-1"), "Ana|<null>|10.00|Cali");
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM mae_ext").value_or(""), "1");
}

// Esc cancels the record in hand and leaves the window only once none is;
// closing with a record in hand is refused with a message, and the window
// stays open with the record as typed.
TEST_F(MaestroTest, EscCancelsAndCloseKeepsARecordInHand) {
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  v->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get(), zbt::test::kEsperaMs));
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  v->campo(0).setTexto("C-3");
  dialogos().answer(Answer::Ok, "Hay cambios sin guardar");
  EXPECT_FALSE(v->close());
  EXPECT_TRUE(v->Botones->EsNuevo());
  EXPECT_EQ(v->campo(0).Texto().toString(), "C-3");
  EXPECT_TRUE(v->isVisible());
  QTest::keyClick(v.get(), Qt::Key_Escape);
  EXPECT_FALSE(v->Botones->EsNuevo());
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  QTest::keyClick(v.get(), Qt::Key_Escape);
  EXPECT_FALSE(v->Botones->EsEditado());
  EXPECT_TRUE(v->isVisible());
  dialogos().choose(1, QString::fromUtf8("¿Que desea hacer?"));
  QTest::keyClick(v.get(), Qt::Key_Escape);
  ASSERT_TRUE(zbt::test::Esperar([&] { return !v->isVisible(); }));
  EXPECT_EQ(Fila("C-3"), "<ninguna>");
}

namespace {
// The main window as the exit question sees it: it records its close.
class PrincipalPrueba : public QWidget {
 public:
  int cierres = 0;
  bool negar = false;  // a window of the program holding changes refuses
  void closeEvent(QCloseEvent* e) override {
    ++cierres;
    if (negar) e->ignore();
    else QWidget::closeEvent(e);
  }
};
class AnfitrionSalida : public zbt::test::AnfitrionNulo {
 public:
  PrincipalPrueba principal;
  QWidget* VentanaPrincipal() override { return &principal; }
};
}  // namespace

// "Salir" asks what to leave: "Volver" keeps everything, "Cerrar Formulario"
// closes this window only (another window editing its record stays as it
// is), "Salir del Sistema" hands the close to the main window with the exit
// already confirmed (the main window closes its windows; this one closes
// none). When the main window's close is refused, the exit is no longer
// confirmed.
TEST_F(MaestroTest, ExitQuestionLeavesWhatTheUserChose) {
  AnfitrionSalida host;
  struct Caso {
    int respuesta;
    bool negada;
    bool ventanaAbierta;
    int cierresPrincipal;
  };
  const Caso casos[] = {{2, false, true, 0}, {1, false, false, 0}, {0, false, true, 1}, {0, true, true, 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.respuesta);
    SCOPED_TRACE(c.negada);
    Programa().SalidaConfirmada = false;
    host.principal.cierres = 0;
    host.principal.negar = c.negada;
    auto f = zbt::app::LeerDefinicionTexto(Definicion("mae_clientes"), "MAE01");
    Programa().Aplicacion->setFormLoad(f);
    std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("frmMaestro"), zbt::test::ContextoLanzador(ed_, &host)));
    auto* v = qobject_cast<frmMaestro*>(w.get());
    ASSERT_TRUE(v && !v->Cancelado);
    auto otra = Abrir();
    ASSERT_TRUE(otra && !otra->Cancelado);
    v->show();
    otra->show();
    otra->Botones->cmdBD_Click(ComandoBarra::Editar);
    otra->campo(1).setTexto(QStringLiteral("a medias; -- '{X}'"));
    dialogos().choose(c.respuesta, QString::fromUtf8("¿Que desea hacer?"));
    v->Botones->cmdBD_Click(ComandoBarra::Salir);
    const auto& p = dialogos().prompts().back();
    EXPECT_EQ(p.title, "Salir del Sistema");
    EXPECT_EQ(p.buttons, "Salir del Sistema; Cerrar Formulario; Volver");
    QTest::qWait(20);
    EXPECT_EQ(v->isVisible(), c.ventanaAbierta);
    EXPECT_EQ(host.principal.cierres, c.cierresPrincipal);
    EXPECT_EQ(Programa().SalidaConfirmada, c.respuesta == 0 && !c.negada);
    EXPECT_TRUE(otra->Botones->EsEditado()) << "another window's record is left alone";
    EXPECT_EQ(otra->campo(1).Texto().toString(), "a medias; -- '{X}'");
    otra->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }
  Programa().SalidaConfirmada = false;
}

// Ctrl and a letter press the toolbar's buttons: the record commands only
// while browsing, cancel and save only while a record is in hand; Ctrl with
// Shift, and letters of no button, do nothing. The keys reach the window
// before the field that has the focus.
TEST_F(MaestroTest, CtrlLettersPressTheToolbarButtons) {
  CargarTeclasAtajo();
  Preparar({"INSERT INTO mae_clientes VALUES ('B-1', 'Beto', NULL, 0)"});
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  v->show();
  v->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(v.get(), zbt::test::kEsperaMs));
  struct Caso {
    Qt::Key tecla;
    Qt::KeyboardModifiers mods;
    QString estado;  // after the key: N new, E edited, - browsing, and the code shown
  };
  const Caso casos[] = {
      {Qt::Key_G, Qt::ControlModifier, "-A-1"},                           // save while browsing: nothing
      {Qt::Key_S, Qt::ControlModifier, "-B-1"},                           // next record
      {Qt::Key_P, Qt::ControlModifier, "-A-1"},                           // first record
      {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, "-A-1"},       // with Shift: nothing
      {Qt::Key_Q, Qt::ControlModifier, "-A-1"},                           // no button
      {Qt::Key_E, Qt::ControlModifier, "EA-1"},
      {Qt::Key_N, Qt::ControlModifier, "EA-1"},                           // new while editing: nothing
      {Qt::Key_D, Qt::ControlModifier, "-A-1"},                           // cancel
      {Qt::Key_N, Qt::ControlModifier, "N"},
  };
  auto estado = [&] {
    if (v->Botones->EsNuevo()) return QString("N");
    return QString(v->Botones->EsEditado() ? "E" : "-") + v->campo(0).Texto().toString();
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(QKeySequence(c.tecla | c.mods).toString().toStdString());
    v->campo(1).txtCampo()->setFocus();
    QTest::keyClick(v->campo(1).txtCampo(), c.tecla, c.mods);
    EXPECT_EQ(estado(), c.estado);
  }
  v->campo(0).setTexto("K-1 {X}");
  QTest::keyClick(v->campo(1).txtCampo(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_FALSE(v->Botones->EsNuevo());
  EXPECT_EQ(Fila("K-1 {X}"), "|<null>|0.00|");

  dialogos().choose(0, "Este formulario [MAE01] esta definido en el Archivo de Recursos");
  QTest::keyClick(v.get(), Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
}

// Only the watching definition refreshes by itself, every 10 s, and never
// over a record in hand.
TEST_F(MaestroTest, TimedRefreshOnlyForTheWatchingDefinition) {
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  EXPECT_FALSE(v->TMP->isActive());
  auto f = zbt::app::LeerDefinicionTexto(Definicion("mae_clientes").replace("IdForm = MAE01", "IdForm = Q0305"), "Q0305");
  ASSERT_TRUE(f);
  Programa().Aplicacion->setFormLoad(f);
  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("frmMaestro"), zbt::test::ContextoLanzador(ed_)));
  auto* q = qobject_cast<frmMaestro*>(w.get());
  ASSERT_TRUE(q && !q->Cancelado);
  EXPECT_TRUE(q->TMP->isActive());
  EXPECT_EQ(q->TMP->interval(), 10000);
  // Its ticks are the test's from here: on a loaded machine ten seconds may
  // pass before the checks below, and a tick of its own would refresh early.
  q->TMP->stop();
  q->show();
  q->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(q, zbt::test::kEsperaMs));
  const auto cuantos = [&] { return q->Botones->ConjuntoDatos()->recordCount(); };
  ASSERT_EQ(cuantos(), 1);
  Preparar({"INSERT INTO mae_clientes VALUES ('R-1', 'Otra estacion', NULL, 0)"});
  q->Botones->cmdBD_Click(ComandoBarra::Editar);
  q->RefrescoTemporizado();
  EXPECT_EQ(cuantos(), 1) << "nothing is re-read over a record in hand";
  q->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  q->RefrescoTemporizado();
  EXPECT_EQ(cuantos(), 2);
}

// A definition whose records cannot be read leaves the window cancelled,
// so the launcher never shows it.
TEST_F(MaestroTest, UnreadableDefinitionCancelsTheWindow) {
  dialogos().choose(0, "mae_no_existe");
  auto v = Abrir(QStringLiteral("mae_no_existe"));
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->Cancelado);
  EXPECT_TRUE(v->property("Cancelado").toBool());
}
