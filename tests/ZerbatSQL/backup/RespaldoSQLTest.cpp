// The SQL dump: what it writes loads back, through the mariadb client and
// through the program's own reader, to the same base tables as the source;
// a failing step leaves no file; a reader stopped midway takes back every
// row and names the definitions that stayed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "PruebaRespaldo.h"
#include "ZerbatSQL/backup/LectorVolcado.h"
#include "ZerbatSQL/backup/RespaldoSQL.h"

using zbt::ui::Answer;
using zbt::ui::PromptKind;

namespace {

class RespaldoSQL : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("volc"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Preparar(ed_, zbt::test::FilasMuestra());
  }
  QByteArray Comparable() {
    return zbt::test::volcadoComparable(*server_, db_->name(), zbt::test::TablasBase(*sql_, db_->name()));
  }
  QString Ruta(const QString& nombre) const { return carpeta_.filePath(nombre); }
  static QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

// Every way back gives the same base tables: the dump loaded by the mariadb
// client, the dump run by dbRestore, a tables-only dump of mariadb-dump run
// by dbRestore. Each load replaces the tables the dump names.
TEST_F(RespaldoSQL, CadaCargaDevuelveLasMismasTablas) {
  const QByteArray original = Comparable();
  ASSERT_TRUE(original.contains("INSERT INTO `muestra`")) << original.left(2000).toStdString();
  const QString nuestro = Ruta(QStringLiteral("nuestro.sql"));
  ASSERT_TRUE(GenerarRespaldoSQL(ed_, nuestro, false, true, true));
  const QString herramienta = Ruta(QStringLiteral("herramienta.sql"));
  ASSERT_TRUE(zbt::test::volcarConHerramienta(
      *server_, {QStringLiteral("--skip-triggers"), QStringLiteral("--no-create-db"), QStringLiteral("--hex-blob"), db_->name()},
      herramienta));

  struct Caso {
    const char* nombre;
    std::function<bool()> cargar;
  };
  cBackUp bk;
  bk.setCN(&ed_);
  const Caso casos[] = {
      {"cliente mariadb", [&] {
         const QString error = zbt::test::cargarArchivoConCliente(*server_, db_->name(), nuestro);
         EXPECT_TRUE(error.isEmpty()) << error.toStdString();
         return error.isEmpty();
       }},
      {"dbRestore del nuestro", [&] { return bk.dbRestore(nuestro); }},
      {"dbRestore de mariadb-dump", [&] { return bk.dbRestore(herramienta); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(sql_->exec(QStringLiteral("UPDATE muestra SET texto = 'cambiado'")));
    ASSERT_TRUE(c.cargar());
    EXPECT_EQ(Comparable(), original);
    // The environment the reader ran on is back on its database and mode.
    EXPECT_EQ(ed_.BaseDatosActiva(), db_->name());
    EXPECT_EQ(ValorSesion(QStringLiteral("SELECT @@SESSION.sql_mode")).contains(QStringLiteral("NO_BACKSLASH_ESCAPES")), true);
    EXPECT_EQ(ValorSesion(QStringLiteral("SELECT @@FOREIGN_KEY_CHECKS")), QStringLiteral("1"));
  }
}

// Values are written as the server keeps them, in the escapes every tool
// reads; the header sets what the load needs, also without data.
TEST_F(RespaldoSQL, ValoresExactosYEncabezado) {
  const QString ruta = Ruta(QStringLiteral("d.sql"));
  ASSERT_TRUE(GenerarRespaldoSQL(ed_, ruta, false, true, true));
  const QByteArray texto = Leer(ruta);
  for (const char* esperado :
       {"(1, 999999999999999.9999, '9999-12-31 23:59:59.999999', '838:59:59.000000', 0x00FF27225C0D0A1A, "
        "'it\\'s \"q\" \\\\ back\\\\\\\\slash {X} [X] ; -- # /* no */ \xC2\xAC', '\xC3\xB1" "and\xC3\xBA",
        "'l\xC3\xADnea 1\\r\\nl\xC3\xADnea 2\\nsolo LF\\rsolo CR\\r\\n'", "(0, -922337203685477.5808, '0000-00-00 00:00:00.000000', '-838:59:59.999999', 0x00",
        "\r\nSET NAMES utf8mb4;\r\n", "SET FOREIGN_KEY_CHECKS=0;\r\n", "\r\nUSE `", "DROP TABLE IF EXISTS `muestra`;",
        "(4, 0.0001, '2026-12-14 10:30:45.000001', '-00:00:00.500000', '', '', ' ', ' ', '1000-01-01', 0.1, 0.1, "
        "9223372036854775808, NULL, NULL)"})
    EXPECT_TRUE(texto.contains(esperado)) << esperado << "\n" << texto.mid(texto.indexOf("INSERT INTO `muestra`"), 1200).toStdString();

  const QString sinDatos = Ruta(QStringLiteral("s.sql"));
  ASSERT_TRUE(GenerarRespaldoSQL(ed_, sinDatos, true, false, false));
  const QByteArray soloEncabezado = Leer(sinDatos);
  EXPECT_TRUE(soloEncabezado.contains("SET FOREIGN_KEY_CHECKS=0;\r\n"));
  EXPECT_TRUE(soloEncabezado.contains("CREATE DATABASE `" + db_->name().toUtf8() + "`;"));
  EXPECT_FALSE(soloEncabezado.contains("DROP TABLE"));
  EXPECT_FALSE(soloEncabezado.contains("INSERT INTO"));
}

// A table of several megabytes is written as statements of about one
// megabyte each, so a server with the usual packet limit loads it.
TEST_F(RespaldoSQL, TablasGrandesEnVariasSentencias) {
  Preparar(ed_, {QStringLiteral("CREATE TABLE grande (id int PRIMARY KEY, t text)"),
                 QStringLiteral("INSERT INTO grande SELECT seq, REPEAT('x\\\r\n', 300) FROM seq_1_to_3000")});
  const QString ruta = Ruta(QStringLiteral("g.sql"));
  ASSERT_TRUE(GenerarRespaldoSQL(ed_, ruta, false, true, true));
  LectorVolcado lector(ruta);
  QByteArray sentencia;
  qsizetype mayor = 0;
  while (lector.Siguiente(sentencia)) mayor = std::max(mayor, sentencia.size());
  EXPECT_TRUE(lector.Error().isEmpty()) << lector.Error().toStdString();
  EXPECT_GT(mayor, 900 * 1024);
  EXPECT_LT(mayor, 1100 * 1024);
}

// A failing step stops the dump: no "Proceso terminado", the reason told,
// and the file of that name left as it was (or not written at all).
TEST_F(RespaldoSQL, UnPasoFallidoDetieneElVolcado) {
  Preparar(ed_, {QStringLiteral("CREATE TABLE grande (id int PRIMARY KEY, t text)"),
                 QStringLiteral("INSERT INTO grande SELECT seq, REPEAT('x', 300) FROM seq_1_to_5000")});
  const QString ruta = Ruta(QStringLiteral("previo.sql"));
  {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("previo");
  }
  cBackUp bk;
  bk.setCN(&ed_);
  QStringList avisos;
  // The connection is killed while the rows of the table are read.
  QObject::connect(&bk, &cBackUp::MsgStatus, [&](const QString& m) {
    avisos << m;
    if (m == QLatin1String("Salvando Tabla grande Reg. 1000"))
      sql_->exec(QStringLiteral("KILL %1").arg(ed_.ConectionID()));
  });
  EXPECT_FALSE(bk.dbBackup(ruta, false, true, true));
  EXPECT_EQ(Leer(ruta), QByteArray("previo"));
  EXPECT_FALSE(avisos.contains(QStringLiteral("Proceso terminado")));
  ASSERT_FALSE(avisos.isEmpty());
  EXPECT_TRUE(avisos.last().startsWith(QStringLiteral("El respaldo no se completó"))) << avisos.last().toStdString();

  // A file that cannot be created: told, nothing written.
  dialogos().answer(Answer::Ok, QStringLiteral("No se pudo hacer el respaldo"));
  EXPECT_FALSE(GenerarRespaldoSQL(ed_, Ruta(QStringLiteral("no/existe/d.sql")), false, true, true));
  EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("no/existe/d.sql"))));
}

