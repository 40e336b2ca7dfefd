// The demo company: users of every level, third parties in their roles,
// products with cost and price, and opening stock that agrees with its
// documents.
#include <gtest/gtest.h>

#include "HerramientaDemo.h"
#include <QSettings>
#include <QTemporaryDir>

#include "Ayudas.h"
#include "CompanyDatabase.h"
#include "TestDatabase.h"
#include "ZerbatSQL/basedatos/ServidorDemo.h"
#include "platform/settings/UserSettings.h"

using namespace zbt::test;

TEST(EmpresaDemo, TieneUsuariosTercerosProductosYExistenciasCoherentes) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("demo"), CompanyDatabase::Contenido::EmpresaDemo);
  TestConnection c(db.server(), db.name());
  // One user per level; levels 0 to 3 log in with the digest kept here.
  EXPECT_EQ(c.rows("SELECT GROUP_CONCAT(DISTINCT Nivel ORDER BY Nivel) FROM usuarios"), QStringList{"0,1,2,3,4,5"});
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM usuarios WHERE Nivel <= 3 AND Password = PASSWORD(LCASE(IdUsuario))"),
            QStringLiteral("4"));
  // Customers, suppliers and the salesperson are third parties with their roles.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM clientes c LEFT JOIN terceros t ON t.IdTercero = c.IdCliente WHERE t.IdTercero IS NULL"),
            QStringLiteral("0"));
  EXPECT_GE(c.scalar("SELECT COUNT(*) FROM v_clientes").value_or("0").toInt(), 3);
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM v_proveedores"), QStringLiteral("2"));
  EXPECT_EQ(c.rows("SELECT Puesto FROM v_terceros47 ORDER BY Puesto"), (QStringList{"0", "1"}));
  // Every product has its cost, price and order rows and a subheading.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM productos p LEFT JOIN costos k ON k.CodProducto = p.IdProd "
                     "LEFT JOIN preciob v ON v.CodProducto = p.IdProd LEFT JOIN basepedidos b ON b.CodProducto = p.IdProd "
                     "WHERE k.CodProducto IS NULL OR v.CodProducto IS NULL OR b.CodProducto IS NULL OR p.CodigoSP <> '0001'"),
            QStringLiteral("0"));
  // Stock per point and month is the sum of the pre-approved opening documents.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM existencias e LEFT JOIN (SELECT d.Puesto, d.Mes, i.CodProducto, SUM(i.Cant) Cant "
                     "FROM documentosentrada d JOIN itemsentradas i ON i.DocRelacionado = d.IdDocEnt WHERE d.PreAprobado "
                     "GROUP BY 1, 2, 3) m ON m.Puesto = e.Puesto AND m.Mes = e.Mes AND m.CodProducto = e.CodProducto "
                     "WHERE m.Cant IS NULL OR m.Cant <> e.EntPAP OR e.Llave <> CONCAT(e.Puesto, '-', e.Mes, '-', e.CodProducto)"),
            QStringLiteral("0"));
  EXPECT_EQ(c.scalar("SELECT SUM(EntPAP - SalPAP) FROM existencias WHERE CodProducto = 'HER001'"), QStringLiteral("84.0000000"));
  // Document identifiers and numbers continue after the demo's own.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM documentos"), c.scalar("SELECT Consecutivo FROM consecutivos WHERE tabla = 'Documentos'"));
  EXPECT_EQ(c.scalar("SELECT fnnuevoidtd('II', -1)"), QStringLiteral("3"));
}

// The run command's tool creates the demo company once, with the accounts its
// users log in with, and leaves an existing one alone.
TEST(EmpresaDemo, LaHerramientaLaCreaUnaVezConSusCuentas) {
  ZBT_REQUIRE_SERVER(server);
  const QString base = uniqueName(QStringLiteral("demo"));
  const HerramientaDemo herramienta(server);
  const auto correr = [&](QString& salida) {
    const SalidaHerramientaDemo s = herramienta.Correr(base);
    salida = s.texto;
    return s.codigo;
  };
  QString salida;
  ASSERT_EQ(correr(salida), 0) << salida.toStdString();
  EXPECT_EQ(correr(salida), 0);
  EXPECT_TRUE(salida.contains(QStringLiteral("ya existe"))) << salida.toStdString();

  const auto como = [&](const char* usuario, const char* clave) {
    ServerConfig s = server;
    s.user = QString::fromLatin1(usuario);
    s.password = QString::fromLatin1(clave);
    return s;
  };
  // A personal account (level 5) and the shared account of level 3 reach the company.
  TestConnection gerente(como("GERENTE", "gerente"), base);
  EXPECT_TRUE(gerente.ok()) << gerente.error().toStdString();
  // Nine goods and the three services billed on a container.
  EXPECT_EQ(gerente.scalar("SELECT COUNT(*) FROM productos"), QStringLiteral("12"));
  TestConnection nivel3(como("Nivel3", "Nv3Zbt"), base);
  EXPECT_TRUE(nivel3.ok()) << nivel3.error().toStdString();
  // The shared account reads no digest; the company's function compares it.
  EXPECT_EQ(nivel3.rows("SELECT Nivel, ingreso_clave_usuario(IdUsuario, PASSWORD('supervisor')) FROM usuarios WHERE "
                        "IdUsuario = 'SUPERVISOR'"),
            QStringList{QStringLiteral("3|-1")});
  EXPECT_FALSE(nivel3.attemptScalar("SELECT Password FROM usuarios WHERE IdUsuario = 'SUPERVISOR'"));
  EXPECT_NE(nivel3.errorNumber(), 0u) << "the shared account's read of the digest is refused";
  TestConnection(server).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
}

