// An old company database brought to the program's version at login,
// through the login window: the login's routines come back at root's login,
// the guest is narrowed to them, the 3.5.4 run and the missing one-time
// upgrades run once, and the next user logs in without a question. Two
// workstations logging in at once upgrade it once.
#include <QProcess>
#include <QTimer>

#include "Esperar.h"
#include "BaseDatosAntigua.h"
#include "PruebaIngreso.h"
#include "RespuestasActualizacion.h"
#include "ZerbatSQL/basedatos/CerrojosPrivados.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "libs/ZbtAdoDB/Comillas.h"

using zbt::ui::Answer;

using zbt::test::kBienvenida354;
using zbt::test::kPreguntaAnulacion;
using zbt::test::RespuestasDeLaActualizacion;
using zbt::test::Vistos;

class ActualizacionIngreso : public PruebaIngreso {
 protected:
  void SetUp() override {
    PruebaIngreso::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar(zbt::test::SentenciasBaseAntigua());
    // The guest as an older program left it: it read the digests itself.
    Preparar({QStringLiteral("GRANT SELECT ON `%1`.usuarios TO 'Invitado'@'%'").arg(db_->name()),
              QStringLiteral("GRANT SELECT ON mysql.user TO 'Invitado'@'%'")});
  }
  // The version check's lock as the administrators' workstations name it.
  QString Bloqueo() const {
    return NombreCerrojoVersion([this](const QString& sentencia) { return sql_->exec(sentencia); });
  }
  // The state every upgraded database must show, whoever upgraded it.
  void ComprobarActualizada() {
    EXPECT_EQ(sql_->rows("SELECT Tipo, Version FROM controlversion ORDER BY Tipo"),
              (QStringList{"BASEDATOS|3.5.5", "EJECUTABLE|3.5.5", "FORMULARIOS|3.5.5", "REPORTES|3.5.5"}));
    EXPECT_EQ(sql_->rows("SELECT ID FROM check_update ORDER BY ID"), (QStringList{"1", "2", "4", "5"}));
    EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM planescartera"), "5");
    EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM itemslista"), "33");
    EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                           "AND TABLE_NAME = 'marcas' AND COLUMN_NAME = 'Descripcion'"),
              "1");
    // A document numbered with a cash box, the consignment types, and the
    // counter customer left a customer.
    EXPECT_GT(sql_->scalar("SELECT fnnuevoidtd('FV', 2)").value_or(QString()).toLongLong(), 0);
    EXPECT_EQ(sql_->scalar("SELECT GROUP_CONCAT(IdComprobante ORDER BY IdComprobante) FROM comprobantes "
                           "WHERE IdComprobante IN ('SC', 'SR')"),
              "SC,SR");
    EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM proveedores WHERE IdProveedor = 'CV'"), "0");
  }
};

TEST_F(ActualizacionIngreso, LaBaseAntiguaSeActualizaAlIngresarYNoPreguntaDeNuevo) {
  // The guest cannot even list the users of a database without the routine:
  // the user is told an administrator must bring the database up to date.
  dialogos().answer(Answer::Ok, QString::fromUtf8("La Base de Datos [%1] es de una versión anterior del programa: un "
                                                  "administrador (root o Admin) debe ingresar una vez para actualizarla")
                                    .arg(db_->name()));
  Ingresar("GERENTE", "gerente");
  EXPECT_FALSE(dialogos().pending());
  dialogos().reset();
  finPrograma_ = 0;

  RespuestasDeLaActualizacion(dialogos());
  Ingresar("root", server_->password);
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_EQ(finPrograma_, 0);
  EXPECT_FALSE(dialogos().pending());
  ComprobarActualizada();
  EXPECT_EQ(sql_->scalar("SELECT Usuario FROM check_update WHERE ID = 4"), "root");
  const QString invitado = sql_->rows("SHOW GRANTS FOR 'Invitado'@'%'").join("\n");
  EXPECT_TRUE(invitado.contains("ingreso_usuarios")) << invitado.toStdString();
  EXPECT_FALSE(invitado.contains("GRANT SELECT ON `" + db_->name() + "`")) << invitado.toStdString();
  EXPECT_FALSE(invitado.contains("`mysql`")) << invitado.toStdString();

  // The next user logs in through the guest, and nothing is asked again.
  dialogos().reset();
  FrmMenu otra;
  otra.Hoy = ventana_->Hoy;
  otra.FinalizarPrograma = [this] { ++finPrograma_; };
  otra.show();
  otra.txtUserName()->setText("GERENTE");
  otra.txtPassword()->setText("gerente");
  QTest::keyClick(otra.txtPassword(), Qt::Key_Return);
  ASSERT_TRUE(otra.Ok) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(finPrograma_, 0);
}

