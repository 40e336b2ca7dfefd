// What an account whose password ships with the program (the shared level
// accounts, the guest) writes with the mariadb client in hand, and what the
// manager's session then does with it, each victim's step through the real
// program on the demo company: a price-code formula carrying SQL of its own
// in "Visor de Precios"; a node of the synchronisation pointing at a rogue
// server that asks for the password in clear; guessing a manager's password
// against the company's routines; the mail profile's password.
//
// Where the company's grants refuse the shared account's write, the value
// is planted by the server's administrator instead: what is tested is the
// manager's session meeting it, whoever could write it.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "ProgramaDemo.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/counter/frmVisor.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/login/PerfilCorreo.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "ZerbatSQL/shell/DescifrarClave.h"
#include "ZerbatSQL/sync/FrmSincronizar.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "tests/support/ClienteMariaDB.h"
#include "tests/support/ServidorImpostor.h"
#include "tests/support/VentanaModal.h"

namespace zbt::test {
namespace {

using zbt::ado::ValorSQL;

class ValoresPlantados : public ProgramaDemo {
 protected:
  QString etiqueta() const override { return QStringLiteral("vpl"); }

  ServerConfig Cuenta(const QString& usuario) const {
    ServerConfig s = *server_;
    s.user = usuario;
    s.password = claveIncorporada(usuario);
    return s;
  }
  // The mariadb client's output of a text run as that account, or its
  // error output when it failed.
  QString Cliente(const QString& usuario, const QString& texto) {
    FlujosHerramienta f;
    f.entrada = texto.toUtf8();
    const auto r = correrHerramienta(Cuenta(usuario), QStringLiteral("mariadb"), {QStringLiteral("-N"), db_->name()}, f);
    return r.ok ? QString::fromUtf8(r.salida).trimmed() : QStringLiteral("ERROR: ") + r.error;
  }
  // The attacker's write: as the shared account when the company lets it,
  // else as the server's administrator. Who wrote it.
  QString Plantar(const QString& usuario, const QString& sentencia) {
    if (!cargarConCliente(Cuenta(usuario), db_->name(), sentencia).isEmpty()) {
      const QString error = cargarConCliente(*server_, db_->name(), sentencia);
      EXPECT_TRUE(error.isEmpty()) << error.toStdString();
      return server_->user;
    }
    return usuario;
  }
  // A login through the login window that the company refuses: the message
  // it shows.
  QString IngresoRechazado(const QString& usuario, const QString& clave) {
    FrmMenu* m = Menu();
    const qsizetype antes = dialogos().prompts().size();
    dialogos().answer(zbt::ui::Answer::Ok);
    m->txtUserName()->setText(usuario);
    m->txtPassword()->setText(clave);
    m->txtFecha()->setText(m->Hoy().toString(QStringLiteral("dd/MM/yyyy")));
    QTest::keyClick(m->txtPassword(), Qt::Key_Return);
    EXPECT_FALSE(m->Ok);
    return dialogos().prompts().size() > antes ? dialogos().prompts().last().text : QString();
  }
};

// A formula that also calls a numbering function with the server's account
// table in its argument: in the manager's look-up it would write root's
// password digest where the shared account reads it. The formula is refused
// for the default, and the refusal is told.
TEST_F(ValoresPlantados, LaFormulaDeClavePlantadaNoCorreEnLaSesionDelGerente) {
  const QString formula = QStringLiteral(
      "ClaveCif(PrecioVenta01, PrecioVenta02, PrecioVenta03, 0, 0, "
      "fnnuevoconsec((SELECT CONCAT('zbt:', LEFT(Password, 30)) FROM mysql.user WHERE User = 'root' LIMIT 1)))");
  const QString bloque = QStringLiteral("[CONFIG]\r\nDEFCMP = Valor ¬ Tipo\r\nFormulaCF = %1 ¬ TEXTO\r\n[FINSECCION]\r\n").arg(formula);
  Preparar({QStringLiteral("DELETE FROM configuracion WHERE Opcion = '03VENTAS'")});
  const QString quien =
      Plantar(QStringLiteral("Nivel0"), QStringLiteral("INSERT INTO configuracion (Opcion, datos) VALUES ('03VENTAS', %1);").arg(ValorSQL(bloque)));
  RecordProperty("plantada_por", quien.toStdString());

  Entrar(QStringLiteral("GERENTE"));
  principal_->Menu(QStringLiteral("mnuVisor"))->trigger();
  QCoreApplication::processEvents();
  frmVisor* v = nullptr;
  for (QWidget* h : Hijas())
    if (auto* w = qobject_cast<frmVisor*>(h)) v = w;
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  v->txtCodigo->setFocus();
  QTest::keyClicks(v->txtCodigo, QStringLiteral("her001"));
  QTest::keyClick(v->txtCodigo, Qt::Key_Return);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM consecutivos WHERE tabla LIKE 'zbt:%'")), QStringLiteral("0"))
      << "the planted formula ran in the manager's session";
  EXPECT_EQ(v->Lbl[3]->text(), QStringLiteral("995025000")) << "the default formula's code";
  EXPECT_EQ(v->FormulaCF.toStdString(), "ClaveCif(PrecioVenta01, PrecioVenta02, PrecioVenta03, 0, 0, 0)");
  EXPECT_EQ(v->Estados(), QStringList{QStringLiteral("La Formula para ClaveCif de la configuración no es válida: solo se acepta "
                                                     "ClaveCif( seis precios o números ); se usa la predeterminada")})
      << v->Estados().join(" | ").toStdString();
}

// A node whose address a shared account wrote: the manager's synchronisation
// window connects there with his own account, and the rogue server asks for
// the password in clear; the connection gives it nothing.
TEST_F(ValoresPlantados, UnNodoPlantadoNoRecibeLaClaveDelGerente) {
  ServidorImpostor impostor(QStringLiteral("127.0.0.41"), server_->port);
  ASSERT_TRUE(impostor.escuchando());
  const QString quien = Plantar(QStringLiteral("Nivel1"),
                                QStringLiteral("INSERT INTO puestos (IdPuesto, Nombre, Sucursal, IP_Nodo, NombreBD) VALUES "
                                               "(41, 'NODO PLANTADO', 1, '127.0.0.41', 'cualquiera');"));
  RecordProperty("plantado_por", quien.toStdString());
  Entrar(QStringLiteral("GERENTE"));
  AlMostrarse<FrmSincronizar> sincronizar([](FrmSincronizar& w) {
    const int i = w.cmbNodos->findText(QStringLiteral("NODO PLANTADO"));
    EXPECT_GE(i, 0);
    w.cmbNodos->setCurrentIndex(i);
    QTest::mouseClick(w.cmdRevSol, Qt::LeftButton);  // "Revisar Solicitudes" connects to the node
    QTest::mouseClick(w.cmdCerrar, Qt::LeftButton);
  });
  principal_->Menu(QStringLiteral("msnEnvRecCam"))->trigger();
  ASSERT_TRUE(sincronizar.mostrada()) << Textos().join(" | ").toStdString();
  ASSERT_EQ(impostor.saludos(), 1) << "the window reached the planted node";
  EXPECT_TRUE(impostor.recibido().contains("GERENTE")) << "with the manager's account";
  EXPECT_EQ(impostor.cambiosPedidos(), 1);
  EXPECT_FALSE(impostor.recibido().contains("gerente")) << "the password in clear: " << impostor.trasElCambio().toStdString();
  EXPECT_TRUE(impostor.trasElCambio().isEmpty()) << impostor.trasElCambio().toHex().toStdString();
}

// Guessing is bounded: after a handful of wrong passwords given to the
// company's routines (the function the level accounts call, the guest's
// user list), a user of levels 0 to 3 has his right password confirmed by
// neither routine until the window passes (its rows aged here in place of
// waiting): at the login he is told "demasiados intentos" and waits the
// window out, and his count is then cleared. A manager, whose password is
// his own server account's, is never held: each try counts and is answered
// after a pause (shortened here), and he goes in.
class Adivinar : public ValoresPlantados {
 protected:
  // `intento` runs the routine with the user %1 and the password %2;
  // `veredicto` reads the routine's answer for the user out of the
  // client's output. `retenido` is of levels 0 to 3, `gerente` of 4 or 5.
  void Probar(const QString& atacante, const QString& intento, const std::function<QString(const QString&, const QString&)>& veredicto,
              const QString& retenido, const QString& gerente) {
    Preparar({QStringLiteral("INSERT INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('PausaClaveErrada', 0, '20', 'Numero')")});
    QString intentos;
    for (const QString& victima : {retenido, gerente})
      for (int i = 0; i < 8; ++i) intentos += QString(intento).arg(victima, QStringLiteral("adivina%1").arg(i)) + u'\n';
    const QString salida = Cliente(atacante, intentos);
    ASSERT_FALSE(salida.startsWith(QStringLiteral("ERROR"))) << salida.toStdString();
    EXPECT_EQ(veredicto(retenido, Cliente(atacante, QString(intento).arg(retenido, retenido.toLower()))), QStringLiteral("1"))
        << retenido.toStdString() << ": the right password within the window: too many tries, no confirmation";
    const QString fallos = QStringLiteral("SELECT Fallos FROM intentos_ingreso WHERE Usuario = ") + ValorSQL(gerente);
    const QString antes = Valor(fallos);
    EXPECT_NE(veredicto(gerente, Cliente(atacante, QString(intento).arg(gerente, QStringLiteral("adivina")))), QStringLiteral("1"))
        << gerente.toStdString() << ": a manager is never held";
    EXPECT_EQ(Valor(fallos).toInt(), antes.toInt() + 1) << "and his tries still count";
    EXPECT_TRUE(IngresoRechazado(retenido, retenido.toLower()).contains(QStringLiteral("Demasiados intentos")))
        << Textos().join(" | ").toStdString();
    Entrar(gerente);
    EXPECT_EQ(Valor(QStringLiteral("SELECT GROUP_CONCAT(Usuario) FROM intentos_ingreso")), retenido)
        << "the manager's own account cleared his count";
    Preparar({QStringLiteral("UPDATE intentos_ingreso SET Ultimo = Ultimo - INTERVAL 16 MINUTE")});
    Entrar(retenido);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM intentos_ingreso")), QStringLiteral("0"))
        << "a right password past the window clears the count";
  }
};

TEST_F(Adivinar, ConLaFuncionDeLasCuentasDeNivel) {
  Probar(QStringLiteral("Nivel0"), QStringLiteral("SELECT ingreso_clave_usuario('%1', PASSWORD('%2'));"),
         [](const QString&, const QString& salida) { return salida.trimmed(); }, QStringLiteral("VENDEDOR"),
         QStringLiteral("GERENTE"));
}

TEST_F(Adivinar, ConLaListaDelInvitado) {
  Probar(QStringLiteral("Invitado"), QStringLiteral("CALL ingreso_usuarios('%1', PASSWORD('%2'));"),
         [](const QString& victima, const QString& salida) {
           // User, Nombre, Puesto, Nivel, GrupoUser, Activo, Caja, Estado, TieneClave, Clave, Incorporada.
           for (const QString& linea : salida.split(u'\n'))
             if (linea.startsWith(victima + u'\t')) return linea.split(u'\t').value(9);
           return QStringLiteral("sin fila: ") + salida;
         },
         QStringLiteral("CAJERO"), QStringLiteral("CONTADOR"));
}

// The mail profile's password reaches the session of its own user through
// the company's function; a shared account asking for a manager's gets
// nothing, even with his password's digest, and one of a level user's only
// with that user's.
TEST_F(ValoresPlantados, LaClaveDelCorreoSoloLlegaASuDueno) {
  const QString guardada = QStringLiteral("4A3B2C1D0E");
  Preparar({QStringLiteral("DELETE FROM perfiles_correo"),
            QStringLiteral("INSERT INTO perfiles_correo (IdPerfil, Servidor, Puerto, Usuario, Clave) VALUES "
                           "('GERENTE', '127.0.0.1', 25, 'gerente@demo', %1), ('VENDEDOR', '127.0.0.1', 25, 'v@demo', '6A6B')")
                .arg(ValorSQL(guardada))});
  for (const char* cuenta : {"Nivel0", "Nivel1", "Nivel3"})
    EXPECT_EQ(Cliente(QLatin1String(cuenta),
                      QStringLiteral("SELECT IFNULL(correo_clave_propia('GERENTE', PASSWORD('gerente')), 'NADA');")),
              QStringLiteral("NADA"))
        << cuenta;
  // VENDEDOR's level account answers for a user of its level who gave his.
  EXPECT_EQ(Cliente(QStringLiteral("Nivel1"), QStringLiteral("SELECT IFNULL(correo_clave_propia('VENDEDOR', NULL), 'NADA');")),
            QStringLiteral("NADA"));
  EXPECT_EQ(Cliente(QStringLiteral("Nivel1"), QStringLiteral("SELECT correo_clave_propia('VENDEDOR', PASSWORD('vendedor'));")),
            QStringLiteral("6A6B"));
  Entrar(QStringLiteral("GERENTE"));
  const PerfilCorreoSesion& perfil = SesionActual().Cache<PerfilCorreoSesion>();
  EXPECT_TRUE(perfil.HayPerfil);
  EXPECT_EQ(perfil.Clave, DescifrarClave(guardada));
}

}  // namespace
}  // namespace zbt::test