// The demo's GERENTE administers the whole server and its password is
// published: only the loopback counts as this machine (names are not looked
// up), and away from it the demo needs its personal users' passwords given.
TEST(EmpresaDemo, SoloElLoopbackEsEsteEquipo) {
  const struct {
    const char* host;
    bool local;
  } casos[] = {{"localhost", true},        {"LocalHost.", true},     {"127.0.0.1", true},    {"127.45.0.9", true},
               {"::1", true},              {"[::1]", true},          {"::ffff:127.0.0.1", true},
               {"", false},                {"0.0.0.0", false},       {"::", false},          {"10.0.0.5", false},
               {"192.168.1.20", false},    {"128.0.0.1", false},     {"127.0.0.1.ejemplo.co", false},
               {"localhost.ejemplo.co", false}, {"servidor", false}, {"::ffff:10.0.0.1", false}, {"127.1", false}};
  for (const auto& k : casos) EXPECT_EQ(EsServidorLocal(QLatin1String(k.host)), k.local) << k.host;

  QTemporaryDir ajustes;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ajustes.path());
  EXPECT_EQ(MotivoSinDemo(QStringLiteral("127.0.0.1")), QString());
  const QString motivo = MotivoSinDemo(QStringLiteral("192.168.1.20"));
  EXPECT_TRUE(motivo.contains(QStringLiteral("ZBT_DEMO_CLAVE_GERENTE, ZBT_DEMO_CLAVE_CONTADOR"))) << motivo.toStdString();
  qputenv("ZBT_DEMO_CLAVE_GERENTE", "Propia;1");
  zbt::settings::SaveSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("EmpresaDemo"), QStringLiteral("CONTADOR"),
                             QStringLiteral("Otra'2"));
  EXPECT_EQ(MotivoSinDemo(QStringLiteral("192.168.1.20")), QString());
  EXPECT_EQ(ClaveDemo(QStringLiteral("GERENTE")), QStringLiteral("Propia;1"));
  EXPECT_EQ(ClaveDemo(QStringLiteral("CONTADOR")), QStringLiteral("Otra'2"));
  qunsetenv("ZBT_DEMO_CLAVE_GERENTE");
  EXPECT_EQ(ClaveDemo(QStringLiteral("GERENTE")), QStringLiteral("gerente"));
}

// The tool, given a server that is not the loopback (the unspecified
// address, which never leaves this machine), stops before it connects and
// says why: no database, no account.
TEST(EmpresaDemo, LaHerramientaNoPublicaAdministradoresFueraDelLoopback) {
  ZBT_REQUIRE_SERVER(server);
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("demo"), CompanyDatabase::Contenido::EmpresaDemo);
  TestConnection c(db.server(), db.name());
  // The tool's list of personal users is the demo's.
  QStringList personales = UsuariosPersonalesDemo();
  personales.sort();
  EXPECT_EQ(c.rows("SELECT IdUsuario FROM usuarios WHERE Nivel > 3 AND IdUsuario NOT IN ('root', 'Admin') ORDER BY 1"),
            personales);

  const QString base = uniqueName(QStringLiteral("demof"));
  const SalidaHerramientaDemo corrida = HerramientaDemo(server, QStringLiteral("0.0.0.0")).Correr(base);
  const QString& salida = corrida.texto;
  EXPECT_EQ(corrida.codigo, 1) << salida.toStdString();
  EXPECT_TRUE(salida.contains(QString::fromUtf8("no está en este equipo"))) << salida.toStdString();
  EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '%1'").arg(base)),
            QStringLiteral("0"));
  TestConnection(server).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
}
