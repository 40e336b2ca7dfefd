// The support side of the definitions against a scratch company (first
// server) and a configuration database (second server): the refresh of a
// definitions table, its refusals and its column checks, the definition
// files of the program folder, and the four editor commands.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QThread>

#include "Reloj.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/tools/CopiasRespaldo.h"
#include "ZerbatSQL/tools/DefinicionesSoporte.h"
#include "ZerbatSQL/tools/FrmRTF.h"
#include "ZerbatSQL/tools/SoporteTecnico.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/text/Windows1252.h"
#include "PruebaSoporte.h"

using zbt::ui::Answer;

namespace {

// A definition as support staff write them: Spanish letters, the field
// separator, CR LF lines, quotes and the system's markers.
const QString kDefinicion = QStringLiteral(
    "[GENERAL]\r\nTitulo=Año 'fiscal'\r\nNota=Campos¬Valores\r\n[SQL]\r\nSELECT '{X}', [X]; -- fin\r\n");

// Fixture for a company reached through ed_ and sql_ and a configuration database reached through
// cfgSql_. Preparar() runs statements on the company and Remoto() on the configuration. A command
// runs to its end before it returns, so the answers to its dialogs are queued beforehand.
class SoporteTecnico_ : public zbt::test::PruebaSoporte {
 protected:
  QString etiqueta() const override { return QStringLiteral("sop"); }
  void SetUp() override {
    PruebaSoporte::SetUp();
    // A skip or a fatal failure in the base set-up only returns from that function, so it has to
    // be tested again here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    RegistrarVentanaFrmRTF();
  }
  void TearDown() override {
    // The backup database takes its name from the company's, so it is dropped while db_ and sql_
    // can still be used. sql_ may be null after a set-up that stopped early, and IF EXISTS covers
    // the tests that made no copy.
    if (sql_) sql_->exec(QStringLiteral("DROP DATABASE IF EXISTS `") + NombreBaseRespaldo(db_->name()) + QLatin1Char('`'));
    PruebaSoporte::TearDown();
  }
  // Index 1 refreshes forms350, 2 vistas350 and 3 rpts350; index 0 stands for the support window.
  // The refresh runs on the company's connection ed_.
  void Refrescar(int indice) { mnuAct_Click(zbt::test::ContextoLanzador(ed_, &anfitrion_), indice, nombreConfiguracion()); }
  // A query that yields no value gives "<ninguna>", which cannot be mistaken for an expected "0"
  // or an empty text.
  QString Local(const QString& sql) { return sql_->scalar(sql).value_or(QStringLiteral("<ninguna>")); }
  // Null means either that fewer windows were shown or that the window is of another type, so
  // callers assert on it before use.
  FrmRTF* Editor(size_t i) { return i < anfitrion_.mostradas.size() ? qobject_cast<FrmRTF*>(anfitrion_.mostradas[i].get()) : nullptr; }
};

// 01101 meets a company row in some tests while 01102 is new, so one run covers both update and
// insert. The doubled quotes store the first form as config, CR LF, then ñ¬ 'x', which shows up a
// copy that fails to quote its values or alters line ends.
const char* const kFormasConfig =
    "INSERT INTO forms350 (CodForm, Titulo, Fecha, Nota, form) VALUES "
    "('01101', 'Nuevo título', '2024-05-01', 'de config', 'config\r\nñ¬ ''x'''), "
    "('01102', 'Solo config', '2024-05-01', 'n', '[X];--')";

TEST_F(SoporteTecnico_, TheRefreshAddsAndUpdatesRowsAndKeepsTheCompanysOwn) {
  // 01101 also exists in the configuration and has to be overwritten; 09999 exists here alone and
  // has to stay as it is.
  Preparar({"INSERT INTO forms350 (CodForm, Titulo, Fecha, Nota, form) VALUES "
            "('01101', 'Viejo', '2020-01-01', 'vieja', 'viejo'), ('09999', 'Propio', '2020-01-01', 'local', 'mío')"});
  Remoto({kFormasConfig});
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  Refrescar(1);
  // The comparison is exact because refused rows would add a line after this text.
  EXPECT_EQ(Textos().last(), "Proceso terminado");
  // HEX compares the stored bytes, so a change of encoding or line ends cannot hide. The company's
  // own row is appended last because 09999 sorts after 01101 and 01102; its expected text mío is
  // 6DC3AD6F in UTF-8.
  EXPECT_EQ(sql_->rows("SELECT CodForm, Titulo, Nota, HEX(form) FROM forms350 ORDER BY CodForm"),
            cfgSql_->rows("SELECT CodForm, Titulo, Nota, HEX(form) FROM forms350 ORDER BY CodForm") +
                QStringList{"09999|Propio|local|" + QString::fromLatin1(QStringLiteral("mío").toUtf8().toHex().toUpper())});
  // A second run changes nothing more and still ends well.
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  Refrescar(1);
  // Two rows from the configuration plus the company's own. A refresh that inserted again instead
  // of updating would either raise the count or be refused by the key.
  EXPECT_EQ(Local("SELECT COUNT(*) FROM forms350"), "3");
}

// The definitions hold the SQL every session runs, an administrator's too:
// a level-3 user (the shared account of his level, whose password ships with
// the program) is told why the refresh is not his and nothing is written; a
// level-4 user refreshes them on his own account.
TEST_F(SoporteTecnico_, TheRefreshIsForLevelsFourAndFiveAndLevelThreeIsToldWhy) {
  Remoto({kFormasConfig});
  // A reference to the running session, so the level set here is the one the command checks.
  Sesion& s = SesionActual();
  s.UsuarioActivo = QStringLiteral("ana");
  s.NivelUsuario = 3;
  dialogos().answer(Answer::Ok, QString::fromUtf8("Esta actualización es para usuarios de nivel 4 o 5"));
  Refrescar(1);
  EXPECT_EQ(Local("SELECT COUNT(*) FROM forms350"), "0");

  const QString cuenta = zbt::test::uniqueName(QStringLiteral("zs4")).right(14);
  // asegurarCuenta sends its statements through the lambda, thus on the fixture's connection. The
  // semicolon in the password has to survive both those statements and the login that follows.
  ASSERT_TRUE(asegurarCuenta([this](const QString& q) { return sql_->attempt(q); },
                             {cuenta, QStringLiteral("Cl4ve;4"), PerfilCuenta::Nivel4, true}, db_->name()))
      << sql_->error().toStdString();
  // Copied so that only user and password differ from the server the fixture uses.
  zbt::test::ServerConfig propia = *server_;
  propia.user = cuenta;
  propia.password = QStringLiteral("Cl4ve;4");
  zbt::ado::ZbtADO cuatro;
  ASSERT_TRUE(zbt::test::Conectar(cuatro, propia, db_->name())) << cuatro.LastErrorDesc().toStdString();
  // The session's level and the connection's account are changed together: the first passes the
  // command's own check, the second shows that the account's grants are enough to write the
  // definitions.
  s.NivelUsuario = 4;
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  mnuAct_Click(zbt::test::ContextoLanzador(cuatro, &anfitrion_), 1, nombreConfiguracion());
  EXPECT_EQ(Local("SELECT GROUP_CONCAT(CodForm ORDER BY CodForm) FROM forms350"), "01101,01102");
  // An account belongs to the server and not to the scratch company, so it would outlive the
  // company's database if it were not dropped here.
  sql_->attempt(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(cuenta));
}

TEST_F(SoporteTecnico_, AMissingCompanyTableIsMadeFromTheConfigurationsStructureAndFilled) {
  Quitar(QStringLiteral("rpts350"));
  // The second key is stored as R'2, so the copy has to quote key values as well as texts.
  Remoto({"INSERT INTO rpts350 (ID, NombreBase, Titulo, Fecha, rpt) VALUES ('R1', 'B', 'Uno', '2024-01-01', 'a'), "
          "('R''2', 'B', 'Dos', '2024-01-01', 'b')"});
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  Refrescar(3);
  // Comparing both sides with the same query checks the new table's columns and rows together,
  // whatever rows the configuration already held.
  EXPECT_EQ(sql_->rows("SELECT ID, NombreBase, Titulo, rpt FROM rpts350 ORDER BY ID"),
            cfgSql_->rows("SELECT ID, NombreBase, Titulo, rpt FROM rpts350 ORDER BY ID"));
}

// An empty source must not be taken as an order to empty the company's table: the run ends with
// the usual message and V1 is still there with its text.
TEST_F(SoporteTecnico_, AnEmptyConfigurationTableChangesNothing) {
  Preparar({"INSERT INTO vistas350 (ID, Titulo, Nota, vista) VALUES ('V1', 'Uno', 'n', 'SELECT 1')"});
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  Refrescar(2);
  EXPECT_EQ(sql_->rows("SELECT ID, vista FROM vistas350"), QStringList{"V1|SELECT 1"});
}

TEST_F(SoporteTecnico_, RowsTheCompanyRefusesAreCountedInTheClosingMessage) {
  // The company keeps titles unique; the configuration has two alike.
  Preparar({"ALTER TABLE forms350 ADD UNIQUE KEY titulo_unico (Titulo)"});
  // 01102 and 01103 share the title 'Solo config'. The first is copied, the second breaks the
  // company's unique key, and the count of refused rows becomes 1.
  Remoto({kFormasConfig, "INSERT INTO forms350 (CodForm, Titulo, Nota, form) VALUES ('01103', 'Solo config', 'n', 'x')"});
  dialogos().answer(Answer::Ok, QStringLiteral("No se pudieron copiar 1 registros de forms350"));
  Refrescar(1);
  // The refused rows are reported on a line after the normal closing text: one bad row neither
  // stops the run nor undoes the rows already copied.
  EXPECT_TRUE(Textos().last().startsWith("Proceso terminado\r\n"));
  EXPECT_EQ(Local("SELECT GROUP_CONCAT(CodForm ORDER BY CodForm) FROM forms350"), "01101,01102");
}

TEST_F(SoporteTecnico_, AColumnMismatchCopiesTheCompanysTableToTheBackupBeforeDroppingIt) {
  struct Caso {
    const char* nombre;
    const char* cambio;
    const char* pregunta;
  };
  // Renaming Nota leaves the number of columns alone, so only the comparison of names can find it.
  // Adding Extra keeps the seven names and makes an eighth column, which the comparison of counts
  // finds.
  const Caso casos[] = {
      {"name", "ALTER TABLE forms350 CHANGE Nota Notas varchar(255)", "Los Campos Origen y Destino no concuerdan Nota Vs Notas"},
      {"count", "ALTER TABLE forms350 ADD COLUMN Extra int", "no concuerda en el Numero de Campos"},
  };
  Remoto({kFormasConfig});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Built anew for each case because the previous one ends with a table made from the
    // configuration. The case's change comes last, so the row is already stored when the structure
    // is altered.
    Preparar({"DROP TABLE IF EXISTS forms350",
              "CREATE TABLE forms350 (CodForm varchar(20) NOT NULL PRIMARY KEY, Titulo varchar(30), Fecha timestamp NULL, "
              "Nota varchar(255), form longtext, FechaMin date, Sinc tinyint(1) DEFAULT 0)",
              "INSERT INTO forms350 (CodForm, Titulo, form) VALUES ('09999', 'Solo aquí', 'propio')", c.cambio});
    // No: nothing dropped, nothing copied.
    dialogos().answer(Answer::No, QString::fromUtf8(c.pregunta));
    Refrescar(1);
    EXPECT_EQ(Local("SELECT COUNT(*) FROM forms350"), "1");
    // Yes: the company's rows reach the backup database, then the table goes.
    dialogos().answer(Answer::Yes, QString::fromUtf8(c.pregunta)).answer(Answer::Ok, QStringLiteral("Intente de nuevo"));
    // Answering Yes ends the run with the table dropped and a request to try again; the table is
    // not filled in this same run.
    Refrescar(1);
    // Asked of information_schema because a SELECT on the table itself would fail once it is gone.
    EXPECT_EQ(Local("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'forms350'"), "0");
    // In the second case the backup database already holds the first case's copy, so the newest
    // table is taken.
    const QString copia = Local(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '") +
                                NombreBaseRespaldo(db_->name()) + QStringLiteral("' ORDER BY CREATE_TIME DESC LIMIT 1"));
    EXPECT_TRUE(copia.startsWith("forms350_")) << copia.toStdString();
    EXPECT_EQ(Local(QStringLiteral("SELECT form FROM `") + NombreBaseRespaldo(db_->name()) + "`.`" + copia + "`"), "propio");
    // The next run makes the table again and fills it.
    dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
    Refrescar(1);
    // 09999 is missing on purpose: the table was made again from the configuration, and the
    // company's own row now lives only in the backup copy.
    EXPECT_EQ(Local("SELECT GROUP_CONCAT(CodForm ORDER BY CodForm) FROM forms350"), "01101,01102");
    QThread::sleep(1);  // the next copy's stamp is to the second
  }
}