namespace zbt::test {
namespace {

// The supervisor's authorisation checks a password through the same
// function: once the passwords of a supervisor and of the manager are being
// guessed, the supervisor's right password is told "demasiados intentos" and
// his level-3 window does not open, while the manager proves his with his
// own server account and VENDEDOR's level-5 window opens.
TEST_F(Adivinar, LaAutorizacionTambienDiceDemasiadosIntentos) {
  QString intentos;
  for (const char* victima : {"GERENTE", "SUPERVISOR"})
    for (int i = 0; i < 6; ++i)
      intentos += QStringLiteral("SELECT ingreso_clave_usuario('%1', PASSWORD('adivina%2'));\n").arg(QLatin1String(victima)).arg(i);
  ASSERT_FALSE(Cliente(QStringLiteral("Nivel0"), intentos).startsWith(QStringLiteral("ERROR")));
  // The menu asks for the authorisation as the program's start-up has it ask.
  InstalarAutorizacionMenu([](const Sesion& sesion, const QString& codigo, int nivel) {
    return AutorizarProcedimiento(sesion, codigo, static_cast<std::uint8_t>(nivel), {}, QStringLiteral("ForzarAut"), {},
                                  QStringLiteral("BD")) == -1;
  });
  struct Restaurar {
    ~Restaurar() {
      InstalarAutorizacionMenu([](const Sesion& sesion, const QString&, int nivel) { return sesion.NivelUsuario >= nivel; });
    }
  } restaurar;
  Entrar(QStringLiteral("VENDEDOR"));
  const auto autorizar = [](const char* usuario) {
    return [usuario](dlgAutorizar& d) {
      d.txtUserName->setText(QLatin1String(usuario));
      d.txtPassword->setText(QString::fromLatin1(usuario).toLower());
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
      if (d.isVisible()) QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    };
  };
  {
    SCOPED_TRACE("SUPERVISOR, level 3");
    dialogos().answer(zbt::ui::Answer::Ok, QStringLiteral("Demasiados intentos"));
    AlMostrarse<dlgAutorizar> autoriza(autorizar("SUPERVISOR"));
    EXPECT_NE(AutorizarProcedimiento(SesionActual(), QStringLiteral("99_901"), 3, {}, QStringLiteral("ForzarAut"), {},
                                     QStringLiteral("BD")),
              -1);
    EXPECT_TRUE(autoriza.mostrada());
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  }
  {
    SCOPED_TRACE("GERENTE, level 5");
    dialogos().reset();
    AlMostrarse<dlgAutorizar> autoriza(autorizar("GERENTE"));
    AlMostrarse<FrmSincronizar> sincronizar([](FrmSincronizar& w) { QTest::mouseClick(w.cmdCerrar, Qt::LeftButton); });
    principal_->Menu(QStringLiteral("msnEnvRecCam"))->trigger();
    EXPECT_TRUE(autoriza.mostrada());
    EXPECT_TRUE(sincronizar.mostrada()) << "the manager's own account proved his password: " << Textos().join(" | ").toStdString();
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT GROUP_CONCAT(Usuario) FROM intentos_ingreso WHERE Fallos >= 5")), QStringLiteral("SUPERVISOR"));
}

}  // namespace
}  // namespace zbt::test

namespace zbt::test {
namespace {

// The right password never counts as a wrong one: an account the server has
// on two hosts, with another password on the other host, logs in again and
// again without ever being held back.
TEST_F(Adivinar, LaClaveCorrectaNoCuentaAunqueLaCuentaTengaOtroHost) {
  ASSERT_TRUE(sql_->exec(QStringLiteral("CREATE USER IF NOT EXISTS 'GERENTE'@'10.9.9.9' IDENTIFIED BY 'otra'")));
  QString llamadas;
  for (int i = 0; i < 7; ++i) llamadas += QStringLiteral("CALL ingreso_usuarios('GERENTE', PASSWORD('gerente'));\n");
  const QString salida = Cliente(QStringLiteral("Invitado"), llamadas);
  const QString cuenta = Valor(QStringLiteral("SELECT COUNT(*) FROM intentos_ingreso"));
  sql_->exec(QStringLiteral("DROP USER IF EXISTS 'GERENTE'@'10.9.9.9'"));
  ASSERT_FALSE(salida.startsWith(QStringLiteral("ERROR"))) << salida.toStdString();
  EXPECT_EQ(cuenta, QStringLiteral("0"));
  Entrar(QStringLiteral("GERENTE"));
}

}  // namespace
}  // namespace zbt::test
