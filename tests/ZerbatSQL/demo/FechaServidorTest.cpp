// The working date the server fixes for every session that logs in after
// it, on the demo company: the shared accounts (their passwords ship with the
// program) cannot write it with the mariadb client, not even through the
// company's function without a level-5 password; from VENDEDOR's session
// "Cambiar Fecha" fixes it with GERENTE's authorisation typed into the
// authorisation dialog, and CONTADOR's next login works on it and is told
// so; an authorisation the server does not take writes nothing.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ProgramaDemo.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "tests/support/ClienteMariaDB.h"
#include "tests/support/Reloj.h"
#include "tests/support/Teclear.h"
#include "tests/support/VentanaModal.h"

namespace zbt::test {
namespace {

using zbt::ado::ValorSQL;
using zbt::ui::Answer;

const QString kFormato = QStringLiteral("dd/MM/yyyy");

class FechaServidor : public ProgramaDemo {
 protected:
  QString etiqueta() const override { return QStringLiteral("fsv"); }

  void SetUp() override {
    ProgramaDemo::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    hoy_ = HoyEnServidor(*sql_);
    // Another day of the same year: the one an attacker or a manager fixes.
    otro_ = hoy_.dayOfYear() > 20 ? QDate(hoy_.year(), 1, 15) : hoy_.addDays(7);
  }

  // The mariadb client's output of a text run as a built-in account, or
  // "ERROR: " and its error output when it failed.
  QString Cliente(const QString& cuenta, const QString& texto) {
    ServerConfig s = *server_;
    s.user = cuenta;
    s.password = claveIncorporada(cuenta);
    FlujosHerramienta f;
    f.entrada = texto.toUtf8();
    const auto r = correrHerramienta(s, QStringLiteral("mariadb"), {QStringLiteral("-N"), db_->name()}, f);
    return r.ok ? QString::fromUtf8(r.salida).trimmed() : QStringLiteral("ERROR: ") + r.error;
  }
  QString FechaFija() { return Valor(QStringLiteral("SELECT IFNULL(MAX(Valor), '<nula>') FROM parametros WHERE Variable = 'FechaProg'")); }

