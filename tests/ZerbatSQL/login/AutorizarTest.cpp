// The supervisor authorisation dialog on the demo company: credentials by
// level and by the list of allowed users (an inactive supervisor refused),
// parameter rows typed through QTest with their formats, key filters,
// validation and a lookup, and the dialog opened by the permission check.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "ListaModal.h"
#include "PruebaIngreso.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/sesion/DialogoAutorizacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "tests/support/VentanaModal.h"

using zbt::ui::Answer;

namespace {

class PruebaAutorizar : public PruebaIngreso {
 protected:
  void SetUp() override {
    PruebaIngreso::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel, Puesto, Activo) VALUES "
              "('JEFE', 'j', PASSWORD('jefe'), 1, 0, -1), ('JEF', 'k', PASSWORD('jef'), 5, 0, -1), "
              "('INACTIVO', 'i', PASSWORD('inactivo'), 5, 0, 0), ('SINNIVEL', 'n', PASSWORD('sinnivel'), NULL, 0, -1), "
              "('O''NEIL', 'q', PASSWORD('a''b;--{X}[X]'), 3, 0, NULL)"});
    // The level-5 user's digest is written by his login.
    Ingresar("GERENTE", "gerente");
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
    Ingresar("CAJERO", "cajero");
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
    // The dialog is the only window that takes the keyboard.
    ventana_->hide();
  }
  std::unique_ptr<dlgAutorizar> Abrir(const QString& lista, int nivel, zbt::basic::ZbtParametros* parametros = nullptr,
                                      bool soloParametros = false) {
    auto d = std::make_unique<dlgAutorizar>();
    d->RecibirContexto(ContextoDeSesion());
    d->UsuariosReq = lista;
    d->LoginSucceeded = soloParametros;
    d->NivelRequerido = static_cast<std::uint8_t>(nivel);
    d->MensajeDlg = "Solicitando Autorizacion para: Revisar precios de Venta";
    d->Parametros = parametros;
    d->txtUserName->setText(SesionActual().UsuarioActivo);
    d->Cargar();
    d->show();
    QApplication::setActiveWindow(d.get());
    return d;
  }
  static void Escribir(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    caja->selectAll();
    QTest::keyClick(caja, Qt::Key_Backspace);
    QTest::keyClicks(caja, texto);
  }
};

TEST_F(PruebaAutorizar, LasCredencialesSeJuzganPorNivelOPorLaListaDeUsuarios) {
  const struct {
    const char* lista;
    int nivel;
    const char* usuario;
    const char* clave;
    const char* mensaje;  // "" accepted; "-" nothing happens
    const char* titulo;
  } casos[] = {
      {"", 3, "SUPERVISOR", "supervisor", "", ""},
      {"", 3, "  supervisor ", "supervisor", "", ""},
      {"", 3, "CAJERO", "cajero", "No Tiene privilegios suficiente para realizar este proceso", ""},
      {"", 3, "SINNIVEL", "sinnivel", "No Tiene privilegios suficiente para realizar este proceso", ""},
      {"", 3, "INACTIVO", "inactivo", "El usuario [INACTIVO] esta inactivo. Consulte a su Administrador", ""},
      {"", 3, " NADIE ", "x", " NADIE : No es un usuario Administrador", ""},
      {"", 3, "SUPERVISOR", "otra", "La contraseña no es válida. Vuelva a intentarlo", "Inicio de sesión"},
      {"", 3, "O'NEIL", "a'b;--{X}[X]", "", ""},
      {"", 3, "x' OR '1'='1", "x' OR '1'='1", "x' OR '1'='1: No es un usuario Administrador", ""},
      {"", 3, "   ", "", "-", ""},
      {"{JEFE} {GERENTE}", 5, "GERENTE", "gerente", "", ""},
      {"{JEFE} {GERENTE}", 5, "jefe", "jefe", "", ""},
      {"{JEFE} {GERENTE}", 5, "SUPERVISOR", "supervisor", "Usted no es un usuario Autorizado", ""},
      {"{JEFE} {GERENTE}", 5, "JEF", "jef", "Usted no es un usuario Autorizado", ""},
      {"{JEFE} {INACTIVO}", 5, "INACTIVO", "inactivo", "El usuario [INACTIVO] esta inactivo. Consulte a su Administrador", ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.usuario + std::string(" / ") + k.lista);
    dialogos().reset();
    auto d = Abrir(QString::fromLatin1(k.lista), k.nivel);
    EXPECT_EQ(d->txtUserName->text(), "CAJERO");
    const bool acepta = !*k.mensaje;
    if (!acepta && std::string(k.mensaje) != "-") dialogos().answer(Answer::Ok, QString::fromUtf8(k.mensaje));
    Escribir(d->txtUserName, QString::fromUtf8(k.usuario));
    Escribir(d->txtPassword, QString::fromUtf8(k.clave));
    QTest::keyClick(d->txtPassword, Qt::Key_Return);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(d->LoginSucceeded, acepta);
    EXPECT_EQ(d->isVisible(), !acepta);
    if (!acepta && std::string(k.mensaje) != "-") {
      EXPECT_EQ(dialogos().prompts().last().text, QString::fromUtf8(k.mensaje));
      EXPECT_EQ(dialogos().prompts().last().title, QString::fromUtf8(k.titulo));
    }
  }
  // Esc cancels.
  auto d = Abrir({}, 3);
  QTest::keyClick(d->txtUserName, Qt::Key_Escape);
  EXPECT_TRUE(d->Cancelado);
  EXPECT_FALSE(d->LoginSucceeded);
  EXPECT_FALSE(d->isVisible());
}