TEST_F(SoporteTecnico_, WithoutABackupCopyTheCompanysTableIsNotDropped) {
  // A workstation whose account may change the company but make no database.
  const QString limitado = QStringLiteral("lim_") + db_->name().right(20);
  // CREATE OR REPLACE USER is MariaDB syntax and also copes with an account left by an earlier
  // run. The grant covers the one company database, which allows dropping its tables but not
  // creating a second database for the copy.
  Preparar({QStringLiteral("CREATE OR REPLACE USER '%1'@'%' IDENTIFIED BY 'l'").arg(limitado),
            QStringLiteral("GRANT ALL ON `%1`.* TO '%2'@'%'").arg(db_->name(), limitado),
            "ALTER TABLE forms350 CHANGE Nota Notas varchar(255)",
            "INSERT INTO forms350 (CodForm, Titulo, form) VALUES ('09999', 'Solo aquí', 'propio')"});
  Remoto({kFormasConfig});
  zbt::ado::ZbtADO puesto;
  zbt::ado::ConexionPtr cn;
  ASSERT_TRUE(puesto.AbrirCN(cn, zbt::ado::kMySQL50, server_->host, db_->name(), limitado, "l", QString::number(server_->port)));
  // The user agrees to the drop, yet the copy cannot be made; the order of copy first and drop
  // second is what saves the table.
  dialogos().answer(Answer::Yes, QStringLiteral("no concuerdan")).answer(Answer::Ok, QStringLiteral("la tabla no se eliminó"));
  mnuAct_Click(zbt::test::ContextoLanzador(puesto, &anfitrion_), 1, nombreConfiguracion());
  // The value is checked as well as the table's presence, since a table made again from the
  // configuration would hold other rows.
  EXPECT_EQ(Local("SELECT form FROM forms350"), "propio");
  sql_->exec(QStringLiteral("DROP USER '%1'@'%'").arg(limitado));
}

