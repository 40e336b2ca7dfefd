// The users window of a manager logged in as himself, not as root: the
// accounts' environment is his own server account from the login on (again
// after a lost connection runs the login anew), a level typed above his own
// empties the box and "Guardar" then refuses it instead of saving level 0,
// and a save that needs a server account he cannot manage writes nothing.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "ClienteMariaDB.h"
#include "Esperar.h"
#include "PruebaIngreso.h"
#include "PruebaUsuarios.h"
#include "Teclear.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/RegistroLogin.h"
#include "ZerbatSQL/login/frmUsuarios.h"
#include "libs/ZbtAdoDB/Comillas.h"

using zbt::ui::Answer;
using zbt::test::ClickEn;
using zbt::test::Teclear;

namespace {

const QString kNivelInvalido = QStringLiteral("No ha especificado un Nivel de Seguridad válido para este Usuario");

class UsuariosConSuCuenta : public PruebaIngreso {
 protected:
  void TearDown() override {
    usuarios_.reset();
    for (const QString& u : cuentas_) sql_->exec(sentenciaEliminarCuenta(u));
    PruebaIngreso::TearDown();
  }
  // Logs in as that demo user, with his own password, and opens "Usuarios".
  void Entrar(const QString& usuario) {
    Ingresar(usuario, usuario.toLower());
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(AbrirUsuarios());
  }
  void AbrirUsuarios() {
    RegistrarVentanasLogin();
    usuarios_.reset(qobject_cast<frmUsuarios*>(CrearVentana(QStringLiteral("frmUsuarios"), ContextoDeSesion())));
    ASSERT_TRUE(usuarios_);
    usuarios_->resize(1100, 650);
    usuarios_->show();
  }
  void Click(int comando) { QTest::mouseClick(usuarios_->CmdUser(comando), Qt::LeftButton); }
  void Escribir(int caja, const QString& texto) { Teclear(usuarios_->TxtUser(caja), texto); }
  // The account the accounts' environment works as.
  QString CuentaDeCuentas() { return Programa().ADOUsuarios->Formula(QStringLiteral("CURRENT_USER()")).toString(); }
  QString Columna(const QString& usuario, const char* columna) {
    return sql_->scalar(QStringLiteral("SELECT %1 FROM usuarios WHERE IdUsuario = %2")
                            .arg(QLatin1String(columna), zbt::ado::ValorSQL(usuario)))
        .value_or(QStringLiteral("<ninguno>"));
  }
  // Whether that account opens the company with that password.
  bool Entra(const QString& usuario, const QString& clave) {
    zbt::test::ServerConfig s = *server_;
    s.user = usuario;
    s.password = clave;
    return zbt::test::TestConnection(s, db_->name()).ok();
  }
  QString Derechos(const QString& usuario) {
    return sql_->rows(QStringLiteral("SHOW GRANTS FOR %1@'%'").arg(zbt::ado::ValorSQL(usuario))).join(QLatin1Char('\n'));
  }
  // A user name no other run uses (accounts are server-wide), dropped at the end.
  QString Nombre(const char* base) {
    const QString n = QLatin1String(base) + zbt::test::uniqueName(QString()).right(5);
    cuentas_ << n;
    return n;
  }
  // Lost for good, the session connection runs the login again with the boxes.
  void Reconectar() {
    const Sesion* antes = &SesionActual();
    ASSERT_TRUE(sql_->exec("KILL " + EnSesion("CONNECTION_ID()")));
    EXPECT_FALSE(ventana_->fmED().ExecuteSQL("UPDATE usuarios SET Nombre = Nombre WHERE IdUsuario = 'GERENTE'"));
    ASSERT_TRUE(zbt::test::Esperar([&] { return &SesionActual() != antes; })) << Textos().join(" | ").toStdString();
    ASSERT_TRUE(ventana_->Ok);
  }