  // "Cambiar Fecha" from the main window's menu: the date typed into the
  // dialog's "Fecha Nueva", the user and password of who authorises, and
  // "Aceptar"; a refused authorisation is cancelled. Whether the dialog showed.
  bool CambiarFecha(const QString& quien, const QString& clave, const QDate& nueva) {
    AlMostrarse<dlgAutorizar> autoriza([&](dlgAutorizar& d) {
      ASSERT_FALSE(d.TxtValor.isEmpty());
      Teclear(d.TxtValor.last(), nueva.toString(kFormato));
      Teclear(d.txtUserName, quien);
      Teclear(d.txtPassword, clave);
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
      if (d.isVisible()) QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    principal_->Menu(QStringLiteral("mnuCambiarFecha"))->trigger();
    return autoriza.mostrada();
  }

  QDate hoy_, otro_;
};

// Each shared account writes no fixed date, neither into the table (the
// server's refusal of the right, 1142) nor through the company's function
// with a guessed manager's password or with a password of its own level's
// users; the guess counts as a wrong password of GERENTE's. GERENTE then
// works on the date he typed.
TEST_F(FechaServidor, LasCuentasCompartidasNoFijanLaFechaDelServidor) {
  Preparar({QStringLiteral("INSERT INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('FechaProg', 1, NULL, 'Texto')")});
  const QString fecha = ValorSQL(otro_.toString(kFormato));
  const struct {
    const char* cuenta;
    QString sentencia;
  } directas[] = {
      {"Nivel0", QStringLiteral("INSERT INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('FechaProg', 0, %1, 'Texto');").arg(fecha)},
      {"Nivel1", QStringLiteral("UPDATE parametros SET Valor = %1 WHERE Variable = 'FechaProg';").arg(fecha)},
      {"Nivel2", QStringLiteral("REPLACE INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('FechaProg', 1, %1, 'Texto');").arg(fecha)},
      {"Nivel3", QStringLiteral("INSERT INTO parametros (Variable, Valor) VALUES ('FechaProg', %1) ON DUPLICATE KEY UPDATE Valor = "
                                "VALUES(Valor);").arg(fecha)},
      {"Nivel3", QStringLiteral("DELETE FROM parametros WHERE Variable = 'FechaProg';")},
  };
  for (const auto& d : directas) {
    SCOPED_TRACE(std::string(d.cuenta) + ": " + d.sentencia.toStdString());
    EXPECT_TRUE(Cliente(QLatin1String(d.cuenta), d.sentencia).contains(QStringLiteral("ERROR 1142")));
  }
  const QString iso = ValorSQL(otro_.toString(Qt::ISODate));
  const struct {
    const char* cuenta;
    const char* autoriza;
    const char* clave;
    const char* veredicto;  // the function's answer
  } funcion[] = {
      {"Nivel1", "GERENTE", "adivina", "0"},          // a guess: wrong password
      {"Nivel1", "VENDEDOR", "vendedor", "2"},        // a right password, of level 1
      {"Nivel3", "SUPERVISOR", "supervisor", "2"},    // of level 3
      {"Nivel0", "GERENTE' -- {X}", "gerente", "0"},  // no such user
  };
  for (const auto& f : funcion) {
    SCOPED_TRACE(std::string(f.cuenta) + " as " + f.autoriza);
    EXPECT_EQ(Cliente(QLatin1String(f.cuenta), QStringLiteral("SELECT fecha_servidor_fijar(%1, PASSWORD(%2), %3);")
                                                    .arg(ValorSQL(QString::fromUtf8(f.autoriza)), ValorSQL(QLatin1String(f.clave)), iso)),
              QLatin1String(f.veredicto));
  }
  EXPECT_EQ(FechaFija(), QStringLiteral("<nula>"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Usuario, ':', Fallos)) FROM intentos_ingreso")), QStringLiteral("GERENTE:1"));

  Entrar(QStringLiteral("GERENTE"));
  EXPECT_EQ(SesionActual().FechaPrograma, hoy_);
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
}

// VENDEDOR fixes the date with GERENTE's authorisation; the date holds for
// CONTADOR's login, which is told it works on the server's date, not on the
// one he typed; no shared account moves it afterwards.
TEST_F(FechaServidor, ElVendedorFijaLaFechaConLaAutorizacionDelGerente) {
  // The manager has worked on the company: his login keeps the digest the
  // authorisations compare.
  Entrar(QStringLiteral("GERENTE"));
  Entrar(QStringLiteral("VENDEDOR"));
  dialogos().answer(Answer::Ok, QStringLiteral("No existe Variable FechaProg"));
  dialogos().answer(Answer::Yes, QStringLiteral("Esta a punto de Establecer una Fecha fija en el Servidor"));
  ASSERT_TRUE(CambiarFecha(QStringLiteral("GERENTE"), QStringLiteral("gerente"), otro_));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(FechaFija(), otro_.toString(kFormato));
  EXPECT_EQ(SesionActual().FechaPrograma, otro_);

  EXPECT_TRUE(Cliente(QStringLiteral("Nivel1"), QStringLiteral("UPDATE parametros SET Valor = NULL WHERE Variable = 'FechaProg';"))
                  .contains(QStringLiteral("ERROR 1142")));
  dialogos().reset();
  dialogos().answer(Answer::Ok, QStringLiteral("La fecha de trabajo la fija el servidor: %1 (usted escribió %2)")
                                    .arg(otro_.toString(kFormato), hoy_.toString(kFormato)));
  Entrar(QStringLiteral("CONTADOR"));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(SesionActual().FechaPrograma, otro_);
  EXPECT_EQ(SesionActual().MesActivo, otro_.toString(QStringLiteral("yyMM")));
  // A salesman works on it as before, without a word.
  dialogos().reset();
  Entrar(QStringLiteral("CAJERO"));
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(SesionActual().FechaPrograma, otro_);
}

// A wrong password is refused by the dialog and counted; an authoriser the
// company's rule lets the dialog accept (a manager lowered the rule of the
// command to level 3) is refused by the server, told, and nothing changes.
TEST_F(FechaServidor, UnaAutorizacionQueElServidorNoAceptaNoFijaLaFecha) {
  Preparar({QStringLiteral("INSERT INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('FechaProg', 1, NULL, 'Texto')")});
  Entrar(QStringLiteral("GERENTE"));
  Entrar(QStringLiteral("VENDEDOR"));
  dialogos().answer(Answer::Ok, QStringLiteral("La contraseña no es válida"));
  EXPECT_TRUE(CambiarFecha(QStringLiteral("GERENTE"), QStringLiteral("gerente -- {X}; 'x'"), otro_));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT Fallos FROM intentos_ingreso WHERE Usuario = 'GERENTE'")), QStringLiteral("1"));

  Preparar({QStringLiteral("INSERT INTO permisos_especiales (Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion, "
                           "RegistrarEvento) VALUES ('12_010', 3, 'Fijar la fecha del servidor', '', 'ForzarAut', -1)")});
  dialogos().reset();
  dialogos().answer(Answer::Yes, QStringLiteral("Esta a punto de Establecer una Fecha fija en el Servidor"));
  dialogos().answer(Answer::Ok, QStringLiteral("El servidor no aceptó la autorización de SUPERVISOR: No Tiene privilegios suficiente"));
  EXPECT_TRUE(CambiarFecha(QStringLiteral("SUPERVISOR"), QStringLiteral("supervisor"), otro_));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(FechaFija(), QStringLiteral("<nula>"));
  EXPECT_EQ(SesionActual().FechaPrograma, hoy_);
}

}  // namespace
}  // namespace zbt::test