TEST_F(SoporteTecnico_, TheCommandsGuardsAndTheSettingsAccount) {
  Sesion& s = SesionActual();
  struct Caso {
    const char* usuario;
    int nivel;
    int indice;
    const char* mensaje;  // nullptr: nothing said, nothing opened
  };
  // Level 2 is told why for both indexes. Level 5 is not enough for index 0 either: 'ana' and
  // 'Root' with a capital get neither a window nor a message.
  const Caso casos[] = {
      {"ana", 2, 1, "Usted no posee privilegios suficientes para realizar este procedimiento"},
      {"ana", 2, 0, "Usted no posee privilegios suficientes para realizar este procedimiento"},
      {"ana", 5, 0, nullptr},
      {"Root", 5, 0, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.usuario);
    s.UsuarioActivo = QString::fromLatin1(c.usuario);
    s.NivelUsuario = c.nivel;
    if (c.mensaje) dialogos().answer(Answer::Ok, QString::fromUtf8(c.mensaje));
    Refrescar(c.indice);
    EXPECT_TRUE(anfitrion_.mostradas.empty());
  }
  // A wrong password in the settings: the connection is refused and said so.
  s.UsuarioActivo = QStringLiteral("root");
  // Level 1 is below the level refused above, yet 'root' gets as far as the connection, so here
  // the user name counts for more than the level.
  s.NivelUsuario = 1;
  // Saved before the call because the command takes the configuration account's password from the
  // settings when it connects.
  zbt::settings::SaveSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("CuentasServidor"), cuenta_, QStringLiteral("otra"));
  dialogos().answer(Answer::Ok, QStringLiteral("No se pudo establecer conexion con www.zerbatsql.com Asegurese"));
  Refrescar(1);
}