  // Five wrong passwords given to the guest's user list for the user,
  // texts as an intruder types them.
  void Retener(const QString& usuario) {
    QString intentos;
    for (int i = 0; i < 5; ++i)
      intentos += QStringLiteral("CALL ingreso_usuarios(%1, PASSWORD('a''b;--{X}[X]%2'));\n").arg(zbt::ado::ValorSQL(usuario)).arg(i);
    const auto r = Como(QStringLiteral("Invitado"), intentos);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
  }
  // A click on the user's row of the list, where the mouse puts it.
  void PulsarUsuario(const QString& usuario) {
    QTreeWidget* lista = usuarios_->LstUsuarios();
    const auto filas = lista->findItems(usuario, Qt::MatchFixedString, 0);
    ASSERT_EQ(filas.size(), 1) << usuario.toStdString();
    lista->scrollToItem(filas.first());
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(filas.first()).center());
    ASSERT_EQ(usuarios_->UsuarioSeleccionado(), usuario);
  }
  QString Estado(const QString& usuario) {
    const auto filas = usuarios_->LstUsuarios()->findItems(usuario, Qt::MatchFixedString, 0);
    return filas.size() == 1 ? filas.first()->text(2) : QStringLiteral("<sin fila>");
  }
  // The window's held-user line and its button, found as a person sees them.
  QLabel* Retenido() const { return usuarios_->findChild<QLabel*>(QStringLiteral("LblRetenido")); }
  QPushButton* Liberar() const { return usuarios_->findChild<QPushButton*>(QStringLiteral("CmdLiberar")); }
  QString Cuenta(const QString& usuario) {
    return sql_->scalar(QStringLiteral("SELECT CONCAT(Fallos, ' ', DATE_FORMAT(Ultimo, '%d/%m/%Y %H:%i:%s')) FROM intentos_ingreso "
                                       "WHERE Usuario = %1").arg(zbt::ado::ValorSQL(usuario)))
        .value_or(QStringLiteral("<libre>"));
  }

  std::unique_ptr<frmUsuarios> usuarios_;
  QStringList cuentas_;
};

const QString kDemasiados = QStringLiteral("Demasiados intentos");

