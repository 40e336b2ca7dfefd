// The new-record window reached from a field of the master window: F3
// opens it modally on a new record, the record saved there is written by
// the session's connection and its key comes back into the field; F6 with a
// key that names no record closes it with a message and hands back nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "Esperar.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "VentanaMaestro.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/FrmNR.h"
#include "ZerbatSQL/accounting/ReglasMaestro.h"
#include "ZerbatSQL/forms/PasoGuardado.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Twips.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"

using zbt::test::CampoDef;
using zbt::ui::Answer;

class NuevoRegistroTest : public zbt::test::SesionMaestro {
 protected:
  QString etiqueta() const override { return QStringLiteral("mnr"); }

  void SetUp() override {
    SesionMaestro::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The Forms folder (by the code's second and third letters) is read first for root.
    SesionActual().UsuarioActivo = QStringLiteral("root");
    ConectarAplicacion(*Programa().Aplicacion);
    Preparar({"CREATE TABLE mae_cli (Codigo varchar(20) NOT NULL PRIMARY KEY, Nombre varchar(40))",
              "CREATE TABLE mae_ped (Pedido varchar(20) NOT NULL PRIMARY KEY, Cliente varchar(20))",
              "INSERT INTO mae_ped VALUES ('P-1', '')"});
    QString clientes = zbt::test::DefinicionMaestro(
        "MAE05", "MAE_CLI", "mae_cli", "Codigo", "SELECT Codigo, Nombre FROM mae_cli ORDER BY Codigo",
        {{"Codigo", "Texto", "mae_cli", "Codigo", "Llave"}, {"Nombre", "Texto", "mae_cli", "Nombre"}});
    clientes.replace("VerFormPred = -1", "VerFormPred = -1\r\nModoRefresh = NORMAL");
    const QString carpeta = RutaApp() + "/Forms/AE";
    QDir().mkpath(carpeta);
    QFile f(carpeta + "/MAE05.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(clientes.toUtf8());
  }

  std::unique_ptr<frmMaestro> AbrirPedidos() {
    auto v = zbt::test::AbrirMaestro(
        zbt::test::DefinicionMaestro("MAE06", "MAE_PED", "mae_ped", "Pedido", "SELECT Pedido, Cliente FROM mae_ped",
                                     {{"Pedido", "Texto", "mae_ped", "Pedido", "Llave"},
                                      {"Cliente", "Texto", "mae_ped", "Cliente", "Index", "", "", "", "", "MAE05"}}),
        "MAE06", ed_);
    EXPECT_TRUE(v && !v->Cancelado);
    if (v) {
      v->show();
      v->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(v.get(), zbt::test::kEsperaMs));
    }
    return v;
  }
};

TEST_F(NuevoRegistroTest, F3CreatesTheRecordAndHandsBackItsKey) {
  auto v = AbrirPedidos();
  ASSERT_TRUE(v);
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  QLineEdit* cliente = v->campo(1).txtCampo();
  cliente->setFocus();
  dialogos().choose(0, "<<  N'1;--  >>");
  // Watches for the new-record window from the moment F3 goes in: it fills
  // and saves the record once the window has started it. A window that never
  // gets there is closed after a minute, so the test fails instead of hanging.
  bool visto = false;
  QElapsedTimer reloj;
  reloj.start();
  QTimer vigia;
  vigia.setInterval(50);
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* nr = qobject_cast<FrmNR*>(modal);
    if (!nr || !nr->Maestro()->Botones->EsNuevo()) {
      if (modal && reloj.elapsed() > 60000) modal->hide();
      return;
    }
    vigia.stop();
    visto = true;
    nr->Maestro()->campo(0).setTexto("N'1;--");
    nr->Maestro()->campo(1).setTexto("Nuevo {X} [Y]");
    nr->Maestro()->Botones->cmdBD_Click(ComandoBarra::Guardar);
  });
  vigia.start();
  QTest::keyClick(cliente, Qt::Key_F3);
  vigia.stop();
  EXPECT_TRUE(visto) << "the new-record window opened modally on a new record";
  EXPECT_EQ(cliente->text(), "N'1;--");
  EXPECT_EQ(sql_->scalar("SELECT Nombre FROM mae_cli WHERE Codigo = " + zbt::ado::ValorSQL("N'1;--")), "Nuevo {X} [Y]");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_EQ(sql_->scalar("SELECT Cliente FROM mae_ped WHERE Pedido = 'P-1'"), "N'1;--");
}

TEST_F(NuevoRegistroTest, F6WithAnUnknownKeyReturnsNothing) {
  auto v = AbrirPedidos();
  ASSERT_TRUE(v);
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  QLineEdit* cliente = v->campo(1).txtCampo();
  v->campo(1).setTexto("NO'EXISTE");
  cliente->setFocus();
  dialogos().answer(Answer::Ok, "No existen Articulos que cumplan con el criterio de Busqueda");
  QTest::keyClick(cliente, Qt::Key_F6);
  EXPECT_EQ(cliente->text(), "NO'EXISTE");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}