TEST_F(ActualizacionIngreso, DosIngresosALaVezActualizanUnaVez) {
  // Both workstations find the old database while a third holds the lock:
  // they wait together, and the first one in upgrades it.
  ASSERT_EQ(sql_->scalar(QStringLiteral("SELECT GET_LOCK(%1, 10)").arg(Bloqueo())), "1");

  QProcess otra;  // the other workstation: tests/ZerbatSQL/login/EstacionVersion.cpp
  otra.start(QStringLiteral(ZBT_ESTACION_VERSION), {db_->name()});
  ASSERT_TRUE(otra.waitForStarted(zbt::test::kEsperaMs));
  const auto esperando = [this] {
    return sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() "
                                              "AND INFO LIKE '%GET_LOCK(%zerbat.version.%'"))
        .value_or(QStringLiteral("0"));
  };
  for (int i = 0; i < 600 && esperando() != QLatin1String("1"); ++i) QTest::qWait(50);
  ASSERT_EQ(esperando(), "1") << "the other workstation never reached the lock";

  RespuestasDeLaActualizacion(dialogos());
  QTimer::singleShot(300, [this] { sql_->exec(QStringLiteral("DO RELEASE_LOCK(%1)").arg(Bloqueo())); });
  Ingresar("root", server_->password);
  // The login's own wait may already have seen it end.
  if (otra.state() != QProcess::NotRunning) ASSERT_TRUE(otra.waitForFinished(240000));
  EXPECT_EQ(otra.exitStatus(), QProcess::NormalExit);
  const QString salida = QString::fromUtf8(otra.readAllStandardOutput());
  EXPECT_EQ(otra.exitCode(), 0) << salida.toStdString();
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  const QString aqui = Vistos(dialogos().prompts());
  const QString alla = salida.section(QStringLiteral("VISTOS:"), 1).section(QLatin1Char('\n'), 0, 0);
  for (const char* pregunta : {kBienvenida354, kPreguntaAnulacion}) {
    SCOPED_TRACE(pregunta);
    EXPECT_NE(aqui.contains(QString::fromUtf8(pregunta)), alla.contains(QString::fromUtf8(pregunta)))
        << "here: " << aqui.toStdString() << "\nthere: " << alla.toStdString();
  }
  dialogos().reset();
  ComprobarActualizada();
}

// The version check's lock under the name anyone could write, taken by the
// level-0 account with the password every copy of the program has: root's
// login is not held by it, applies the upgrade, and is asked nothing about
// another workstation.
TEST_F(ActualizacionIngreso, UnCerrojoDeUnaCuentaCompartidaNoDetieneLaActualizacion) {
  zbt::test::ServerConfig nivel0 = *server_;
  nivel0.user = QStringLiteral("Nivel0");
  nivel0.password = claveIncorporada(nivel0.user);
  zbt::test::TestConnection atacante(nivel0);
  ASSERT_TRUE(atacante.ok()) << atacante.error().toStdString();
  ASSERT_EQ(atacante.scalar(QStringLiteral("SELECT GET_LOCK(CONCAT('zerbat.version.', %1), 0)").arg(zbt::ado::ValorSQL(db_->name()))), "1");
  RespuestasDeLaActualizacion(dialogos());
  Ingresar("root", server_->password);
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_FALSE(Vistos(dialogos().prompts()).contains(QString::fromUtf8("Otra estación"))) << Vistos(dialogos().prompts()).toStdString();
  EXPECT_FALSE(dialogos().pending());
  ComprobarActualizada();
  // Not even the secret its name carries is for the shared accounts to read.
  const auto secreto = atacante.attemptScalar(QStringLiteral("SELECT Secreto FROM mysql.zerbat_cerrojos"));
  EXPECT_FALSE(secreto.has_value()) << secreto.value_or(QString()).toStdString();
  EXPECT_EQ(atacante.errorNumber(), 1142u) << atacante.error().toStdString();
}