// The guest's wrong passwords hold CAJERO: his right one is refused. No
// shared account frees him, from the mariadb client nor from a level-3
// session's window, where he shows held and "Liberar" stays disabled. root's
// login names him; GERENTE sees him held in the users window, with the count
// and the time of the last wrong password, clicks "Liberar", and CAJERO
// logs in.
TEST_F(UsuariosConSuCuenta, UnCajeroRetenidoSeVeYElGerenteLoLibera) {
  ASSERT_NO_FATAL_FAILURE(Retener(QStringLiteral("CAJERO")));
  const QString retenido = Cuenta(QStringLiteral("CAJERO"));
  ASSERT_TRUE(retenido.startsWith(QStringLiteral("5 "))) << retenido.toStdString();
  dialogos().answer(Answer::Ok, kDemasiados);
  Ingresar(QStringLiteral("CAJERO"), QStringLiteral("cajero"));
  EXPECT_FALSE(ventana_->Ok);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();

  for (const char* cuenta : {"Invitado", "Nivel0", "Nivel1", "Nivel2", "Nivel3"}) {
    SCOPED_TRACE(cuenta);
    const auto r = Como(QLatin1String(cuenta), QStringLiteral("CALL ingreso_liberar_usuario('CAJERO')"));
    EXPECT_FALSE(r.ok);
    // The guest may not call it at all; the levels are refused by the routine.
    EXPECT_TRUE(r.error.contains(QLatin1String(QByteArray(cuenta) == "Invitado" ? "ERROR 1370" : "ERROR 1644")))
        << r.error.toStdString();
  }
  EXPECT_EQ(Cuenta(QStringLiteral("CAJERO")), retenido);

  ASSERT_NO_FATAL_FAILURE(Entrar(QStringLiteral("SUPERVISOR")));
  EXPECT_EQ(Estado(QStringLiteral("CAJERO")), QStringLiteral("Retenido"));
  ASSERT_NO_FATAL_FAILURE(PulsarUsuario(QStringLiteral("CAJERO")));
  ASSERT_TRUE(Retenido() && Liberar());
  EXPECT_TRUE(Retenido()->isVisible());
  EXPECT_FALSE(Liberar()->isEnabled());
  QTest::mouseClick(Liberar(), Qt::LeftButton);
  EXPECT_EQ(Cuenta(QStringLiteral("CAJERO")), retenido);
  usuarios_.reset();

  dialogos().answer(Answer::Ok, QStringLiteral("CAJERO: 5 claves erradas"));
  Ingresar(QStringLiteral("root"), server_->password);
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_FALSE(dialogos().pending()) << "root's login names the users held: " << Textos().join(" | ").toStdString();

  ASSERT_NO_FATAL_FAILURE(Entrar(QStringLiteral("GERENTE")));
  EXPECT_EQ(Estado(QStringLiteral("CAJERO")), QStringLiteral("Retenido"));
  EXPECT_EQ(Estado(QStringLiteral("VENDEDOR")), QString());
  ASSERT_NO_FATAL_FAILURE(PulsarUsuario(QStringLiteral("VENDEDOR")));
  EXPECT_FALSE(Retenido()->isVisible());
  ASSERT_NO_FATAL_FAILURE(PulsarUsuario(QStringLiteral("CAJERO")));
  EXPECT_TRUE(Retenido()->isVisible());
  EXPECT_TRUE(Retenido()->text().contains(QStringLiteral("5 claves erradas"))) << Retenido()->text().toStdString();
  EXPECT_TRUE(Retenido()->text().contains(retenido.mid(2))) << "the time of the last wrong password: " << Retenido()->text().toStdString();
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
    usuarios_->grab().save(QDir(capturas).filePath(QStringLiteral("usuarios_retenido.png")));
  ASSERT_TRUE(Liberar()->isEnabled());
  QTest::mouseClick(Liberar(), Qt::LeftButton);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Cuenta(QStringLiteral("CAJERO")), QStringLiteral("<libre>"));
  EXPECT_FALSE(Retenido()->isVisible());
  EXPECT_EQ(Estado(QStringLiteral("CAJERO")), QString());
  usuarios_.reset();

  Ingresar(QStringLiteral("CAJERO"), QStringLiteral("cajero"));
  EXPECT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_EQ(SesionActual().UsuarioActivo, QStringLiteral("CAJERO"));
}

// A new password saved for a held user by a manager lets him in with it at
// once; the save is one transaction, so a cancelled edit, or one whose
// connection was lost before "Guardar", leaves him held with his password.
TEST_F(UsuariosConSuCuenta, UnaClaveNuevaGuardadaPorElGerenteLiberaAlRetenido) {
  ASSERT_NO_FATAL_FAILURE(Retener(QStringLiteral("VENDEDOR")));
  const QString retenido = Cuenta(QStringLiteral("VENDEDOR"));
  const QString clave = QStringLiteral("SELECT Password FROM usuarios WHERE IdUsuario = 'VENDEDOR'");
  const auto claveAntes = sql_->scalar(clave);
  ASSERT_NO_FATAL_FAILURE(Entrar(QStringLiteral("GERENTE")));
  const QString nueva = QStringLiteral("N'ue;--{X}[X]");
  ASSERT_NO_FATAL_FAILURE(PulsarUsuario(QStringLiteral("VENDEDOR")));
  ASSERT_TRUE(Retenido() && Liberar());
  EXPECT_TRUE(Retenido()->isVisible());
  Click(0);
  EXPECT_FALSE(Liberar()->isEnabled()) << "freeing is no part of an open edit";
  Escribir(1, nueva);
  Escribir(2, nueva);
  Click(3);
  EXPECT_EQ(Cuenta(QStringLiteral("VENDEDOR")), retenido);
  Click(0);
  Escribir(1, nueva);
  Escribir(2, nueva);
  ASSERT_TRUE(sql_->exec(QStringLiteral("KILL ") + usuarios_->EntornoUsuarios().ConectionID()));
  dialogos().answer(Answer::Ok, QStringLiteral("Ocurrio un error no se guardaron los Datos"));
  Click(2);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Cuenta(QStringLiteral("VENDEDOR")), retenido);
  EXPECT_EQ(sql_->scalar(clave), claveAntes);
  Click(3);
  Click(0);
  Escribir(1, nueva);
  Escribir(2, nueva);
  Click(2);
  EXPECT_FALSE(usuarios_->EditandoUsuario()) << Textos().join(" | ").toStdString();
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Cuenta(QStringLiteral("VENDEDOR")), QStringLiteral("<libre>"));
  EXPECT_FALSE(Retenido()->isVisible());
  usuarios_.reset();
  Ingresar(QStringLiteral("VENDEDOR"), nueva);
  EXPECT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
}