// A users' table that lost its key (an earlier version let the level
// accounts drop it) holds a second GERENTE at level 3 with a password of the
// intruder's: typed in the authorisation for a level-5 window, it opens
// nothing, whatever level the first row of that name holds.
TEST_F(PruebaAutorizar, UnaSegundaFilaNoHablaPorElAdministrador) {
  Preparar({"ALTER TABLE usuarios DROP PRIMARY KEY",
            "INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel, Puesto, Activo) VALUES ('GERENTE', 'x', PASSWORD('intruso'), 3, 0, -1)"});
  auto d = Abrir({}, 5);
  dialogos().answer(Answer::Ok, QString::fromUtf8("La contraseña no es válida"));
  Escribir(d->txtUserName, QStringLiteral("GERENTE"));
  Escribir(d->txtPassword, QStringLiteral("intruso"));
  QTest::keyClick(d->txtPassword, Qt::Key_Return);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_FALSE(d->LoginSucceeded);
  Preparar({"DELETE FROM usuarios WHERE IdUsuario = 'GERENTE' AND Nivel = 3", "ALTER TABLE usuarios ADD PRIMARY KEY (IdUsuario)"});
}

// GERENTE's password guessed by a level account through the company's
// function holds him; from a cashier's session the dialog then counts every
// password tried for him and the server answers each only after a pause
// that grows with the count (its scale shortened here): the tenth waits
// longer than the first, the windows go on meanwhile, and his right
// password still opens the dialog.
TEST_F(PruebaAutorizar, ElGerenteRetenidoSeDemoraCadaVezMasYNuncaQuedaFuera) {
  Preparar({"INSERT INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('PausaClaveErrada', 0, '80', 'Numero')"});
  QString intentos;
  for (int i = 0; i < 5; ++i) intentos += QStringLiteral("SELECT ingreso_clave_usuario('GERENTE', PASSWORD('adivina%1'));\n").arg(i);
  const auto r = Como(QStringLiteral("Nivel0"), intentos);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  const QString fallos = QStringLiteral("SELECT IFNULL((SELECT Fallos FROM intentos_ingreso WHERE Usuario = 'GERENTE'), 0)");
  ASSERT_EQ(sql_->scalar(fallos), "5");
  auto d = Abrir({}, 5);
  QList<qint64> esperas;
  int latidos = 0;
  QTimer latido;
  QObject::connect(&latido, &QTimer::timeout, [&latidos] { ++latidos; });
  latido.start(20);
  for (int i = 0; i < 10; ++i) {
    dialogos().answer(Answer::Ok, QString::fromUtf8("La contraseña no es válida"));
    Escribir(d->txtUserName, QStringLiteral("GERENTE"));
    Escribir(d->txtPassword, QStringLiteral("x'%1;--{X}").arg(i));
    const int antes = latidos;
    QElapsedTimer reloj;
    reloj.start();
    QTest::keyClick(d->txtPassword, Qt::Key_Return);
    esperas << reloj.elapsed();
    if (i == 9) EXPECT_GE(latidos - antes, 10) << "the windows went on during the pause";
    ASSERT_FALSE(dialogos().pending()) << i << ": " << Textos().join(" | ").toStdString();
    EXPECT_FALSE(d->LoginSucceeded);
  }
  EXPECT_EQ(sql_->scalar(fallos), "15") << "every try counted";
  EXPECT_GE(esperas.last() - esperas.first(), 500) << esperas.first() << " ms, then " << esperas.last() << " ms";
  Escribir(d->txtUserName, QStringLiteral("GERENTE"));
  Escribir(d->txtPassword, QStringLiteral("gerente"));
  QTest::keyClick(d->txtPassword, Qt::Key_Return);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(d->LoginSucceeded);
  EXPECT_EQ(sql_->scalar(fallos), "0");
}