TEST_F(SoporteTecnico_, ADefinitionSurvivesExportThenImportByteForByte) {
  // The quotes are doubled because the definition is pasted into the statement's text. The report
  // also gets a NombreBase line, without which ImportarRpt stops.
  Remoto({QStringLiteral("INSERT INTO forms350 (CodForm, Titulo, Nota, form) VALUES ('01101', 'T', 'N', '%1')")
              .arg(QString(kDefinicion).replace("'", "''")),
          QStringLiteral("INSERT INTO rpts350 (ID, NombreBase, Titulo, rpt) VALUES ('R01', 'B', 'T', '%1')")
              .arg(QString(kDefinicion).replace("'", "''") + "NombreBase=B")});
  zbt::ado::ZbtADO cfg;
  ASSERT_TRUE(AbrirConfiguracion(cfg, nombreConfiguracion())) << cfg.LastErrorDesc().toStdString();
  const QString antes = Config("SELECT HEX(form) FROM forms350");
  const QString ruta = ExportarForm(cfg, "forms350", "01101");
  // The module folder is characters 2 and 3 of the code.
  EXPECT_EQ(ruta, QDir(RutaApp()).filePath("FormsBD/11/01101.txt"));
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), kDefinicion.toUtf8()) << "UTF-8, CR LF kept, no mark";
  const auto guardados = ImportarForms(cfg, "forms350", {ruta});
  ASSERT_EQ(guardados.size(), 1);
  // The file's code is found in the table, so the import replaces the row instead of adding one.
  EXPECT_TRUE(guardados[0].existia);
  EXPECT_EQ(Config("SELECT HEX(form) FROM forms350"), antes);
  // The row was stored with title T and note N; the import replaces both with the Titulo and Nota
  // lines of the text.
  EXPECT_EQ(Config("SELECT CONCAT(Titulo, '|', Nota) FROM forms350"), "Año 'fiscal'|Campos¬Valores");

  const QString rptAntes = Config("SELECT HEX(rpt) FROM rpts350");
  const QString ini = ExportarRpt(cfg, "rpts350", "R01");
  EXPECT_EQ(ini, QDir(RutaApp()).filePath("ReportesBD/R01.ini"));
  RptImportado r;
  EXPECT_EQ(ImportarRpt(cfg, "rpts350", ini, r), ResultadoRpt::Guardado);
  EXPECT_TRUE(r.existia);
  // The text has a Titulo line but no TituloMenu, so the report falls back to this fixed title.
  EXPECT_EQ(r.Titulo, "Estandard");
  EXPECT_EQ(Config("SELECT HEX(rpt) FROM rpts350"), rptAntes);
  // An unknown code gives an empty path. The quote in it checks that the lookup is built with
  // quoted values.
  EXPECT_EQ(ExportarForm(cfg, "forms350", "no'existe"), "");
}