// CONTADOR (level 4) types 5 for VENDEDOR: the box empties and "Guardar"
// refuses it, as it refuses a box emptied with Ctrl+X; 2 is saved. His own
// name he saves; a new user of level 4, whose account he cannot make, is
// refused before its row is written.
TEST_F(UsuariosConSuCuenta, ElContadorNoGuardaUnNivelVacioNiUnaCuentaQueNoAdministra) {
  ASSERT_NO_FATAL_FAILURE(Entrar(QStringLiteral("CONTADOR")));
  EXPECT_EQ(CuentaDeCuentas(), QStringLiteral("CONTADOR@%"));
  ClickEn(usuarios_->LstUsuarios(), QStringLiteral("VENDEDOR"));
  Click(0);
  Escribir(4, QStringLiteral("5"));
  EXPECT_EQ(usuarios_->TxtUser(4)->text(), QString());
  dialogos().answer(Answer::Ok, kNivelInvalido);
  Click(2);
  // "Cortar" of the box's menu (or Ctrl+X) empties it as well.
  Escribir(4, QStringLiteral("2"));
  usuarios_->TxtUser(4)->selectAll();
  usuarios_->TxtUser(4)->cut();
  EXPECT_EQ(usuarios_->TxtUser(4)->text(), QString());
  dialogos().answer(Answer::Ok, kNivelInvalido);
  Click(2);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_TRUE(usuarios_->EditandoUsuario());
  EXPECT_EQ(Columna(QStringLiteral("VENDEDOR"), "Nivel"), QStringLiteral("1"));
  Escribir(4, QStringLiteral("2"));
  Click(2);
  EXPECT_FALSE(usuarios_->EditandoUsuario()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Columna(QStringLiteral("VENDEDOR"), "Nivel"), QStringLiteral("2"));

  // His own row at his level, his password untouched: his account stays.
  ClickEn(usuarios_->LstUsuarios(), QStringLiteral("CONTADOR"));
  Click(0);
  Escribir(3, QStringLiteral("Contador 'Jefe' {X}"));
  Click(2);
  EXPECT_FALSE(usuarios_->EditandoUsuario()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Columna(QStringLiteral("CONTADOR"), "Nombre"), QStringLiteral("Contador 'Jefe' {X}"));
  EXPECT_TRUE(Entra(QStringLiteral("CONTADOR"), QStringLiteral("contador")));

  const QString nuevo = Nombre("ZC4");
  Click(1);
  Escribir(0, nuevo);
  Escribir(1, QStringLiteral("c4"));
  Escribir(2, QStringLiteral("c4"));
  Escribir(6, QStringLiteral("0"));
  // A new user's level is typed, 0 too: an empty box is no level.
  dialogos().answer(Answer::Ok, kNivelInvalido);
  Click(2);
  Escribir(4, QStringLiteral("4"));
  dialogos().answer(Answer::Ok, QStringLiteral("su cuenta no puede crear ni cambiar cuentas del Servidor"));
  Click(2);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  Click(3);
  EXPECT_EQ(Columna(nuevo, "Nivel"), QStringLiteral("<ninguno>"));
  EXPECT_EQ(ExisteCuentaServidor(ed_, nuevo), std::optional<bool>(false));
}