// The new-record window's follow-up steps: a server asking for its
// privileges to be reloaded (in any letter case) only gets the restart
// notice and the follow-up goes on; any other error is the error prompt,
// where Retry runs the step again and Abort stops the follow-up.
TEST_F(NuevoRegistroTest, FollowUpErrorsGetTheRestartNoticeOrTheErrorPrompt) {
  Preparar({"CREATE PROCEDURE mae_falla(m varchar(120)) SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = m"});
  struct Caso {
    QString mensaje;
    Answer respuesta;  // Ok for the notice
    bool sigue;
  };
  const Caso casos[] = {
      {"Access denied; you need (at least one of) the RELOAD privilege(s) for this operation", Answer::Ok, true},
      {"you need the reload Privilege; -- '{X}'", Answer::Ok, true},
      {"otra falla [X]; -- 'uno'", Answer::Abort, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensaje.toStdString());
    dialogos().answer(c.respuesta, c.respuesta == Answer::Ok ? QStringLiteral("no surtiran efecto") : c.mensaje);
    EXPECT_EQ(PasoDespuesDeGuardar(ed_, [&] { ed_.ExecuteSQL("CALL mae_falla(" + zbt::ado::ValorSQL(c.mensaje) + ")"); }),
              c.sigue);
    EXPECT_EQ(dialogos().prompts().back().title,
              c.respuesta == Answer::Ok ? QStringLiteral("Cuenta de usuario limitada") : QStringLiteral("Error inesperado"));
  }
  int corridas = 0;
  dialogos().answer(Answer::Retry, "segunda");
  EXPECT_TRUE(PasoDespuesDeGuardar(ed_, [&] {
    ed_.ExecuteSQL(++corridas == 1 ? QStringLiteral("CALL mae_falla('segunda')") : QStringLiteral("DO 1"));
  }));
  EXPECT_EQ(corridas, 2);
}

// The window takes the room of its fields: 2000 twips under the lowest and
// 1000 beside the widest.
TEST_F(NuevoRegistroTest, TheWindowFitsItsFields) {
  Programa().Aplicacion->setFormLoad(zbt::app::LeerDefinicionTexto(
      zbt::test::DefinicionMaestro("MAE08", "MAE_CLI", "mae_cli", "Codigo", "SELECT Codigo, Nombre FROM mae_cli",
                                   {{"Codigo", "Texto", "mae_cli", "Codigo", "Llave"},
                                    {"Nombre", "Texto", "mae_cli", "Nombre"}}),
      "MAE08"));
  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("FrmNR"), zbt::test::ContextoLanzador(ed_)));
  auto* nr = qobject_cast<FrmNR*>(w.get());
  ASSERT_TRUE(nr && !nr->Cancelado);
  const Campo& ultimo = nr->Maestro()->campo(1);
  const QRect r(ultimo.mapTo(nr, QPoint(0, 0)), ultimo.size());
  EXPECT_EQ(nr->height(), r.bottom() + 1 + zbt::ui::twipsToPixels(2000));
  EXPECT_GE(nr->width(), r.right() + 1 + zbt::ui::twipsToPixels(1000));
}

// The status bar in the new-record window: the error's number and text when
// the accounts cannot be read (the master window keeps its own wording),
// and the next field's help when a field hands its article group on.
TEST_F(NuevoRegistroTest, StatusBarTextsOfTheNewRecordWindow) {
  QStringList estado;
  zbt::ui::setStatusSink([&](const QString& texto, int panel) {
    if (panel == 1) estado << texto;
  });
  Preparar({"RENAME TABLE puc TO puc_fuera"});
  EXPECT_FALSE(ChequeoCuenta(ed_, "110505", true, false));
  const QString maestro = estado.value(0);
  EXPECT_FALSE(ChequeoCuenta(ed_, "110505", true, true));
  const QString nuevo = estado.value(1);
  const QString error = QString::number(ed_.LastErrorNumber()) + ": " + ed_.LastErrorDesc();
  Preparar({"RENAME TABLE puc_fuera TO puc"});
  EXPECT_TRUE(maestro.startsWith("Error ") && maestro.endsWith(" en el evento Antes de Guardar")) << maestro.toStdString();
  EXPECT_TRUE(error.contains("puc")) << error.toStdString();
  EXPECT_EQ(nuevo, QString::fromUtf8("Ocurrió el error ") + error);

  Programa().Aplicacion->setFormLoad(zbt::app::LeerDefinicionTexto(
      zbt::test::DefinicionMaestro("MAE09", "MAE_CLI", "mae_cli", "Codigo", "SELECT Codigo, Nombre FROM mae_cli",
                                   {{"Codigo", "Texto", "mae_cli", "Codigo", "Llave", "", "", "", "Codigo del grupo"},
                                    {"Nombre", "Texto", "mae_cli", "Nombre", "Index", "", "", "", "Nombre [X]; -- {GRUPO}"}}),
      "MAE09"));
  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("FrmNR"), zbt::test::ContextoLanzador(ed_)));
  auto* nr = qobject_cast<FrmNR*>(w.get());
  ASSERT_TRUE(nr && !nr->Cancelado);
  estado.clear();
  nr->Maestro()->campo(0).setTexto(QStringLiteral("8501.10"));
  emit nr->Maestro()->campo(0).CambioGrupo();
  zbt::ui::setStatusSink({});
  EXPECT_EQ(nr->Maestro()->campo(1).GrupoArt(), "8501.10");
  EXPECT_TRUE(estado.contains("Nombre [X]; -- {GRUPO}")) << estado.join(" | ").toStdString();
}
