// The table copy of the configuration download and of the server import, on
// two servers: values at their extremes and holding the system's markers,
// keys matched as the server compares them, the structure made before the
// transaction, the special tables' rules, and a copy that fails, is stopped
// or loses its connection leaving the company's tables as they were.
#include <gtest/gtest.h>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/sync/SincMenu.h"
#include "ZerbatSQL/sync/ZbtSincro.h"
#include "tests/ZerbatSQL/sync/PruebaConfiguracion.h"

namespace zbt::test {
namespace {

// The table name is filled in for %1. The column types cover long text, exact decimals, big
// integers and dates, and Sinc is the mark the copy uses to tell which rows came from the server.
const QString kTabla = QStringLiteral(
    "CREATE TABLE `%1` (Codigo varchar(20) NOT NULL, Texto longtext NULL, Valor decimal(19,4) NULL, Entero bigint NULL, "
    "Momento datetime NULL, Sinc tinyint(1) DEFAULT 0, PRIMARY KEY (Codigo))");
// Nulls are turned into the word <null> so that they stay distinct from empty text when a row is
// read as one string, and the order by key makes the lists comparable.
const QString kFilas = QStringLiteral(
    "SELECT Codigo, IFNULL(Texto, '<null>'), IFNULL(Valor, '<null>'), IFNULL(Entero, '<null>'), IFNULL(Momento, "
    "'<null>'), Sinc FROM `%1` ORDER BY Codigo");
// A multi-line text holding every marker of the system.
const QString kTexto = QStringLiteral("línea 1\r\n{X} [X]; -- 'comillas' \"dobles\" ¬\r\nfin");

// The remote server holds the source tables and the local one the company's. A test fills both
// sides with Remoto and Preparar, gets a connected copier from Conectado, runs it, and reads the
// local result through sql_.
class CopiaTablasTest : public PruebaConfiguracion {
 protected:
  // Makes the table on the remote server with three rows: A1 with the largest values and the
  // marker text, b'2 with the smallest values and a Null text, and C3;-- with zeros and a Null
  // date. Quotes in the text are doubled for SQL, and both arguments go in with one arg call so
  // that inserted text is not searched for placeholders again.
  void Fuente(const QString& tabla) {
    Remoto({kTabla.arg(tabla),
            QStringLiteral("INSERT INTO `%1` VALUES ('A1', '%2', 999999999999999.9999, 9223372036854775807, "
                           "'9999-12-31 23:59:59', 0), ('b''2', NULL, -999999999999999.9999, -9223372036854775808, "
                           "'1000-01-01 00:00:00', 0), ('C3;--', '[X]', 0, 0, NULL, 0)")
                .arg(tabla, QString(kTexto).replace(QLatin1String("'"), QLatin1String("''")))});
  }
  QStringList Filas(const QString& tabla) { return sql_->rows(kFilas.arg(tabla)); }
};

TEST_F(CopiaTablasTest, UpdatesAddsMarksAndClearsWhatTheServerNoLongerHas) {
  Fuente(QStringLiteral("cfg_prueba"));
  // The local keys differ on purpose: 'a1 ' and B'2 match the server's A1 and b'2 by collation,
  // and OBSOLETO matches nothing. Rows the copy touches end with Sinc at -1; OBSOLETO keeps its 0
  // and is removed.
  Preparar({kTabla.arg(QStringLiteral("cfg_prueba")),
            QStringLiteral("INSERT INTO cfg_prueba VALUES ('a1 ', 'viejo', 1, 1, NULL, 0), ('B''2', 'se queda', 5, 5, "
                           "NULL, 0), ('OBSOLETO', 'x', 0, 0, NULL, 0)")});
  auto m = Conectado<SincMenu>();
  QStringList grupos;
  QObject::connect(m.get(), &CopiaTablas::InicioGrupo,
                   [&](const QString& g, long n) { grupos << g + QLatin1Char(':') + QString::number(n); });
  QString fuente, resumen;
  // The key is given as codigo although the column is Codigo, so the column name must be found
  // without regard to case.
  ASSERT_TRUE(m->Sincronizar(QStringLiteral("cfg_prueba"), QStringLiteral("codigo"), fuente, resumen));
  EXPECT_EQ(fuente, QStringLiteral("SELECT * FROM `cfg_prueba`;"));
  // The summary counts the three source rows, including the two that updated a local row.
  EXPECT_TRUE(resumen.contains(QStringLiteral("Tabla o Vista: cfg_prueba\r\nSe insertaron 3 Registos ")));
  EXPECT_EQ(grupos, QStringList{QStringLiteral("cfg_prueba:3")});
  // Keys match as the server compares them (case, trailing blanks) and take
  // the server's spelling; a Null of the source leaves the local value; the
  // unmarked row is gone.
  EXPECT_EQ(Filas(QStringLiteral("cfg_prueba")),
            (QStringList{QStringLiteral("A1|") + kTexto +
                             QStringLiteral("|999999999999999.9999|9223372036854775807|9999-12-31 23:59:59|-1"),
                         QStringLiteral("b'2|se queda|-999999999999999.9999|-9223372036854775808|1000-01-01 00:00:00|-1"),
                         QStringLiteral("C3;--|[X]|0.0000|0|<null>|-1")}));
}

TEST_F(CopiaTablasTest, ASourceWithoutMarksNeitherMarksNorClearsTheLocalRows) {
  // The source has no Sinc column. Clearing unmarked rows here would delete L2, and even L1 and
  // N1, which keep Sinc at 0; so L1 is updated, N1 is added, and L2 stays.
  Remoto({QStringLiteral("CREATE TABLE cfg_sin (Codigo varchar(20) PRIMARY KEY, Texto text)"),
          QStringLiteral("INSERT INTO cfg_sin VALUES ('N1', 'nuevo'), ('L1', 'del servidor')")});
  Preparar({QStringLiteral("CREATE TABLE cfg_sin (Codigo varchar(20) PRIMARY KEY, Texto text, Sinc tinyint(1) DEFAULT 0)"),
            QStringLiteral("INSERT INTO cfg_sin VALUES ('L1', 'local', 0), ('L2', 'solo local', 0)")});
  auto m = Conectado<SincMenu>();
  QString fuente, resumen;
  ASSERT_TRUE(m->Sincronizar(QStringLiteral("cfg_sin"), QStringLiteral("Codigo"), fuente, resumen));
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT Codigo, Texto, Sinc FROM cfg_sin ORDER BY Codigo")),
            (QStringList{QStringLiteral("L1|del servidor|0"), QStringLiteral("L2|solo local|0"),
                         QStringLiteral("N1|nuevo|0")}));
}

TEST_F(CopiaTablasTest, StructureIsMadeBeforeTheTransaction) {
  Fuente(QStringLiteral("cfg_nueva"));
  Remoto({QStringLiteral("DROP TABLE IF EXISTS rpts32"), QStringLiteral("CREATE TABLE rpts32 (ID varchar(50) NOT NULL PRIMARY KEY, NombreBase varchar(50) NOT NULL, "
                         "Titulo varchar(30) DEFAULT '', Fecha datetime NOT NULL, rpt longtext)"),
          QStringLiteral("INSERT INTO rpts32 VALUES ('R1', 'base', 'Título', '2009-01-31 10:00:00', 'texto\r\n{X}')")});
  // The local menup loses a column and rpts32 is dropped, so that the preparation has both a
  // column and a table to restore.
  Preparar({QStringLiteral("DROP TABLE IF EXISTS rpts32"), QStringLiteral("ALTER TABLE menup DROP COLUMN VerEnMenu")});
  // Each case names the engine rpts32 is expected to get and which copier makes it: the
  // configuration download gives InnoDB and the import gives MyISAM.
  const struct {
    const char* motor;
    bool importacion;
  } casos[] = {{"InnoDB", false}, {"MyISAM", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.motor);
    // Both tables are dropped again so that the second case does not find what the first one made.
    Preparar({QStringLiteral("DROP TABLE IF EXISTS rpts32, cfg_nueva")});
    std::unique_ptr<CopiaTablas> m;
    if (c.importacion)
      m = Conectado<ZbtSincro>();
    else
      m = Conectado<SincMenu>();
    if (c.importacion) {
      // The import makes no table but rpts32, and its connection holds the
      // local transaction already.
      m->ROLLBACK();
      // The import refuses a missing table with this message, so the answer is scripted before the
      // call.
      dialogos().answer(ui::Answer::Ok, QStringLiteral("No existe la tabla [cfg_nueva] en la base de datos Destino"));
      EXPECT_FALSE(m->PrepararEstructura(QStringLiteral("cfg_nueva")));
    } else {
      // In MySQL, creating or altering a table commits the open transaction. The structure is
      // therefore prepared before BEGIN; done later, it would make earlier copies permanent and a
      // rollback could not undo them.
      ASSERT_TRUE(m->PrepararEstructura(QStringLiteral("cfg_nueva")));
      ASSERT_TRUE(m->PrepararEstructura(QStringLiteral("menup")));
      ASSERT_TRUE(m->BEGIN());
      QString fuente, resumen;
      ASSERT_TRUE(m->Sincronizar(QStringLiteral("cfg_nueva"), QStringLiteral("Codigo"), fuente, resumen));
      ASSERT_TRUE(m->COMMIT());
      EXPECT_EQ(sql_->rows(kFilas.arg(QStringLiteral("cfg_nueva"))).size(), 3);
      // Returns the restored column's default together with the name of the column just before it,
      // so the test checks the position in the table as well as the column's existence.
      EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT CONCAT(COLUMN_DEFAULT, '|', (SELECT COLUMN_NAME FROM "
                                            "information_schema.COLUMNS p WHERE p.TABLE_SCHEMA = DATABASE() AND "
                                            "p.TABLE_NAME = 'menup' AND p.ORDINAL_POSITION = c.ORDINAL_POSITION - 1)) "
                                            "FROM information_schema.COLUMNS c WHERE c.TABLE_SCHEMA = DATABASE() AND "
                                            "c.TABLE_NAME = 'menup' AND c.COLUMN_NAME = 'VerEnMenu'")),
                QStringLiteral("-1|NombreRpt"));
    }
    ASSERT_TRUE(m->PrepararEstructura(QStringLiteral("rpts32")));
    // The table was made from nothing, so its engine and collation show what the copier itself
    // asked for.
    EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT CONCAT(ENGINE, '|', TABLE_COLLATION) FROM information_schema.TABLES "
                                          "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'rpts32'")),
              QString::fromLatin1(c.motor) + QStringLiteral("|latin1_swedish_ci"));
    QString fuente, resumen;
    ASSERT_TRUE(m->Sincronizar(QStringLiteral("rpts32"), QStringLiteral("ID"), fuente, resumen));
    EXPECT_EQ(sql_->rows(QStringLiteral("SELECT ID, rpt FROM rpts32")), QStringList{QStringLiteral("R1|texto\r\n{X}")});
  }
}