// GERENTE (level 5) types 6 for CONTADOR: refused as an empty level. Saved at
// level 4 with a new password, the account follows; after a lost connection
// has run the login again, lowered to level 3 the account loses the company,
// raised to 4 it has it again with the new password.
TEST_F(UsuariosConSuCuenta, ElGerenteGuardaAlContadorYSuCuentaLoSigueTambienTrasReconectar) {
  ASSERT_NO_FATAL_FAILURE(Entrar(QStringLiteral("GERENTE")));
  EXPECT_EQ(CuentaDeCuentas(), QStringLiteral("GERENTE@%"));
  const QString contador = QStringLiteral("CONTADOR");
  ClickEn(usuarios_->LstUsuarios(), contador);
  Click(0);
  Escribir(4, QStringLiteral("6"));
  EXPECT_EQ(usuarios_->TxtUser(4)->text(), QString());
  dialogos().answer(Answer::Ok, kNivelInvalido);
  Click(2);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Columna(contador, "Nivel"), QStringLiteral("4"));
  Escribir(4, QStringLiteral("4"));
  Escribir(1, QStringLiteral("Cont4;--'x"));
  Escribir(2, QStringLiteral("Cont4;--'x"));
  Click(2);
  EXPECT_FALSE(usuarios_->EditandoUsuario()) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(Entra(contador, QStringLiteral("Cont4;--'x")));
  EXPECT_FALSE(Entra(contador, QStringLiteral("contador")));
  EXPECT_FALSE(Derechos(contador).contains(QStringLiteral("CREATE USER")));

  ASSERT_NO_FATAL_FAILURE(Reconectar());
  EXPECT_EQ(CuentaDeCuentas(), QStringLiteral("GERENTE@%"));
  EXPECT_TRUE(usuarios_->close());
  ASSERT_NO_FATAL_FAILURE(AbrirUsuarios());
  ClickEn(usuarios_->LstUsuarios(), contador);
  Click(0);
  Escribir(4, QStringLiteral("3"));
  Click(2);
  EXPECT_FALSE(usuarios_->EditandoUsuario()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Columna(contador, "Nivel"), QStringLiteral("3"));
  EXPECT_FALSE(Entra(contador, QStringLiteral("Cont4;--'x")));
  Click(0);
  Escribir(4, QStringLiteral("4"));
  Escribir(1, QStringLiteral("Otra4"));
  Escribir(2, QStringLiteral("Otra4"));
  // An account that other companies of the server still name keeps them.
  if (ExisteCuentaServidor(ed_, contador) == std::optional<bool>(false))
    dialogos().answer(Answer::Ok, QStringLiteral("Este usuario no Existe en MySQL, Se Creara a Continuacion"));
  Click(2);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Columna(contador, "Nivel"), QStringLiteral("4"));
  EXPECT_TRUE(Entra(contador, QStringLiteral("Otra4")));
}

// Every level saved by GERENTE through the window: levels 0 to 3 work through
// the shared accounts, level 4 gets its company's rights, level 5 the server's.
TEST_F(UsuariosConSuCuenta, ElGerenteCreaUsuariosDeCadaNivel) {
  ASSERT_NO_FATAL_FAILURE(Entrar(QStringLiteral("GERENTE")));
  for (int nivel = 0; nivel <= 5; ++nivel) {
    const QString usuario = Nombre("ZG"), clave = QStringLiteral("N%1;'x").arg(nivel);
    SCOPED_TRACE(usuario.toStdString());
    Click(1);
    Escribir(0, usuario);
    Escribir(1, clave);
    Escribir(2, clave);
    Escribir(4, QString::number(nivel));
    Escribir(6, QStringLiteral("0"));
    if (nivel > 3) dialogos().answer(Answer::Ok, QStringLiteral("Este usuario no Existe en MySQL, Se Creara a Continuacion"));
    Click(2);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_FALSE(usuarios_->NuevoUsuario()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Columna(usuario, "Nivel"), QString::number(nivel));
    EXPECT_EQ(ExisteCuentaServidor(ed_, usuario), std::optional<bool>(nivel > 3));
    EXPECT_EQ(Entra(usuario, clave), nivel > 3);
    if (nivel < 4) continue;
    const QString derechos = Derechos(usuario);
    EXPECT_EQ(derechos.contains(QStringLiteral("CREATE USER")), nivel == 5) << derechos.toStdString();
    EXPECT_TRUE(derechos.contains(QStringLiteral("ON `%1`.*").arg(db_->name()))) << derechos.toStdString();
  }
}

