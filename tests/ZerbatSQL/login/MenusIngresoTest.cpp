// The main window's menus the login shows and hides, and how the login tells
// a lost server, rows held by another workstation and any other failure apart.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <map>

#include "PruebaIngreso.h"
#include "ScriptedDialogs.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/login/PasoIngreso.h"
#include "tests/support/AnfitrionNulo.h"

namespace {

// A main window reduced to its named menus, every one hidden at first as the
// main window leaves them until a login.
class AnfitrionMenus : public zbt::test::AnfitrionNulo {
 public:
  QAction* Menu(const QString& nombre) const override {
    auto& a = menus_[nombre];
    if (!a) {
      a = std::make_unique<QAction>(nombre);
      a->setVisible(false);
    }
    return a.get();
  }
  bool Visible(const char* nombre) const { return Menu(QLatin1String(nombre))->isVisible(); }

 private:
  mutable std::map<QString, std::unique_ptr<QAction>> menus_;
};

// A main window whose other child window is the test's: a frame that
// refuses to close while it holds changes.
class MarcoConCambios : public QWidget {
 public:
  bool conCambios = true;
  void closeEvent(QCloseEvent* e) override {
    if (conCambios) e->ignore();
    else e->accept();
  }
};
class AnfitrionSalida : public AnfitrionMenus {
 public:
  QList<QWidget*> hijas;
  QWidget principal;
  QList<QWidget*> VentanasHijas() const override {
    QList<QWidget*> abiertas;
    for (QWidget* w : hijas)
      if (!w->parentWidget() || w->parentWidget()->isVisible()) abiertas << w;
    return abiertas;
  }
  QWidget* VentanaPrincipal() override { return &principal; }
};

class MenusIngreso : public PruebaIngreso {
 protected:
  void SetUp() override {
    PruebaIngreso::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    anterior_ = Programa().Anfitrion;
    Programa().Anfitrion = &host_;
  }
  void TearDown() override {
    Programa().Anfitrion = anterior_;
    PruebaIngreso::TearDown();
  }
  AnfitrionMenus host_;
  AnfitrionVentanas* anterior_ = nullptr;
};

}  // namespace

TEST_F(MenusIngreso, SistemaAndPosFollowTheSessionAndTheSupportMenusOnlyRoot) {
  const struct {
    const char* usuario;
    QString clave;
    bool soporte;
  } casos[] = {{"GERENTE", "gerente", false}, {"root", server_->password, true}, {"CAJERO", "cajero", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.usuario);
    Ingresar(c.usuario, c.clave);
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(host_.Visible("mnuSistema"));
    EXPECT_TRUE(host_.Visible("mnuPOS"));
    EXPECT_EQ(host_.Visible("mnuAct(0)"), c.soporte);
    EXPECT_EQ(host_.Visible("MnuSoporte"), c.soporte);
    // Closing the session hides the session's menus again.
    dialogos().choose(1, "¿Que desea hacer?");
    ventana_->cmdSalir_Click();
    EXPECT_FALSE(host_.Visible("mnuSistema"));
    EXPECT_FALSE(host_.Visible("mnuPOS"));
    ventana_->Ok = false;
  }
  // A name typed ROOT is not the server's root: the support item is hidden
  // at once, before any check.
  host_.Menu("mnuAct(0)")->setVisible(true);
  Ingresar("ROOT", server_->password);
  EXPECT_FALSE(host_.Visible("mnuAct(0)"));
  EXPECT_FALSE(host_.Visible("MnuSoporte"));
}

TEST_F(MenusIngreso, TheScreenScaleIsTakenAgainstTheDrawnSize) {
  const QSize s = QGuiApplication::primaryScreen()->size();
  EXPECT_FLOAT_EQ(Programa().EscalaPantallaX, s.width() / 1024.0f);
  EXPECT_FLOAT_EQ(Programa().EscalaPantallaY, s.height() / 728.0f);
}