TEST_F(SoporteTecnico_, DroppedFilesAreStoredWithTheirValuesQuotedAndStopAtTheFirstIncompleteOne) {
  zbt::ado::ZbtADO cfg;
  ASSERT_TRUE(AbrirConfiguracion(cfg, nombreConfiguracion()));
  // The configuration's report table holds only what this test stores.
  Remoto({"DELETE FROM rpts350"});
  // Already stored, so the first file has to report existia as true and the others as false.
  Remoto({"INSERT INTO forms350 (CodForm, Titulo, Nota, form) VALUES ('0101A', 'viejo', 'n', 'viejo')"});
  // The folder's name has a dot too, so a code cut at the first dot of the whole path would come
  // out wrong.
  QDir().mkpath(carpeta_.filePath("a.b"));
  // An older file in Windows-1252.
  const QString antiguo = carpeta_.filePath("a.b/0101.old.txt");
  QFile f(antiguo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // In Windows-1252 ñ and ¬ are single bytes that do not form valid UTF-8 here, so the reader has
  // to recognise the older encoding to store the right letters.
  f.write(zbt::text::toWindows1252(QStringLiteral("[GENERAL]\r\nTitulo=Señal ¬\r\nNota=vieja\r\n")));
  f.close();
  // The order matters: three complete files, one whose Nota is empty, then a complete one that
  // must not be reached. Hence three results below, and no row for 01104 or 01105.
  const QStringList rutas = {archivo("0101A.txt", "[GENERAL]\nTitulo=O'Brien; --\nNota={X} [X]\n"), antiguo,
                             archivo("01'9.txt", "[GENERAL]\nTitulo=con comilla\nNota=n\n"),
                             archivo("01104.txt", "[GENERAL]\nTitulo=sin nota\nNota=\n"),
                             archivo("01105.txt", "[GENERAL]\nTitulo=nunca\nNota=n\n")};
  dialogos().answer(Answer::Ok, QStringLiteral("Es necesario definir las Variables Titulo y Nota en la Seccion General"));
  const QDate hoy = QDate::currentDate();
  const auto guardados = ImportarForms(cfg, "forms350", rutas);
  ASSERT_EQ(guardados.size(), 3);
  EXPECT_TRUE(guardados[0].existia);
  EXPECT_FALSE(guardados[1].existia);
  // Each stamped with the workstation's day.
  QStringList filas = cfgSql_->rows("SELECT CodForm, Titulo, Nota, DATE(Fecha) FROM forms350");
  // Sorted here by code unit over the whole joined row, independent of the server's collation.
  // 01'9 comes first because the quote sorts before 0, and 0101A precedes 0101 because A sorts
  // before the separator.
  filas.sort();
  EXPECT_TRUE(zbt::test::SegunHoy(filas.join(','), hoy, [](const QDate& d) {
    const QString dia = d.toString(Qt::ISODate);
    return QStringList{"01'9|con comilla|n|" + dia, "0101A|O'Brien; --|{X} [X]|" + dia, "0101|Señal ¬|vieja|" + dia}.join(',');
  }));
  // Deleting by a key holding a quote deletes that row only.
  EXPECT_TRUE(QuitarForm(cfg, "forms350", "01'9"));
  EXPECT_EQ(Config("SELECT COUNT(*) FROM forms350"), "2");

  // Reports: no base name stops; the first file was stored.
  RptImportado r;
  EXPECT_EQ(ImportarRpt(cfg, "rpts350", archivo("R'1.ini", "[GENERAL]\nNombreBase=BASE'X\nTituloMenu=Ventas 'mes'\n"), r),
            ResultadoRpt::Guardado);
  dialogos().answer(Answer::Ok, QStringLiteral("NombreBase en la Seccion General del Reporte R2"));
  // Without NombreBase the result is Detener, which tells the caller to leave the remaining files
  // alone; R'1, stored before, stays.
  EXPECT_EQ(ImportarRpt(cfg, "rpts350", archivo("R2.ini", "[GENERAL]\nTituloMenu=x\n"), r), ResultadoRpt::Detener);
  EXPECT_EQ(cfgSql_->rows("SELECT ID, NombreBase, Titulo FROM rpts350"), QStringList{"R'1|BASE'X|Ventas 'mes'"});
  EXPECT_TRUE(QuitarRpt(cfg, "rpts350", "R'1"));
  EXPECT_EQ(Config("SELECT COUNT(*) FROM rpts350"), "0");
}

// Dots in folder names do not count and a backslash also ends a folder. 0101.old.txt gives 0101, a
// name without a dot is returned whole, and an empty path gives an empty code.
TEST(ObtenerNombre, TheCodeIsTheFileNameUpToItsFirstDot) {
  const std::pair<const char*, const char*> casos[] = {
      {"/home/u/0101A.txt", "0101A"}, {"/home/u/0101.old.txt", "0101"}, {"/a.b/c.d/01101.txt", "01101"},
      {"C:\\x.y\\R01.ini", "R01"},     {"", ""},                          {"sinpunto", "sinpunto"}};
  for (const auto& [ruta, codigo] : casos) EXPECT_EQ(ObtenerNombre(QString::fromLatin1(ruta)), QString::fromLatin1(codigo)) << ruta;
}

TEST_F(SoporteTecnico_, TheEditorCommandsOpenTheirTablesAndTheFormsCommandTheActiveDefinition) {
  // The views command reads vistas32, not the vistas350 that the refresh fills. The two form rows
  // share the code C1'215, one with the suffix -2 added for the company type.
  Preparar({"INSERT INTO vistas32 (ID, Titulo, vista) VALUES ('03VENTAS', 'v', 'SELECT 1')",
            // Before the reports a new company carries, so the editor opens on it.
            "INSERT INTO rpts350 (ID, NombreBase, Titulo, rpt) VALUES ('01Agenda', 'B', 'T', 'r')",
            "INSERT INTO forms350 (CodForm, Titulo, form) VALUES ('C1''215-2', 'T', 'por tipo'), ('C1''215', 'T', 'general')"});
  MnuVistas_Click(zbt::test::ContextoLanzador(ed_, &anfitrion_));
  MnuRpts_Click(zbt::test::ContextoLanzador(ed_, &anfitrion_));
  ASSERT_NE(Editor(0), nullptr);
  ASSERT_NE(Editor(1), nullptr);
  // The title is the ID without its first two characters, 03VENTAS giving VENTAS; the Titulo
  // column, 'v' here, is not what the window shows.
  EXPECT_EQ(Editor(0)->windowTitle(), "VENTAS");
  EXPECT_EQ(Editor(0)->doc()->toPlainText(), "SELECT 1");
  EXPECT_EQ(Editor(1)->windowTitle(), "Agenda");

  dialogos().answer(Answer::Ok, QStringLiteral("No hay un formulario activo"));
  MnuForms_Click(zbt::test::ContextoLanzador(ed_, &anfitrion_));
  // With no active window the command only speaks; the count stays at the two editors opened
  // above.
  EXPECT_EQ(anfitrion_.mostradas.size(), 2u);

  // A definition-driven window in front, its code holding a quote.
  auto* ventana = new QWidget;
  auto* botones = new BotonesStandard(ventana);
  botones->FrmCfg = std::make_shared<zbt::app::cFormulario>();
  botones->FrmCfg->CodForm = QStringLiteral("C1'215");
  anfitrion_.area.show();
  // The area takes ownership of the window, and the buttons go with it as its child. The command
  // finds the code through the active window, so this has to be set before it runs.
  anfitrion_.area.setActiveSubWindow(anfitrion_.area.addSubWindow(ventana));
  ventana->show();
  // With DistinguirTE set the key looked up is C1'215-2, otherwise C1'215. Each pass opens another
  // editor, so the last one shown is read; had none opened, the text would be the previous
  // editor's and would not match.
  for (bool distinguir : {true, false}) {
    botones->FrmCfg->DistinguirTE = distinguir;
    MnuForms_Click(zbt::test::ContextoLanzador(ed_, &anfitrion_));
    FrmRTF* e = Editor(anfitrion_.mostradas.size() - 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->doc()->toPlainText(), distinguir ? "por tipo" : "general");
  }
}

}  // namespace