// A shared account (Nivel2: the levels write their users' profiles) points
// SUPERVISOR's mail profile at a server of its own; GERENTE raises him to
// level 4 in the users window: the save empties that profile's server,
// port, account and password in its own transaction, puts its SSL back, and
// tells GERENTE to set it again. A profile of a user left at his level keeps
// what it holds.
TEST_F(UsuariosConSuCuenta, ElAscensoVaciaElPerfilDeCorreoQueEscribianLasCuentasCompartidas) {
  zbt::test::ServerConfig nivel2 = *server_;
  nivel2.user = QStringLiteral("Nivel2");
  nivel2.password = claveIncorporada(nivel2.user);
  ASSERT_EQ(zbt::test::cargarConCliente(nivel2, db_->name(),
                                        QStringLiteral("INSERT INTO perfiles_correo (IdPerfil, Servidor, Puerto, Usuario, Clave, `SSL`, "
                                                       "RequiereAut) VALUES ('SUPERVISOR', '127.0.0.1', 2525, "
                                                       "'patricia@zerbat-demo.co', '6A6B', 0, -1), ('CAJERO', '127.0.0.1', 2525, "
                                                       "'caja@zerbat-demo.co', '', 0, -1);")),
            QString());
  cuentas_ << QStringLiteral("SUPERVISOR");
  ASSERT_NO_FATAL_FAILURE(Entrar(QStringLiteral("GERENTE")));
  ClickEn(usuarios_->LstUsuarios(), QStringLiteral("SUPERVISOR"));
  Click(0);
  Escribir(4, QStringLiteral("4"));
  // Her stored password the shared accounts could write as well: the raise
  // takes a new one.
  Escribir(1, QStringLiteral("Super4"));
  Escribir(2, QStringLiteral("Super4"));
  dialogos().answer(Answer::Ok, QStringLiteral("Este usuario no Existe en MySQL, Se Creara a Continuacion"));
  dialogos().answer(Answer::Ok, QString::fromUtf8("se borraron su servidor, puerto, cuenta y clave"));
  Click(2);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Columna(QStringLiteral("SUPERVISOR"), "Nivel"), QStringLiteral("4"));
  const QString perfil = QStringLiteral(
      "SELECT CONCAT_WS('|', Servidor, IFNULL(Puerto, '-'), Usuario, Clave, `SSL`) FROM perfiles_correo WHERE IdPerfil = '%1'");
  EXPECT_EQ(sql_->scalar(perfil.arg(QStringLiteral("SUPERVISOR"))), QStringLiteral("|-|||-1"));
  EXPECT_EQ(sql_->scalar(perfil.arg(QStringLiteral("CAJERO"))), QStringLiteral("127.0.0.1|2525|caja@zerbat-demo.co||0"));
}