TEST_F(CopiaTablasTest, PermissionsKeepLocalSettingsAndScriptsThatRanKeepTheirText) {
  // The remote permissions table gets a Sinc column and the local one does not: the local insert
  // below gives six values against seven here. The Sinc read at the end was therefore added on the
  // way.
  Remoto({QStringLiteral("ALTER TABLE permisos_especiales ADD COLUMN Sinc tinyint(1) DEFAULT 0"),
          QStringLiteral("INSERT INTO permisos_especiales VALUES ('P1', 'Anular; -- [X]', 5, 'TODOS', 'Denegar', 0, 0), "
                         "('P2', 'Nuevo', 4, NULL, NULL, -1, 0)"),
          QStringLiteral("CREATE TABLE scripts_descarga (ID int PRIMARY KEY, Comentario varchar(100), Sentencia longtext, "
                         "Pendiente tinyint(1) DEFAULT -1)"),
          QStringLiteral("INSERT INTO scripts_descarga VALUES (1, 'nuevo texto', 'SELECT 2;', -1), (2, 'otro', "
                         "'SELECT ''{X}'';', -1)")});
  // P1 exists on both sides with different settings, P0 is local, and P2 is on the server alone,
  // which covers update, removal and insertion.
  Preparar({QStringLiteral("INSERT INTO permisos_especiales VALUES ('P1', 'vieja', 1, 'ANA;LUIS', NULL, 0), "
                           "('P0', 'local', 5, NULL, NULL, 0)"),
            QStringLiteral("CREATE TABLE scripts_descarga (ID int PRIMARY KEY, Comentario varchar(100), Sentencia "
                           "longtext, Pendiente tinyint(1) DEFAULT -1)"),
            QStringLiteral("INSERT INTO scripts_descarga VALUES (1, 'corrido', 'SELECT 1;', 0)")});
  auto m = Conectado<SincMenu>();
  for (const auto& [t, llave] : {std::pair{"permisos_especiales", "Codigo"}, std::pair{"scripts_descarga", "ID"}}) {
    ASSERT_TRUE(m->PrepararEstructura(QLatin1String(t), true));
    QString fuente, resumen;
    ASSERT_TRUE(m->Sincro_PE(QLatin1String(t), QLatin1String(llave), fuente, resumen)) << t;
  }
  // The local level, users and action of P1 stay (its Null action filled),
  // its description comes from the server; P0 is no longer the server's.
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT Codigo, Descripcion, NivelReq, IFNULL(UsuariosPermitidos, '<null>'), "
                                      "IFNULL(Accion, '<null>'), RegistrarEvento, Sinc FROM permisos_especiales "
                                      "WHERE Codigo IN ('P0', 'P1', 'P2') ORDER BY Codigo")),
            (QStringList{QStringLiteral("P1|Anular; -- [X]|1|ANA;LUIS|Solicitar|0|-1"),
                         QStringLiteral("P2|Nuevo|4|<null>|<null>|-1|-1")}));
  // Script 1 keeps its local comment, text and 0, while script 2 is new and arrives with its -1,
  // still waiting to run.
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT ID, Comentario, Sentencia, Pendiente FROM scripts_descarga ORDER BY ID")),
            (QStringList{QStringLiteral("1|corrido|SELECT 1;|0"), QStringLiteral("2|otro|SELECT '{X}';|-1")}));
}