// The reader cut short: every row rolled back, the definitions that the
// server committed named in the message.
TEST_F(RespaldoSQL, LecturaInterrumpidaDeshaceLosDatos) {
  const QString ruta = zbt::test::EscribirArchivo(
      carpeta_, QStringLiteral("r.sql"),
      QStringLiteral("SET NAMES utf8mb4;\n# comentario\nDROP TABLE IF EXISTS uno;\nCREATE TABLE uno (id int PRIMARY KEY);\n"
                     "CREATE TABLE dos (id int PRIMARY KEY, t text);\n/*!40000 ALTER TABLE uno DISABLE KEYS */;\n"
                     "INSERT INTO uno VALUES (1),(2);\nLOCK TABLES dos WRITE;\n"
                     "INSERT INTO dos VALUES (1, 'a;b\\'c -- d'),\n(2, 'e');\nUNLOCK TABLES;\n"
                     "INSERT INTO muestra (id) VALUES (50);\n"));
  cBackUp bk;
  bk.setCN(&ed_);
  // The whole file first: both tables made, every row in.
  ASSERT_TRUE(bk.dbRestore(ruta));
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT CONCAT(id, ':', t) FROM dos ORDER BY id")),
            (QStringList{QStringLiteral("1:a;b'c -- d"), QStringLiteral("2:e")}));
  Preparar({QStringLiteral("DROP TABLE uno"), QStringLiteral("DROP TABLE dos"), QStringLiteral("DELETE FROM muestra WHERE id = 50")});

  // Then killed before its last row statement.
  int inserciones = 0;
  cBackUp cortado;
  cortado.setCN(&ed_);
  QObject::connect(&cortado, &cBackUp::MsgStatus, [&](const QString& m) {
    if (m == QLatin1String("INSERT INTO") && ++inserciones == 3) sql_->exec(QStringLiteral("KILL %1").arg(ed_.ConectionID()));
  });
  dialogos().answer(Answer::Ok, QStringLiteral("ERROR:"));
  EXPECT_FALSE(cortado.dbRestore(ruta));
  const QString mensaje = dialogos().prompts().last().text;
  EXPECT_TRUE(mensaje.contains(QStringLiteral("CREATE TABLE uno"))) << mensaje.toStdString();
  EXPECT_TRUE(mensaje.contains(QStringLiteral("CREATE TABLE dos"))) << mensaje.toStdString();
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT COUNT(*) FROM uno UNION ALL SELECT COUNT(*) FROM dos")),
            (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
  EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM muestra WHERE id = 50")), QStringLiteral("0"));
}

// Statements are cut where the server would cut them.
TEST(LectorVolcado, CortaComoElServidor) {
  QTemporaryDir d;
  const QString ruta = zbt::test::EscribirArchivo(
      d, QStringLiteral("c.sql"),
      QStringLiteral("# a; b\n-- c; d\n/*!40101 SET x=1 */;\nSELECT 'a;\\';b', \"c;\", `d;e`; -- fin\n"
                     "SELECT 1 /* ; */ + 2;\nSELECT '--x'--\n;\n  \nSELECT 'sin fin"));
  LectorVolcado lector(ruta);
  QStringList leidas;
  QByteArray s;
  while (lector.Siguiente(s)) leidas << QString::fromUtf8(s);
  EXPECT_EQ(leidas, (QStringList{QStringLiteral("SELECT 'a;\\';b', \"c;\", `d;e`"), QStringLiteral("SELECT 1   + 2"),
                                 QStringLiteral("SELECT '--x'")}));
  EXPECT_TRUE(lector.Error().contains(QStringLiteral("termina dentro de una sentencia"))) << lector.Error().toStdString();
}

}  // namespace