// A shared account (Nivel2: the levels write their users' rows) sets the
// stored password of two level-3 users to one of its own; GERENTE raises
// them in the users window, one to 4 and one to 5 (the server's
// administrator), without typing a password. The server has no account of
// theirs, and the stored digest would make it: each save is refused and
// writes nothing. With a password typed the account is made, and opens with
// that one and never with the shared account's.
TEST_F(UsuariosConSuCuenta, ElAscensoNoCreaLaCuentaConElPasswordQueEscribianLasCuentasCompartidas) {
  const QString plantada = QStringLiteral("atacante;--'x");
  const struct {
    int nivel;
    QString usuario;
  } casos[] = {{4, Nombre("ZA")}, {5, Nombre("ZA")}};
  for (const auto& c : casos)
    Preparar({QStringLiteral("INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel, GrupoUser, Puesto) VALUES (%1, "
                             "'Asistente', PASSWORD('suya'), 3, 'VENTAS', 0)")
                  .arg(zbt::ado::ValorSQL(c.usuario))});
  zbt::test::ServerConfig nivel2 = *server_;
  nivel2.user = QStringLiteral("Nivel2");
  nivel2.password = claveIncorporada(nivel2.user);
  for (const auto& c : casos)
    ASSERT_EQ(zbt::test::cargarConCliente(nivel2, db_->name(),
                                          QStringLiteral("UPDATE usuarios SET Password = PASSWORD(%1) WHERE IdUsuario = %2;")
                                              .arg(zbt::ado::ValorSQL(plantada), zbt::ado::ValorSQL(c.usuario))),
              QString());
  ASSERT_NO_FATAL_FAILURE(Entrar(QStringLiteral("GERENTE")));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nivel);
    ClickEn(usuarios_->LstUsuarios(), c.usuario);
    Click(0);
    Escribir(4, QString::number(c.nivel));
    dialogos().answer(Answer::Ok, QStringLiteral("escriba un Password nuevo para él"));
    Click(2);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Columna(c.usuario, "Nivel"), QStringLiteral("3"));
    EXPECT_EQ(ExisteCuentaServidor(ed_, c.usuario), std::optional<bool>(false));
    EXPECT_FALSE(Entra(c.usuario, plantada));
    const QString clave = QStringLiteral("Propia%1{X}").arg(c.nivel);
    Escribir(1, clave);
    Escribir(2, clave);
    dialogos().answer(Answer::Ok, QStringLiteral("Este usuario no Existe en MySQL, Se Creara a Continuacion"));
    Click(2);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Columna(c.usuario, "Nivel"), QString::number(c.nivel));
    EXPECT_TRUE(Entra(c.usuario, clave));
    EXPECT_FALSE(Entra(c.usuario, plantada));
  }
}

// A shared account (Nivel0 inserts authorisations, and may switch the
// foreign key checks off) writes an authorisation in CONTADOR's name; his
// row is then held by that key, and GERENTE's delete in the users window is
// refused: he is told, and CONTADOR keeps his row and his account, as he
// believed otherwise.
TEST_F(UsuariosConSuCuenta, ElBorradoRetenidoPorUnaFilaAjenaSeDice) {
  zbt::test::ServerConfig nivel0 = *server_;
  nivel0.user = QStringLiteral("Nivel0");
  nivel0.password = claveIncorporada(nivel0.user);
  ASSERT_EQ(zbt::test::cargarConCliente(nivel0, db_->name(),
                                        QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; INSERT INTO documentossal_aut (IdDoc, Usuario, "
                                                       "Comentario) VALUES ('ZZ-1', 'CONTADOR', 'x');")),
            QString());
  ASSERT_NO_FATAL_FAILURE(Entrar(QStringLiteral("GERENTE")));
  ClickEn(usuarios_->LstUsuarios(), QStringLiteral("CONTADOR"));
  dialogos().answer(Answer::Yes, QStringLiteral("Está seguro que desea Eliminar el Usuario << CONTADOR >>"));
  dialogos().answer(Answer::Ok, QStringLiteral("No se pudo eliminar el Usuario << CONTADOR >>"));
  Click(4);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Columna(QStringLiteral("CONTADOR"), "Nivel"), QStringLiteral("4"));
  EXPECT_TRUE(Entra(QStringLiteral("CONTADOR"), QStringLiteral("contador")));
}

// A real table of a name the window gives its temporary tables (an older
// company's, or one a shared account could once make) is not the window's:
// opening "Usuarios" leaves it, and the window lists its modules from its
// own temporary tables.
TEST_F(UsuariosConSuCuenta, LaVentanaSoloBorraSusTablasTemporales) {
  Preparar({"CREATE TABLE privdisp (a int)", "INSERT INTO privdisp VALUES (7)"});
  ASSERT_NO_FATAL_FAILURE(Entrar(QStringLiteral("GERENTE")));
  EXPECT_GT(usuarios_->LstModulos()->topLevelItemCount(), 0);
  EXPECT_EQ(sql_->scalar("SELECT GROUP_CONCAT(a) FROM privdisp"), QStringLiteral("7"));
}

}  // namespace