TEST_F(PruebaAutorizar, LasFilasDeParametrosFormateanFiltranValidanYBuscan) {
  Preparar({"INSERT INTO terceros (IdTercero, TipoTercero, Nombre, Apellido) VALUES ('777Q', 1, 'O''Brien {X}', 'Ltda; --')"});
  zbt::basic::ZbtParametros p;
  p.Add("Cantidad", "NUMERO", {}, 0);
  p.Add("Fecha", "FECHA", {}, QDate(2024, 3, 15));
  p.Add("Descuento", "NUMERO", "PERCENT", 0.15);
  p.Add("Cliente", "TEXTO", {}, "*", "TERCEROS");
  p.Add("Activo", "LOGICO", "SI/NO", 0);
  p.Add("PrecioVentaMayorista05", "NUMERO", "Currency", 0);
  auto d = Abrir({}, 3, &p);
  if (qEnvironmentVariableIsSet("ZBT_CAPTURAS"))
    d->grab().save(qEnvironmentVariable("ZBT_CAPTURAS") + "/dlgAutorizar_parametros.png");
  ASSERT_EQ(d->TxtValor.size(), 6);
  auto caja = [&](int i) { return d->TxtValor[i]; };
  // Every name shows whole under the font in use, beside its box.
  for (int i = 0; i < 6; ++i) {
    const QLabel* e = d->Etiqueta[i];
    EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text())) << e->text().toStdString();
    EXPECT_LT(e->geometry().right(), caja(i)->geometry().left());
  }
  // Built: the default "*" shows empty, the percentage in its format.
  EXPECT_EQ(caja(3)->text(), "");
  EXPECT_EQ(caja(2)->text(), "15.00%");
  EXPECT_EQ(caja(1)->text(), "15/03/2024");
  EXPECT_TRUE(d->cmdBuscar[3]->isVisibleTo(d.get()));
  EXPECT_FALSE(d->cmdBuscar[0]->isVisibleTo(d.get()));
  // The first row takes the focus.
  EXPECT_TRUE(caja(0)->hasFocus());

  // A number takes digits and its marks; letters are dropped and a typed
  // point becomes the decimal comma.
  Escribir(caja(0), "1a.5b");
  EXPECT_EQ(caja(0)->text(), "1,5");
  QTest::keyClick(caja(0), Qt::Key_Tab);
  EXPECT_DOUBLE_EQ(p.Item(1).Valor().toDouble(), 1.5);
  // A date that is none keeps the focus.
  dialogos().answer(Answer::Ok, "El valor introducido en este campo debe ser una Fecha");
  Escribir(caja(1), "32/13/2024");
  QTest::keyClick(caja(1), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(caja(1)->hasFocus());
  Escribir(caja(1), "31/12/2024");
  QTest::keyClick(caja(1), Qt::Key_Return);
  EXPECT_EQ(p.Item(2).Valor().toDate(), QDate(2024, 12, 31)) << Textos().join(" | ").toStdString();
  // The percentage shows the whole number while edited and stores the fraction.
  EXPECT_TRUE(caja(2)->hasFocus());
  EXPECT_EQ(caja(2)->text(), "15");
  Escribir(caja(2), "20");
  QTest::keyClick(caja(2), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(p.Item(3).Valor().toDouble(), 0.2);
  EXPECT_EQ(caja(2)->text(), "20.00%");

  // The lookup filters third parties by the typed text, quotes and all.
  Escribir(caja(3), "Brien {X}");
  {
    auto lista = zbt::test::ElegirEnLista(0);
    QTest::mouseClick(d->cmdBuscar[3], Qt::LeftButton);
    ASSERT_TRUE(lista.vista().mostrada);
    ASSERT_FALSE(lista.vista().filas.isEmpty());
    EXPECT_EQ(lista.vista().filas[0].value(0), "777Q");
  }
  // The pick list was a window of its own; the dialog is active again.
  QApplication::setActiveWindow(d.get());

  EXPECT_EQ(caja(3)->text(), "777Q");
  EXPECT_EQ(p.Item(4).Valor().toString(), "777Q");
  EXPECT_EQ(caja(3)->property("Tag").toString(), "VALIDADO");
  {
    // Taken from the list: a second press only moves on.
    auto lista = zbt::test::ElegirEnLista(0);
    QTest::mouseClick(d->cmdBuscar[3], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(lista.vista().mostrada);
  }
  EXPECT_TRUE(caja(4)->hasFocus());
  // A flag takes only S, N, I and O; Backspace does nothing.
  caja(4)->setFocus();
  caja(4)->selectAll();
  QTest::keyClicks(caja(4), "x1s");
  QTest::keyClick(caja(4), Qt::Key_Backspace);
  QTest::keyClicks(caja(4), "i");
  EXPECT_TRUE(caja(4)->text().endsWith("si")) << caja(4)->text().toStdString();
  caja(4)->setText("si");
  QTest::keyClick(caja(4), Qt::Key_Tab);
  EXPECT_EQ(caja(4)->text(), "SI");
  EXPECT_TRUE(p.Item(5).Valor().toBool());


  // A supervisor accepts; the values are the collection's.
  Escribir(d->txtUserName, "SUPERVISOR");
  Escribir(d->txtPassword, "supervisor");
  QTest::keyClick(d->txtPassword, Qt::Key_Return);
  EXPECT_TRUE(d->LoginSucceeded);
  EXPECT_FALSE(p.Modificado());
}

TEST_F(PruebaAutorizar, ElControlDePermisosAbreElDialogoYRecibeQuienAutoriza) {
  const struct {
    const char* usuario;
    const char* clave;
    int resultado;
  } casos[] = {{"SUPERVISOR", "supervisor", -1}, {"", "", 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.usuario);
    zbt::test::AlMostrarse<dlgAutorizar> usuario([&](dlgAutorizar& d) {
      EXPECT_EQ(d.lblMsg->text(), "Solicitando Autorizacion para: Revisar precios de Venta");
      if (qEnvironmentVariableIsSet("ZBT_CAPTURAS"))
        d.grab().save(qEnvironmentVariable("ZBT_CAPTURAS") + "/dlgAutorizar.png");
      if (!*k.usuario) return QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
      Escribir(d.txtUserName, k.usuario);
      Escribir(d.txtPassword, k.clave);
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    InstalarVentanaAutorizar();
    ResultadoAutorizacion r;
    EXPECT_EQ(AutorizarProcedimiento(SesionActual(), "03_200", 5, {}, {}, {}, "BD", nullptr, &r), k.resultado);
    EXPECT_TRUE(usuario.mostrada());
    if (k.resultado == -1) EXPECT_EQ(r.UsuarioAutoriza, "SUPERVISOR");
  }
  InstalarDialogoAutorizar({});
}

}  // namespace
