// A user's change of his own password on the demo company: the refusals of
// the dialog, a change that a fresh login (and the mariadb client, for a
// level-4 user) accepts, and both sides kept in step when the account change
// is refused or the commit fails because the connection was killed.
#include <QPushButton>

#include "ClienteMariaDB.h"
#include "PruebaIngreso.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/CambioClave.h"
#include "ZerbatSQL/login/DlgPassword.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "platform/ui/StatusBar.h"

using zbt::ui::Answer;

namespace {

class PruebaClave : public PruebaIngreso {
 protected:
  void Entrar(const QString& usuario, const QString& clave) {
    Ingresar(usuario, clave);
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  }
  // Whether the mariadb client logs in with that account and password (the
  // password through the environment, never the command line).
  bool Cliente(const QString& usuario, const QString& clave) {
    zbt::test::ServerConfig s = *server_;
    s.user = usuario;
    s.password = clave;
    const auto r = zbt::test::correrHerramienta(s, "mariadb", {"-N", "-e", "SELECT CURRENT_USER()"});
    return r.ok && QString::fromUtf8(r.salida).trimmed() == usuario + "@%";
  }
  // Whether the company's row holds the digest of that password.
  bool Fila(const QString& usuario, const QString& clave) {
    return *sql_->scalar(QStringLiteral("SELECT Password = PASSWORD('%1') FROM usuarios WHERE IdUsuario = '%2'")
                             .arg(QString(clave).replace("'", "''"), usuario)) == "1";
  }
  std::unique_ptr<DlgPassword> Abrir() {
    auto d = std::make_unique<DlgPassword>();
    d->RecibirContexto(ContextoDeSesion());
    d->show();
    return d;
  }
  static void Llenar(DlgPassword& d, const QString& actual, const QString& nueva, const QString& confirma) {
    for (auto [i, t] : {std::pair{3, actual}, std::pair{1, nueva}, std::pair{2, confirma}}) {
      d.TxtUser[i]->clear();
      QTest::keyClicks(d.TxtUser[i], t);
    }
  }
};

TEST_F(PruebaClave, ElDialogoRechazaCadaCasoYCambiaLaClaveDeAmbosLados) {
  const struct {
    const char* usuario;
    const char* clave;
    const char* nueva;
    bool cuenta;  // the user has a server account of his own
  } usuarios[] = {{"CAJERO", "cajero", "n'ueva;--{X}", false}, {"CONTADOR", "contador", "c'on;--[X]", true}};
  for (const auto& u : usuarios) {
    SCOPED_TRACE(u.usuario);
    Entrar(u.usuario, u.clave);
    auto d = Abrir();
    if (qEnvironmentVariableIsSet("ZBT_CAPTURAS")) d->grab().save(qEnvironmentVariable("ZBT_CAPTURAS") + "/DlgPassword.png");
    EXPECT_EQ(d->TxtUser[0]->text(), u.usuario);
    // Nothing of the stored password is shown.
    EXPECT_TRUE(d->TxtUser[1]->text().isEmpty());
    EXPECT_FALSE(d->CmdGuardar->isEnabled());
    const struct {
      QString actual, nueva, confirma, mensaje;
    } negativas[] = {
        {u.clave, "uno", "dos", "La Contraseña y la Confirmación no coinciden"},
        {"otra", "uno", "uno", "El Password actual está errado"},
        {QString(u.clave).toUpper(), "uno", "uno", "El Password actual está errado"},
        {u.clave, "1234567890123456", "1234567890123456", "La contraseña no puede tener mas de 15 caracteres"},
        {u.clave, "", "", "La contraseña no puede estar vacía"},
    };
    for (const auto& n : negativas) {
      SCOPED_TRACE(n.mensaje.toStdString());
      Llenar(*d, n.actual, n.nueva, n.confirma);
      dialogos().answer(Answer::Ok, n.mensaje);
      d->CmdGuardar_Click();
      EXPECT_FALSE(dialogos().pending());
      EXPECT_TRUE(d->isVisible());
    }
    QStringList estado;
    zbt::ui::setStatusSink([&](const QString& t, int panel) {
      if (panel == 1) estado << t;
    });
    Llenar(*d, u.clave, u.nueva, u.nueva);
    QTest::mouseClick(d->CmdGuardar, Qt::LeftButton);
    zbt::ui::setStatusSink({});
    EXPECT_FALSE(d->isVisible());
    ASSERT_FALSE(estado.isEmpty());
    EXPECT_EQ(estado.last(), "El Password se ha cambiado de manera satisfactoria");
    EXPECT_TRUE(Fila(u.usuario, u.nueva));
    if (u.cuenta) {
      EXPECT_TRUE(Cliente(u.usuario, u.nueva));
      EXPECT_FALSE(Cliente(u.usuario, u.clave));
    }
    // A fresh login takes the new password and no longer the old one.
    Entrar(u.usuario, u.nueva);
    dialogos().answer(Answer::Ok, "El Password esta errado");
    ventana_->Ok = false;
    Ingresar(u.usuario, u.clave);
    EXPECT_FALSE(ventana_->Ok);
  }
}

TEST_F(PruebaClave, UnaCuentaRechazadaOUnaConfirmacionFallidaDejanLaClaveAnteriorEnAmbosLados) {
  Entrar("CONTADOR", "contador");
  const CambioClave c{"CONTADOR", 4, "contador", "nueva'1"};
  QString error;
  // The account change refused (a connection of another account may not
  // change it): the row goes back.
  zbt::ado::ZbtADO ajena;
  zbt::ado::ConexionPtr cn;
  ASSERT_TRUE(ajena.AbrirCN(cn, zbt::ado::kMySQL50, server_->host, QString(), "Nivel0", claveIncorporada("Nivel0"),
                            QString::number(server_->port)));
  EXPECT_EQ(CambiarClave(ventana_->fmED(), &ajena, c, error), ResultadoCambioClave::FallaCuenta);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(Fila("CONTADOR", "contador"));
  EXPECT_TRUE(Cliente("CONTADOR", "contador"));

  // The session's connection killed once the account has changed: the
  // commit fails and the account gets its old password back.
  zbt::ado::ZbtADO propia;
  ASSERT_TRUE(propia.AbrirCN(cn, zbt::ado::kMySQL50, server_->host, QString(), "CONTADOR", "contador",
                             QString::number(server_->port)));
  const QString hilo = EnSesion("CONNECTION_ID()");
  bool matada = false;
  QObject::connect(&propia, &zbt::ado::ZbtADO::AfterExecute, [&] {
    if (!matada) matada = sql_->exec("KILL " + hilo);
  });
  EXPECT_EQ(CambiarClave(ventana_->fmED(), &propia, c, error), ResultadoCambioClave::FallaConfirmacion);
  EXPECT_TRUE(matada);
  EXPECT_TRUE(Fila("CONTADOR", "contador"));
  EXPECT_TRUE(Cliente("CONTADOR", "contador"));
  EXPECT_FALSE(Cliente("CONTADOR", "nueva'1"));
}

}  // namespace