// Whatever ends the first copy early, the transaction holding the earlier
// copy is rolled back and the company's tables are as before.
TEST_F(CopiaTablasTest, AnEmptySourceACancelOrALostConnectionLeaveTheCompanyAsBefore) {
  Fuente(QStringLiteral("cfg_prueba"));
  Fuente(QStringLiteral("cfg_forms"));
  Remoto({kTabla.arg(QStringLiteral("cfg_vacia"))});
  // The local rows are chosen so that a partial copy would be visible: cfg_forms shares C3;-- with
  // the source, and Z9 would be cleared by a completed copy.
  Preparar({kTabla.arg(QStringLiteral("cfg_prueba")), kTabla.arg(QStringLiteral("cfg_forms")),
            kTabla.arg(QStringLiteral("cfg_vacia")),
            QStringLiteral("INSERT INTO cfg_prueba VALUES ('A1', 'antes', 1, 1, NULL, 0)"),
            QStringLiteral("INSERT INTO cfg_forms VALUES ('C3;--', 'antes', 1, 1, NULL, 0), ('Z9', 'local', 2, 2, NULL, "
                           "0)")});
  const QStringList antesPrueba = Filas(QStringLiteral("cfg_prueba"));
  const QStringList antesForms = Filas(QStringLiteral("cfg_forms"));
  // The three early ends: a source table without rows, a cancel halfway, and a local connection
  // killed on the server.
  enum class Fin { Vacia, Cancelar, Kill };
  for (Fin fin : {Fin::Vacia, Fin::Cancelar, Fin::Kill}) {
    SCOPED_TRACE(static_cast<int>(fin));
    auto m = Conectado<SincMenu>();
    ASSERT_TRUE(m->BEGIN());
    QString fuente, resumen;
    // This first copy succeeds and stays uncommitted, so the later failure has real work to undo.
    ASSERT_TRUE(m->Sincronizar(QStringLiteral("cfg_prueba"), QStringLiteral("Codigo"), fuente, resumen));
    // Connected after the first copy, so it reacts to the second one alone.
    QObject::connect(m.get(), &CopiaTablas::ItemGrupo, [&](long n) {
      // Item 2 of three is partway through the table: some rows have been handled and the copy is
      // not finished. The empty table has no second item, so that case passes without
      // interference.
      if (n != 2) return;
      if (fin == Fin::Cancelar) m->Cancelar = true;
      // The kill goes through sql_, a connection other than the one being killed, so it can still
      // be used to read the tables afterwards.
      if (fin == Fin::Kill) ASSERT_TRUE(sql_->exec(QStringLiteral("KILL ") + m->EntornoDatosL().ConectionID()));
    });
    if (fin == Fin::Kill) dialogos().choose(0, QStringLiteral("Ocurrio el error"));  // Abortar
    fuente.clear();
    const QString tabla = fin == Fin::Vacia ? QStringLiteral("cfg_vacia") : QStringLiteral("cfg_forms");
    EXPECT_FALSE(m->Sincronizar(tabla, QStringLiteral("Codigo"), fuente, resumen));
    // The copy reports failure and the caller does the rollback. With the killed connection the
    // server has already dropped the transaction.
    m->ROLLBACK();
    EXPECT_EQ(Filas(QStringLiteral("cfg_prueba")), antesPrueba);
    EXPECT_EQ(Filas(QStringLiteral("cfg_forms")), antesForms);
  }
}

