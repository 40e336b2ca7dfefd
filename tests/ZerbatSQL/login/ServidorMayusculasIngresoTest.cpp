// The login on a server that keeps letter case in table names
// (lower_case_table_names = 0): refused with the setting named, right after
// the server's accounts answer, for root (whose login would make the
// built-in accounts and the company's routines) and for a user who comes in
// as the guest alike; nothing is made or changed on that server.
#include "PruebaIngreso.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "libs/ZbtAdoDB/Comillas.h"

using zbt::ui::Answer;

TEST_F(PruebaIngreso, UnServidorQueDistingueMayusculasSeRechazaAntesDeEscribir) {
  ZBT_REQUIRE_SERVIDOR_MAYUSCULAS(mayusculas);
  zbt::test::TestConnection raiz(mayusculas);
  ASSERT_TRUE(raiz.ok()) << raiz.error().toStdString();
  // A database of the profile's name, empty, and the guest as a company's
  // server has it: what a login writes there would show.
  const QString base = zbt::test::uniqueName(QStringLiteral("ingmay"));
  const QString guest = zbt::ado::ValorSQL(claveIncorporada(QStringLiteral("Invitado")));
  ASSERT_TRUE(raiz.exec(QStringLiteral("CREATE DATABASE `%1`").arg(base)));
  ASSERT_TRUE(raiz.exec(QStringLiteral("CREATE USER IF NOT EXISTS 'Invitado'@'%' IDENTIFIED BY %1").arg(guest)));
  ASSERT_TRUE(raiz.exec(QStringLiteral("ALTER USER 'Invitado'@'%' IDENTIFIED BY %1").arg(guest)));
  auto& p = Programa();
  p.ServidorBD = mayusculas.host;
  p.PuertoBD = QString::number(mayusculas.port);
  p.NombreBaseDatos = base;
  p.AnioSesion.clear();
  const auto escrito = [&] {
    return raiz.rows(QStringLiteral("SELECT CONCAT(TABLE_TYPE, ' ', TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1' "
                                    "UNION ALL SELECT CONCAT(ROUTINE_TYPE, ' ', ROUTINE_NAME) FROM information_schema.ROUTINES "
                                    "WHERE ROUTINE_SCHEMA = '%1' UNION ALL SELECT CONCAT('cuenta ', User) FROM mysql.user WHERE "
                                    "User IN ('Admin', 'Nivel0', 'Nivel1', 'Nivel2', 'Nivel3', 'GERENTE') UNION ALL SELECT "
                                    "CONCAT('derecho ', GRANTEE, ' ', TABLE_SCHEMA) FROM information_schema.SCHEMA_PRIVILEGES "
                                    "WHERE TABLE_SCHEMA = '%1'")
                         .arg(base));
  };
  const QStringList antes = escrito();
  for (const auto& [usuario, clave] : {std::pair{QStringLiteral("root"), mayusculas.password},
                                       std::pair{QStringLiteral("GERENTE"), QStringLiteral("gerente")}}) {
    SCOPED_TRACE(usuario.toStdString());
    dialogos().reset();
    dialogos().answer(Answer::Ok, QStringLiteral("(lower_case_table_names = 0)"));
    Ingresar(usuario, clave);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    ASSERT_EQ(dialogos().prompts().size(), 1) << Textos().join(" | ").toStdString();
    EXPECT_EQ(dialogos().prompts().first().title, QStringLiteral("Servidor de Base de Datos"));
    EXPECT_FALSE(ventana_->Ok);
    EXPECT_EQ(finPrograma_, 0);
    EXPECT_EQ(escrito(), antes);
  }
  raiz.exec(QStringLiteral("DROP DATABASE `%1`").arg(base));
}
