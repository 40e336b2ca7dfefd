// The tests' company databases are copies of one made once per server by the
// program's own routine (tests/support/CompanyDatabase.h): a copy must be
// the database the routine makes, to its character set, last row, counter,
// view, routine and trigger, or every suite would be testing something else;
// and the template must be made again whenever that routine changes.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include "CompanyDatabase.h"
#include "HuellaCreacionEmpresa.h"
#include "TestDatabase.h"
#include "ZerbatSQL/basedatos/BaseDatosEmpresa.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using namespace zbt::test;

namespace {

// Everything a company database holds, its own name written as "?": its own
// character set and collation, each table's definition (with its next
// AUTO_INCREMENT) and a digest of its rows, each view, routine and trigger as
// the server would recreate it, with the session mode, character set and
// collation it was made under and the database's collation it was made in
// (a trigger's moment of creation left out).
QStringList Contenido(TestConnection& c, const QString& base) {
  QStringList todo;
  QList<QStringList> objetos, fila;
  const auto quitarNombre = [&](QString texto) { return texto.replace('`' + base + '`', QStringLiteral("?")); };
  EXPECT_TRUE(c.table(QStringLiteral("SHOW CREATE DATABASE `%1`").arg(base), fila)) << c.error().toStdString();
  todo << QStringLiteral("DATABASE ") + quitarNombre(fila.value(0).value(1));
  EXPECT_TRUE(c.table(QStringLiteral("SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME FROM information_schema.SCHEMATA "
                                     "WHERE SCHEMA_NAME = '%1'").arg(base),
                      fila))
      << c.error().toStdString();
  todo << QStringLiteral("DATABASE DEFAULTS ") + fila.value(0).join('|');
  EXPECT_TRUE(c.table(QStringLiteral("SELECT TABLE_TYPE, TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1' "
                                     "UNION ALL SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES WHERE "
                                     "ROUTINE_SCHEMA = '%1' UNION ALL SELECT 'TRIGGER', TRIGGER_NAME FROM "
                                     "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '%1' ORDER BY 1, 2").arg(base),
                      objetos))
      << c.error().toStdString();
  for (const QStringList& o : objetos) {
    const QString tipo = o[0] == QLatin1String("BASE TABLE") ? QStringLiteral("TABLE") : o[0];
    EXPECT_TRUE(c.table(QStringLiteral("SHOW CREATE %1 `%2`.`%3`").arg(tipo, base, o[1]), fila)) << c.error().toStdString();
    QStringList partes = fila.value(0);
    // name, mode, text, client set, connection and database collations
    if (tipo != QLatin1String("TABLE") && tipo != QLatin1String("VIEW")) partes = partes.mid(0, 6);
    todo << tipo + ' ' + quitarNombre(partes.join('|'));
    if (tipo == QLatin1String("TABLE")) {
      // The rows, but the moments the seed rows stamp with NOW(): a copy
      // holds the moment its template was made.
      EXPECT_TRUE(c.table(QStringLiteral("SELECT GROUP_CONCAT(CONCAT('IFNULL(`', COLUMN_NAME, '`, ''<null>'')') ORDER BY "
                                         "ORDINAL_POSITION) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1' AND "
                                         "TABLE_NAME = '%2' AND DATA_TYPE NOT IN ('datetime', 'timestamp')").arg(base, o[1]),
                          fila));
      const QString columnas = fila.value(0).value(0);
      EXPECT_TRUE(c.table(QStringLiteral("SELECT COUNT(*), MD5(GROUP_CONCAT(f ORDER BY f SEPARATOR 0x1e)) FROM (SELECT "
                                         "CONCAT_WS(0x1f, %1) f FROM `%2`.`%3`) t").arg(columnas, base, o[1]),
                          fila))
          << c.error().toStdString();
      todo << QStringLiteral("ROWS %1 %2").arg(o[1], fila.value(0).join(' '));
    }
  }
  return todo;
}

}  // namespace