TEST_F(MenusIngreso, ALostServerHeldRowsAndOtherFailuresAreToldApart) {
  Preparar({"CREATE TABLE paso_ingreso (id INT PRIMARY KEY, v INT) ENGINE=InnoDB", "INSERT INTO paso_ingreso VALUES (1, 0)"});
  zbt::ado::ZbtADO ed;
  ASSERT_TRUE(zbt::test::Conectar(ed, *server_, db_->name()));
  ASSERT_TRUE(ed.ExecuteSQL("SET SESSION innodb_lock_wait_timeout = 1"));
  const QString servidor = Programa().ServidorBD;

  // Another workstation holds the row: "Espere..." with Retry (the statement
  // runs again) and Cancel (the login stops); nothing is written.
  zbt::ado::ZbtADO otro;
  ASSERT_TRUE(zbt::test::Conectar(otro, *server_, db_->name()));
  ASSERT_TRUE(otro.ExecuteSQL("START TRANSACTION"));
  ASSERT_TRUE(otro.ExecuteSQL("SELECT * FROM paso_ingreso WHERE id = 1 FOR UPDATE"));
  dialogos().answer(zbt::ui::Answer::Retry, "Otro usuario está modificando los mismos datos");
  dialogos().answer(zbt::ui::Answer::Cancel, "Otro usuario está modificando los mismos datos");
  EXPECT_FALSE(PasoIngreso(ed, "UPDATE paso_ingreso SET v = 1 WHERE id = 1"));
  EXPECT_FALSE(dialogos().pending());
  for (const auto& p : dialogos().prompts()) EXPECT_EQ(p.title, "Espere...");
  ASSERT_TRUE(otro.ExecuteSQL("ROLLBACK"));
  EXPECT_EQ(sql_->scalar("SELECT v FROM paso_ingreso"), "0");

  // Any other failure: the one error prompt; Ignore goes on.
  dialogos().reset();
  dialogos().choose(2, "Ocurrio el error");  // Abortar; Reintentar; Ignorar
  EXPECT_TRUE(PasoIngreso(ed, "UPDATE paso_ingreso SET no_existe = 1 -- ; {X} [X] 'x'"));
  EXPECT_EQ(dialogos().prompts().value(0).title, "Error inesperado");

  // The server gone: its name in the title, OK, and the login stops.
  dialogos().reset();
  dialogos().answer(zbt::ui::Answer::Ok, "No se pudo conectar al Servidor: " + servidor);
  ed.CerrarCN();
  EXPECT_FALSE(PasoIngreso(ed, "UPDATE paso_ingreso SET v = 2 WHERE id = 1"));
  EXPECT_EQ(dialogos().prompts().value(0).title, "Error Conectando a: " + servidor);

  // Raised errors: the old layer's numbers keep their meaning; Retry on held
  // rows asks for the login to run again.
  const struct {
    long numero;
    zbt::ui::Answer respuesta;
    const char* titulo;
    bool otraVez;
  } errores[] = {{-2147467259L, zbt::ui::Answer::Ok, "Error Conectando a: ", false},
                 {3008, zbt::ui::Answer::Retry, "Espere...", true},
                 {3008, zbt::ui::Answer::Cancel, "Espere...", false},
                 {13, zbt::ui::Answer::Retry, "Error inesperado", false}};
  for (const auto& e : errores) {
    dialogos().reset();
    dialogos().answer(e.respuesta);
    if (e.numero == 13) dialogos().answer(zbt::ui::Answer::Abort);
    EXPECT_EQ(ErrorIngreso(e.numero, "descripcion"), e.otraVez) << e.numero;
    EXPECT_TRUE(dialogos().prompts().value(0).title.startsWith(e.titulo)) << e.numero;
  }
}

// "Salir del Sistema" refused by a window holding changes leaves the exit
// unconfirmed: the program goes on, and the launcher still refuses a plain
// close. Once that window lets go, the program ends.
TEST_F(MenusIngreso, UnaSalidaRehusadaQuedaSinConfirmar) {
  AnfitrionSalida salida;
  Programa().Anfitrion = &salida;
  MarcoConCambios marco;
  auto* hija = new QWidget(&marco);
  marco.show();
  salida.hijas = {ventana_.get(), hija};
  dialogos().choose(0, QString::fromUtf8("¿Que desea hacer?"));
  ventana_->cmdSalir_Click();
  EXPECT_FALSE(Programa().SalidaConfirmada);
  EXPECT_EQ(finPrograma_, 0);
  EXPECT_TRUE(marco.isVisible());
  EXPECT_FALSE(ventana_->close()) << "the launcher is not closed behind the user's back";

  marco.conCambios = false;
  dialogos().choose(0, QString::fromUtf8("¿Que desea hacer?"));
  ventana_->cmdSalir_Click();
  EXPECT_FALSE(marco.isVisible());
  EXPECT_TRUE(Programa().SalidaConfirmada);
  EXPECT_EQ(finPrograma_, 1);
  Programa().SalidaConfirmada = false;
  Programa().Anfitrion = &host_;
}