// The question a level-5 user answers shows each script's own text, which
// may do anything his rights allow; the others see which ones are waiting.
TEST_F(CopiaTablasTest, PendingScriptsRunOnlyAfterALevelFiveUserConfirms) {
  Programa().NombreTablaScript = QStringLiteral("scripts_descarga");
  // Each case gives the user's level, the scripted answer, and the identifiers of the scripts
  // expected to remain pending.
  const struct {
    int nivel;
    ui::Answer respuesta;
    const char* pendientes;
  } casos[] = {{3, ui::Answer::Ok, "1,2"}, {5, ui::Answer::No, "1,2"}, {5, ui::Answer::Yes, "1"}};
  auto m = Conectado<SincMenu>();
  for (const auto& c : casos) {
    // Level times ten plus the answer gives each case its own number in a failure message.
    SCOPED_TRACE(c.nivel * 10 + static_cast<int>(c.respuesta));
    // The tables are made afresh for each case. Script 1 inserts a row and then fails on a missing
    // table, script 2 inserts two rows holding a comment marker and brackets, and script 3 is no
    // longer pending; if it ran, it would drop the table the results are read from.
    Preparar({QStringLiteral("DROP TABLE IF EXISTS scripts_descarga, hecho"),
              QStringLiteral("CREATE TABLE scripts_descarga (ID int PRIMARY KEY, Comentario varchar(100), Sentencia "
                             "longtext, Pendiente tinyint(1) DEFAULT -1)"),
              QStringLiteral("CREATE TABLE hecho (v varchar(50))"),
              QStringLiteral("INSERT INTO scripts_descarga VALUES (1, 'falla', 'INSERT INTO hecho VALUES (''uno'');\r\n"
                             "INSERT INTO no_existe VALUES (1);', -1), (2, 'inserta', 'INSERT INTO hecho VALUES "
                             "(''dos;--'');\r\nINSERT INTO hecho VALUES (''[X]'');', -1), (3, 'ya', 'DROP TABLE hecho;', 0)")});
    // Below level 5 the expected text lists numbers and comments and says who may run them; at
    // level 5 it carries the full statements, so the confirmation covers exactly what will be
    // executed.
    dialogos().answer(c.respuesta, c.nivel < 5 ? QStringLiteral("1 - falla\r\n2 - inserta\r\nSolo un usuario de nivel 5")
                                               : QStringLiteral("1 - falla:\r\nINSERT INTO hecho VALUES ('uno');\r\nINSERT INTO "
                                                                "no_existe VALUES (1);\r\n\r\n2 - inserta:\r\nINSERT INTO "
                                                                "hecho VALUES ('dos;--');\r\nINSERT INTO hecho VALUES ('[X]');"));
    // Script 1 fails when the scripts are run, so its error box needs an answer as well.
    if (c.respuesta == ui::Answer::Yes) dialogos().choose(0, QStringLiteral("Ocurrio un error ejecutando el scrit No. 1"));
    m->EjecutarScripts(c.nivel);
    // After a Yes, script 2 is no longer pending and script 1 still is, because a failed script
    // keeps its mark.
    EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT GROUP_CONCAT(ID ORDER BY ID) FROM scripts_descarga WHERE Pendiente")),
              QString::fromLatin1(c.pendientes));
    // The row 'uno' is absent although its insert came before the failing statement, so a failed
    // script leaves nothing behind. Script 2 still runs after it.
    EXPECT_EQ(sql_->rows(QStringLiteral("SELECT v FROM hecho ORDER BY v")),
              c.respuesta == ui::Answer::Yes ? (QStringList{QStringLiteral("dos;--"), QStringLiteral("[X]")})
                                             : QStringList{});
  }
  const auto& ultimo = dialogos().prompts().back();
  EXPECT_EQ(ultimo.title, QStringLiteral("Error ejecutando Script"));
  // The level-5 question: Enter, pressed without reading, answers No.
  for (const auto& p : dialogos().prompts())
    if (p.text.endsWith(QStringLiteral("¿Desea ejecutarlos ahora?"))) EXPECT_EQ(p.defaultIndex, 1) << "No is the default";
}

TEST_F(CopiaTablasTest, ConnectingNeedsEveryPropertyAndReportsItsSteps) {
  auto m = std::make_unique<SincMenu>();
  QStringList pasos;
  QObject::connect(m.get(), &CopiaTablas::MsgStatus, [&](const QString& s) { pasos << s; });
  // With just the local host set, connecting is refused before any step starts, which is why no
  // status message is expected.
  m->Host_L = server_->host;
  EXPECT_FALSE(m->Conectar());
  EXPECT_TRUE(pasos.isEmpty());
  auto c = Conectado<SincMenu>();
  // Attached after Conectado has made its own connection, so the list holds the steps of the next
  // attempt alone.
  QObject::connect(c.get(), &CopiaTablas::MsgStatus, [&](const QString& s) { pasos << s; });
  // Only the remote host is changed, so the local step goes through and the failure comes at the
  // second; both messages must appear, in that order.
  c->Host_R = QStringLiteral("127.0.0.9");
  EXPECT_FALSE(c->Conectar());
  EXPECT_EQ(pasos, (QStringList{QStringLiteral("Estableciendo conexion con el Servidor Local"),
                                QStringLiteral("Estableciendo conexion con el Servidor Remoto")}));
}

}  // namespace
}  // namespace zbt::test
