// Typed passwords never reach the server in clear: with the server's
// general log on (every statement as the server received it, which is also
// what its process list shows), a full login through the login window, the
// password change dialog and a save of the users window leave no password
// in it, only digests. The level account the session runs on lists and
// saves users without any read of the stored digests.
#include <QRandomGenerator>

#include "PruebaIngreso.h"
#include "PruebaUsuarios.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/login/DlgPassword.h"
#include "ZerbatSQL/login/RegistroLogin.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/DigestoClave.h"

using zbt::ui::Answer;

namespace {

// A text no other statement of the server holds.
QString Unico(const char* prefijo) {
  QString t = QLatin1String(prefijo);
  for (int i = 0; i < 6; ++i) t += QChar(u'a' + QRandomGenerator::global()->bounded(26));
  return t;
}

class ClavesRegistro : public PruebaIngreso {
 protected:
  void SetUp() override {
    PruebaIngreso::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    usuario_ = Unico("ZLOG").toUpper();
    // The user and his account, made before the log is on (the setup writes
    // the first password's digest itself).
    Preparar({QStringLiteral("INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel, GrupoUser, Puesto, Caja, Activo) "
                             "VALUES (%1, 'Registro', %2, 4, 'CONTABILIDAD', 0, 1, -1)")
                  .arg(zbt::ado::ValorSQL(usuario_), zbt::ado::ValorSQL(zbt::ado::DigestoClave(Clave(0))))});
    Preparar({QStringLiteral("INSERT INTO privilegios (CodUser, CodForm, Ver, Buscar, PriInsertar, PriEditar, PriEliminar, "
                             "SecInsertar, SecEditar, SecEliminar, Filtro) SELECT %1, CodForm, Ver, Buscar, PriInsertar, "
                             "PriEditar, PriEliminar, SecInsertar, SecEditar, SecEliminar, Filtro FROM privilegios WHERE "
                             "CodUser = 'CONTADOR'")
                  .arg(zbt::ado::ValorSQL(usuario_))});
    RegistrarVentanasLogin();
    const ResultadoCuenta r = CuentaDeUsuarioGuardado(ed_, usuario_, 4, false, db_->name());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    general_ = sql_->scalar("SELECT @@GLOBAL.general_log").value_or("0");
    salida_ = sql_->scalar("SELECT @@GLOBAL.log_output").value_or("FILE");
    ASSERT_TRUE(sql_->exec("SET GLOBAL log_output = 'TABLE,FILE'"));
    ASSERT_TRUE(sql_->exec("SET GLOBAL general_log = 1"));
  }
  void TearDown() override {
    RegistroApagado();
    if (sql_ && !usuario_.isEmpty()) sql_->exec(sentenciaEliminarCuenta(usuario_));
    PruebaIngreso::TearDown();
  }
  void RegistroApagado() {
    if (!sql_ || general_.isEmpty()) return;
    sql_->exec(QStringLiteral("SET GLOBAL general_log = %1").arg(general_));
    sql_->exec(QStringLiteral("SET GLOBAL log_output = '%1'").arg(salida_));
    general_.clear();
  }
  // The statements of the general log that hold the text.
  int EnRegistro(const QString& texto) {
    return sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM mysql.general_log WHERE LOCATE(%1, CONVERT(argument USING "
                                       "utf8mb4)) > 0")
                            .arg(zbt::ado::ValorSQL(texto)))
        .value_or("-1")
        .toInt();
  }
  // The three passwords typed: at the login, in the password change, in
  // the users window. Each holds quotes and the system's markers around a
  // core that no other statement holds; at most 15 characters.
  QString Clave(int i) const { return nucleos_[i] + QStringLiteral("'{X};-"); }

  QString usuario_;
  const QString nucleos_[3] = {Unico("Uno"), Unico("Dos"), Unico("Tre")};
  QString general_, salida_;
};

TEST_F(ClavesRegistro, NoTypedPasswordReachesTheServersLog) {
  // A full login of a level-4 user through the login window.
  Ingresar(usuario_, Clave(0));
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  // The session's account reads the users but not their digests.
  EXPECT_EQ(EnSesion(QStringLiteral("SELECT Password FROM usuarios LIMIT 1")), "<null>");
  EXPECT_EQ(EnSesion(QStringLiteral("SELECT COUNT(*) FROM usuarios WHERE IdUsuario = %1").arg(zbt::ado::ValorSQL(usuario_))), "1");

  // Another user's password saved through the users window, which lists the
  // users on the session's account.
  {
    std::unique_ptr<frmUsuarios> u(qobject_cast<frmUsuarios*>(CrearVentana(QStringLiteral("frmUsuarios"), ContextoDeSesion(), nullptr)));
    ASSERT_TRUE(u);
    u->show();
    const QStringList lista = zbt::test::Codigos(u->LstUsuarios());
    EXPECT_TRUE(lista.contains(QStringLiteral("VENDEDOR"))) << lista.join(",").toStdString();
    zbt::test::ClickEn(u->LstUsuarios(), QStringLiteral("VENDEDOR"));
    ASSERT_EQ(u->TxtUser(0)->text(), QStringLiteral("VENDEDOR"));
    QTest::mouseClick(u->CmdUser(0), Qt::LeftButton);
    for (int caja : {1, 2}) u->TxtUser(caja)->setText(Clave(2));
    QTest::mouseClick(u->CmdUser(2), Qt::LeftButton);
    EXPECT_TRUE(zbt::test::SinTransaccionAbierta(*sql_, u->EntornoUsuarios())) << Textos().join(" | ").toStdString();
  }
  // His own password changed in the password dialog.
  {
    DlgPassword d;
    d.RecibirContexto(ContextoDeSesion());
    d.show();
    for (auto [i, t] : {std::pair{3, Clave(0)}, std::pair{1, Clave(1)}, std::pair{2, Clave(1)}}) QTest::keyClicks(d.TxtUser[i], t);
    QTest::mouseClick(d.CmdGuardar, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted) << Textos().join(" | ").toStdString();
  }

  RegistroApagado();

  // The log saw the work (the login's list, the rows and the account
  // written), and none of the three passwords.
  EXPECT_GT(EnRegistro(QStringLiteral("ingreso_usuarios")), 0);
  EXPECT_GT(EnRegistro(QStringLiteral("SET PASSWORD FOR")), 0);
  EXPECT_GE(EnRegistro(QStringLiteral("UPDATE usuarios SET")), 3);
  for (const QString& nucleo : nucleos_) EXPECT_EQ(EnRegistro(nucleo), 0) << nucleo.toStdString();
  // What was written is what was typed: the digests, and the account.
  const QString fila = QStringLiteral("SELECT Password = PASSWORD(%1) FROM usuarios WHERE IdUsuario = %2");
  EXPECT_EQ(sql_->scalar(fila.arg(zbt::ado::ValorSQL(Clave(1)), zbt::ado::ValorSQL(usuario_))), "1");
  EXPECT_EQ(sql_->scalar(fila.arg(zbt::ado::ValorSQL(Clave(2)), QStringLiteral("'VENDEDOR'"))), "1");
  zbt::test::ServerConfig cuenta = *server_;
  cuenta.user = usuario_;
  cuenta.password = Clave(1);
  EXPECT_TRUE(zbt::test::TestConnection(cuenta, db_->name()).ok());
}

}  // namespace