TEST(CopiaEmpresa, EsLaBaseQueHaceLaRutinaDelPrograma) {
  ZBT_REQUIRE_SERVER(server);
  for (const auto contenido : {CompanyDatabase::Contenido::EmpresaNueva, CompanyDatabase::Contenido::EmpresaDemo}) {
    const bool demo = contenido == CompanyDatabase::Contenido::EmpresaDemo;
    SCOPED_TRACE(demo ? "demo company" : "new company");
    CompanyDatabase copia(server, QStringLiteral("copia"), contenido);
    ASSERT_TRUE(copia.ok()) << copia.error().toStdString();

    const QString hecha = uniqueName(QStringLiteral("hecha"));
    zbt::ado::ZbtADO ed;
    zbt::ado::ConexionPtr cn;
    ASSERT_TRUE(ed.AbrirCN(cn, zbt::ado::kMySQL50, server.host, QString(), server.user, server.password,
                           QString::number(server.port)));
    OpcionesEmpresa opciones;
    opciones.demo = demo;
    QString error;
    const bool creada = CrearBaseDatosEmpresa(ed, hecha, opciones, error);
    ASSERT_TRUE(creada) << error.toStdString();

    TestConnection c(server);
    ASSERT_TRUE(c.exec("SET SESSION group_concat_max_len = 1073741824"));
    const QStringList esperado = Contenido(c, hecha), obtenido = Contenido(c, copia.name());
    dropScratchDatabase(server, hecha);
    EXPECT_GT(esperado.size(), 100);
    // Only what differs is told: the whole text is long.
    QStringList faltan, sobran;
    for (const QString& e : esperado)
      if (!obtenido.contains(e)) faltan << e;
    for (const QString& o : obtenido)
      if (!esperado.contains(o)) sobran << o;
    EXPECT_TRUE(faltan.isEmpty() && sobran.isEmpty())
        << "made by the routine, not in the copy:\n  " << faltan.join("\n  ").toStdString()
        << "\nin the copy, not made by the routine:\n  " << sobran.join("\n  ").toStdString();
  }
}

// A template is named after the code that makes a company: the fingerprint
// built into the fixture is that of the sources as they stand (a build that
// left it behind would copy a company that older code made), and those
// sources hold the routine itself, the texts' list, the data environment's
// session and script runner, and the copy.
TEST(CopiaEmpresa, LaPlantillaLlevaLaHuellaDelCodigoQueHaceLaEmpresa) {
  QStringList fuentes;
  QByteArray resumen;
  for (const char* fuente : kFuentesCreacionEmpresa) {
    QFile archivo(QStringLiteral(ZBT_SOURCE_DIR "/") + QString::fromUtf8(fuente));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << fuente;
    resumen += QByteArray(fuente) + ' ' + QCryptographicHash::hash(archivo.readAll(), QCryptographicHash::Sha256).toHex() + '\n';
    fuentes << QString::fromUtf8(fuente);
  }
  EXPECT_EQ(QCryptographicHash::hash(resumen, QCryptographicHash::Sha256).toHex().toStdString(), kHuellaCreacionEmpresa);
  for (const char* fuente : {"ZerbatSQL/basedatos/BaseDatosEmpresa.cpp", "ZerbatSQL/basedatos/TextosBaseDatos.cpp",
                             "libs/ZbtAdoDB/Conexion.cpp", "libs/ZbtAdoDB/ZbtADO_Guion.cpp", "tests/support/CompanyDatabase.cpp"})
    EXPECT_TRUE(fuentes.contains(QString::fromUtf8(fuente))) << fuente;
}

// The rights accounts were given on a scratch company go with it: left on the
// server, every GRANT of a run grew slower with each company made before it.
TEST(CopiaEmpresa, AlBorrarseSeLlevaLosDerechosQueSeDieronSobreElla) {
  ZBT_REQUIRE_SERVER(server);
  TestConnection root(server);
  const QString usuario = uniqueName(QStringLiteral("der"));
  QString nombre;
  {
    CompanyDatabase db(server, QStringLiteral("der_x"));
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    nombre = db.name();
    ASSERT_TRUE(root.exec(QStringLiteral("CREATE USER '%1'@'%'").arg(usuario)));
    ASSERT_TRUE(root.exec(QStringLiteral("GRANT SELECT ON `%1`.* TO '%2'@'%'").arg(nombre, usuario)));
    ASSERT_TRUE(root.exec(QStringLiteral("GRANT SELECT ON `%1`.productos TO '%2'@'%'").arg(nombre, usuario)));
    ASSERT_TRUE(root.exec(QStringLiteral("GRANT SELECT (IdUsuario) ON `%1`.usuarios TO '%2'@'%'").arg(nombre, usuario)));
    ASSERT_TRUE(root.exec(QStringLiteral("GRANT EXECUTE ON PROCEDURE `%1`.ingreso_usuarios TO '%2'@'%'").arg(nombre, usuario)));
  }
  for (const char* tabla : {"db", "tables_priv", "columns_priv", "procs_priv"})
    EXPECT_EQ(root.scalar(QStringLiteral("SELECT COUNT(*) FROM mysql.%1 WHERE Db = '%2'").arg(tabla, nombre)), "0") << tabla;
  EXPECT_EQ(root.rows(QStringLiteral("SHOW GRANTS FOR '%1'@'%'").arg(usuario)).size(), 1);
  root.exec(QStringLiteral("DROP USER '%1'@'%'").arg(usuario));
}
