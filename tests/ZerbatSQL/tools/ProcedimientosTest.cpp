// The special procedures, typed as a user types them into the scripted input
// box, and the superuser's script runner, on a session over a scratch company.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"
#include "ZerbatSQL/tools/ProcedimientosEspeciales.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "tests/support/SesionEmpresa.h"

using zbt::ui::Answer;
using zbt::ui::PromptKind;

namespace {

const QString kNoDefinido = QStringLiteral("El Procedimiento << %1 >> No está definido");

// Loaded container sales: a value with the system's markers, a zero and a
// negative row that get no lines, and a third row whose name holds a quote,
// a ";" and "--".
const QString kFilasContenedores = QStringLiteral(
    "('T1', 'C-1 {X}', '900', 1190), ('T1', 'C-2', '900', 0), ('T1', 'C''3;--', '900', 1000.01), ('T1', 'C-4', '900', -5)");

// Works as a level 5 session of user root. Everything a procedure will ask has to be queued before
// it is called, because the checks come straight after the call.
class Procedimientos : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("prc"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    // A skip or a fatal failure in the base setup only returns from that function, so it must be
    // asked for here before the session is used. The derived fixtures repeat the check for the
    // same reason.
    if (IsSkipped() || HasFatalFailure()) return;
    SesionActual().NivelUsuario = 5;
    SesionActual().UsuarioActivo = QStringLiteral("root");
    // The application folder becomes the test's own folder; the photo test expects the copies in
    // FOTOSTMP below it.
    zbt::basic::sistemaArchivos().setRutaApp(carpeta_.path());
  }
  // Types the code into the command's input box; the answers to what the
  // procedure asks follow it in the queue.
  void Correr(const QString& codigo, const std::function<void(zbt::test::ScriptedDialogs&)>& respuestas = {}) {
    dialogos().type(codigo, QStringLiteral("Digite el Codigo del procedimiento"));
    if (respuestas) respuestas(dialogos());
    MnuProcedimientos_Click(ed_, SesionActual());
  }
  QStringList Filas(const QString& sql) { return sql_->rows(sql); }
  // The chart's three accounts of the container sales (the tax one at 19 %),
  // transaction T1, the guard table and the loaded table with these rows.
  void PrepararContenedores(const QString& filas) {
    // The rows go in as SQL text, so a quote inside a value must already be doubled by the caller.
    // INSERT IGNORE leaves accounts the company already has, while the three puc rows are deleted
    // and written again so that the rate is surely 0.19. diario is emptied last, so that its sums
    // hold only what the procedure posts.
    Preparar({"INSERT IGNORE INTO clases (IdClase, Clase) VALUES ('1', 'Activo'), ('2', 'Pasivo'), ('4', 'Ingresos')",
              "INSERT IGNORE INTO grupos (IdGrupo, Grupo) VALUES ('11', 'Disponible'), ('24', 'Impuestos'), ('41', 'Operac')",
              "INSERT IGNORE INTO mayores (IdCuenta, Mayor) VALUES ('1105', 'Caja'), ('2408', 'IVA'), ('4135', 'Comercio')",
              "INSERT IGNORE INTO subcuentas (IdSubcuenta, Subcuenta, Moneda) VALUES ('110505', 'Caja', 1), "
              "('240805', 'IVA', 1), ('413548', 'Ventas', 1)",
              "DELETE FROM puc WHERE Codigo IN ('11050501', '24080501', '413548')",
              "INSERT INTO puc (Codigo, Descripcion, Visible, NaturalezaCta, Resumen, Porcentaje) VALUES "
              "('11050501', 'Caja', -1, 'DEBITO', 0, 0), ('24080501', 'IVA', -1, 'CREDITO', 0, 0.19), "
              "('413548', 'Venta', -1, 'CREDITO', 0, 0)",
              "INSERT IGNORE INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes) VALUES ('T1', 'CG', '1', '2601')",
              "CREATE TABLE IF NOT EXISTS itemsfact (x INT)",
              "DROP TABLE IF EXISTS items_fact_excel",
              "CREATE TABLE items_fact_excel (CodTransaccion VARCHAR(20), Conte VARCHAR(40), Tercero VARCHAR(20), Valor DECIMAL(19,4))",
              "INSERT INTO items_fact_excel VALUES " + filas, "DELETE FROM diario"});
  }
  // Texts of the message boxes shown, in order.
  QStringList Mensajes() const {
    // Input boxes, file choices and other prompts are left out, so a procedure that only asked for
    // its code gives an empty list.
    QStringList t;
    for (const auto& p : zbt::test::scriptedDialogs().prompts())
      if (p.kind == PromptKind::Message || p.kind == PromptKind::Personal) t << p.text;
    return t;
  }
};

// The code is compared in capitals and shown that way: act3509 comes back as ACT3509. Text after a
// semicolon is simply part of an unknown code, so the whole of it appears between the markers.
TEST_F(Procedimientos, UnknownBlankAndCancelledCodesAreNotDefined) {
  struct Caso {
    const char* tecleado;
    const char* mostrado;
  } casos[] = {
      {"", ""},                        // Cancel and an empty answer alike
      {" TMP_002!", " TMP_002!"},      // blanks make a code unknown, and stay between the markers
      {"SCRIPT35401", "SCRIPT35401"},  // the first script's code is spelled SCRPIT
      {"act3509", "ACT3509"},          // the ninth step has no code
      {"12_020; DROP TABLE puc --", "12_020; DROP TABLE PUC --"},
  };
  for (const Caso& c : casos) {
    // Without the reset the boxes of earlier cases would still be in Mensajes(), and the
    // comparison with a list of one would fail from the second case on.
    dialogos().reset();
    Correr(QString::fromUtf8(c.tecleado), [](auto& d) { d.answer(Answer::Ok); });
    ASSERT_EQ(Mensajes(), QStringList{kNoDefinido.arg(QString::fromUtf8(c.mostrado))}) << c.tecleado;
  }
}

// The command is called directly instead of through Correr, so nothing is queued and even the
// input box for the code would show up among the prompts.
TEST_F(Procedimientos, BelowLevelFiveNothingIsAskedNorShown) {
  SesionActual().NivelUsuario = 4;
  MnuProcedimientos_Click(ed_, SesionActual());
  EXPECT_TRUE(dialogos().prompts().isEmpty());
}

// The three stock rows start with a right key, a stale one and NULL. All must end as
// Puesto-Mes-CodProducto, so post 1, month 2402 and product P'1;-- give 1-2402-P'1;--, with the
// quote and the dashes kept as data.
TEST_F(Procedimientos, CodesInAnyCaseRunTheirProcedure) {
  // TMP_002! does nothing and says nothing; 01_015 ends with an empty box.
  Correr(QStringLiteral("tmp_002!"));
  EXPECT_TRUE(Mensajes().isEmpty());
  Preparar({"INSERT INTO existencias (Puesto, Mes, CodProducto, Llave) VALUES "
            "(1, '2401', 'P''1;--', '1-2401-P''1;--'), (1, '2402', 'P''1;--', 'vieja'), (2, '2401', '{X}', NULL)"});
  Correr(QStringLiteral("01_015"), [](auto& d) { d.answer(Answer::Ok); });
  EXPECT_EQ(Mensajes(), QStringList{QString()});
  EXPECT_EQ(Filas("SELECT Llave FROM existencias ORDER BY Puesto, Mes"),
            (QStringList{"1-2401-P'1;--", "1-2402-P'1;--", "2-2401-{X}"}));
}

TEST_F(Procedimientos, UpgradeStepCodesRunTheirStepAndTellTheEnd) {
  // The codes run from ACT3501 to ACT3508. An answer still pending after the call means that the
  // closing message never came.
  for (int paso = 3501; paso <= 3508; ++paso) {
    dialogos().reset();
    Correr(QStringLiteral("ACT%1").arg(paso), [](auto& d) { d.answer(Answer::Ok, QStringLiteral("Proceso terminado")); });
    EXPECT_FALSE(dialogos().pending()) << paso;
  }
  // A step that fails tells its own failure; the command adds nothing.
  dialogos().reset();
  // The failing step stands in for the real one just for this call. An empty function is
  // registered straight afterwards, since ACT3504 is also run for its real effect by other tests.
  RegistrarPasoNumerado(3504, [](ZbtUpdateBD&) { return false; });
  Correr(QStringLiteral("act3504"));
  RegistrarPasoNumerado(3504, {});
  EXPECT_TRUE(Mensajes().isEmpty());
}

// The body holds capitals, a semicolon and two dashes inside a literal. Lowering the case of the
// whole definition, or cutting it at the semicolon, would change what the trigger writes.
TEST_F(Procedimientos, TriggerNamesGoToLowerCaseAndTheirLiteralsStay) {
  Preparar({"CREATE TABLE tt (v VARCHAR(40))",
            "CREATE TRIGGER `TRG_Mayus` BEFORE INSERT ON tt FOR EACH ROW SET NEW.v = IF(NEW.v = 'X', 'ES-MAYUS; --', NEW.v)"});
  Correr(QStringLiteral("12_020"));
  EXPECT_TRUE(Mensajes().isEmpty());
  EXPECT_EQ(Filas("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND "
                  "EVENT_OBJECT_TABLE = 'tt'"),
            QStringList{"trg_mayus"});
  // Reading the definition would not show that it still runs, so a row is inserted: X must be
  // replaced by the literal with its capitals.
  Preparar({"INSERT INTO tt (v) VALUES ('X')"});
  EXPECT_EQ(Filas("SELECT v FROM tt"), QStringList{"ES-MAYUS; --"});
}

// DOBLE on table ta would become doble, a name the trigger on tb already has. The old trigger is
// gone by the time the new one is refused, so the procedure has to put the earlier definition
// back.
TEST_F(Procedimientos, ATriggerWhoseNewNameIsTakenIsRestoredAndReported) {
  // Trigger names are case-sensitive: the lower-case name of one is another's.
  Preparar({"CREATE TABLE ta (v INT)", "CREATE TABLE tb (v INT)",
            "CREATE TRIGGER `DOBLE` BEFORE INSERT ON ta FOR EACH ROW SET NEW.v = 7",
            "CREATE TRIGGER `doble` BEFORE INSERT ON tb FOR EACH ROW SET NEW.v = 8"});
  Correr(QStringLiteral("12_020"), [](auto& d) { d.answer(Answer::Ok, QStringLiteral("Se restauró su definición anterior")); });
  // The size is asserted first because first() may not be called on an empty list.
  ASSERT_EQ(Mensajes().size(), 1);
  EXPECT_TRUE(Mensajes().first().contains(QLatin1String("No se pudo crear el Trigger << doble >>")));
  // Each trigger writes its own number, 7 or 8, over the inserted 0. Finding both shows that
  // neither was lost and that they were not swapped.
  Preparar({"INSERT INTO ta (v) VALUES (0)", "INSERT INTO tb (v) VALUES (0)"});
  EXPECT_EQ(Filas("SELECT v FROM ta UNION ALL SELECT v FROM tb"), (QStringList{"7", "8"}));
}

// The company database's character set: tables made afterwards keep every
// character the program writes, not only those of latin1.
TEST_F(Procedimientos, TheCharacterSetProcedureKeepsEveryCharacterOfNewTables) {
  // The database is first set to latin1, so that utf8mb4 afterwards can only come from the
  // procedure.
  Preparar({QStringLiteral("ALTER DATABASE `%1` CHARACTER SET latin1 COLLATE latin1_swedish_ci").arg(db_->name())});
  Correr(QStringLiteral("12_015"), [](auto& d) { d.answer(Answer::Ok, QStringLiteral("Proceso terminado")); });
  // The characters need different sets: the server's latin1 holds ñ and €, but not Ω, and the
  // emoji takes four bytes in UTF-8, which only utf8mb4 stores.
  const QString texto = QString::fromUtf8("Ωmega € ñ 😀 'x' {X}; --");
  // The table names no character set of its own and so takes the database default, which is what
  // the procedure changes. Both statements go through the session's connection, as the program's
  // would.
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("CREATE TABLE nueva (t VARCHAR(40))")));
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("INSERT INTO nueva VALUES (") + zbt::ado::ValorSQL(texto) + QLatin1Char(')')));
  EXPECT_EQ(Filas(QStringLiteral("SELECT t FROM nueva")), QStringList{texto});
}

// --- every code, at level 4 and at level 5 ----------------------------------

// The codes on one company, each after a small setup its procedure undoes.
// The account repairs change the server's built-in accounts, which every
// company of a server shares, so this company lives on the second server.
class TodosLosCodigos : public Procedimientos {
 protected:
  QString etiqueta() const override { return QStringLiteral("prt"); }
  const char* prefijoServidor() const override { return "ZBT_DB2"; }
  void SetUp() override {
    Procedimientos::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Programa().ADOUsuarios = std::make_shared<zbt::ado::ZbtADO>();
    ASSERT_TRUE(zbt::test::Conectar(*Programa().ADOUsuarios, *server_, QString()));
    // Accounts belong to the whole server, so the name takes the last five characters of the
    // company database to keep it apart from those of other runs.
    usuario_ = QStringLiteral("p4_") + db_->name().right(5);
    ASSERT_TRUE(QDir(carpeta_.path()).mkpath(QStringLiteral("fotos")));
    Programa().CarpetaFotos = carpeta_.filePath(QStringLiteral("fotos"));
    // An empty file is enough for ACTFOTOS, which works on names. Its case has a product whose old
    // code is viejo1 in small letters, so the match with VIEJO1.JPG must ignore case, and the copy
    // is NUEVO1.JPG.
    QFile foto(carpeta_.filePath(QStringLiteral("fotos/VIEJO1.JPG")));
    ASSERT_TRUE(foto.open(QIODevice::WriteOnly));
  }
  // Dropping the scratch database would leave the account behind on the server, so it is dropped
  // by name, and before the base class ends its own part. The test on sql_ covers a setup that
  // stopped before there was a connection.
  void TearDown() override {
    if (sql_) sql_->exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(usuario_));
    Procedimientos::TearDown();
  }
  // %BD% stands for the company database, %U% for its level-4 user, %CI%
  // for the guest's password as the program ships it.
  QString Poner(QString texto) const {
    // ValorSQL gives a literal with its quotes, so %CI% is written bare in a statement. The other
    // two are put in as they are, and the statement must supply the quotes or backticks around
    // them.
    return texto.replace(QLatin1String("%BD%"), db_->name())
        .replace(QLatin1String("%U%"), usuario_)
        .replace(QLatin1String("%CI%"), zbt::ado::ValorSQL(claveIncorporada(QStringLiteral("Invitado"))));
  }
  // A state read back as the rows of a query, joined.
  std::function<QString()> Consulta(const QString& sql) {
    // The query runs each time the function is called, not when the case list is built. The text
    // is therefore captured by value, and the same function can read the state before and after
    // the procedure.
    return [this, sql] { return Filas(Poner(sql)).join(QLatin1Char('|')); };
  }
  // Gives 1 or 0 as the column exists or not, which lets a case drop it in the setup and expect 1
  // at the end.
  static QString Columna(const char* tabla, const char* columna) {
    return QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                          "TABLE_NAME = '%1' AND COLUMN_NAME = '%2'")
        .arg(QLatin1String(tabla), QLatin1String(columna));
  }
  // STATISTICS has one row for each column of an index, so an index on two columns would count 2
  // without the DISTINCT.
  static QString Indice(const char* tabla, const char* indice) {
    return QStringLiteral("SELECT COUNT(DISTINCT INDEX_NAME) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                          "DATABASE() AND TABLE_NAME = '%1' AND INDEX_NAME = '%2'")
        .arg(QLatin1String(tabla), QLatin1String(indice));
  }
  static QString LlaveForanea(const char* nombre) {
    return QStringLiteral("SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = "
                          "DATABASE() AND CONSTRAINT_NAME = '%1'")
        .arg(QLatin1String(nombre));
  }
  QString usuario_;
};

TEST_F(TodosLosCodigos, EveryCodeRunsAtLevelFiveToItsEndStateAndNothingAtLevelFour) {
  // The setup must take the company out of the expected state, because estado is compared twice:
  // it has to differ from esperado before the code runs and equal it afterwards. A case without
  // estado, as TMP_002!, is checked by its messages alone.
  struct Caso {
    const char* codigo;
    QStringList preparar;
    QStringList mensajes;  // what it shows, in order (each answered)
    std::function<QString()> estado;
    QString esperado;
  };
  const QString hecho = QStringLiteral("Proceso terminado");
  // The cases run in this order on one company, so each setup meets what the earlier codes left.
  // In 01_005 the category 1 and the first product give 01 and 0001, hence 010001. In 12_001 the
  // expected 0/1 means no right left on the company as a whole and one right on the login routine.
  const std::vector<Caso> casos = {
      {"ACTFOTOS",
       {"ALTER TABLE productos ADD COLUMN CodigoOLD VARCHAR(15) NULL",
        "INSERT INTO productos (IdProd, NomProd, CodigoOLD) VALUES ('NUEVO1', 'uno', 'viejo1')"},
       {},
       [] { return QDir(CarpetaFotosNuevas()).entryList(QDir::Files).join(QLatin1Char('|')); },
       "NUEVO1.JPG"},
      {"ACT3501", {"ALTER TABLE empresas DROP COLUMN MesIni"}, {hecho}, Consulta(Columna("empresas", "MesIni")), "1"},
      {"ACT3502", {"DELETE FROM def_meses WHERE CodMes = '13'"}, {hecho}, Consulta("SELECT COUNT(*) FROM def_meses"), "14"},
      {"ACT3503", {"UPDATE comprobantes SET CategoriaDoc = '' WHERE IdComprobante = 'FV'"}, {hecho},
       Consulta("SELECT CategoriaDoc FROM comprobantes WHERE IdComprobante = 'FV'"), "VENTAS"},
      {"ACT3504", {"ALTER TABLE documentos DROP FOREIGN KEY Doc_Comprob_fky"}, {hecho}, Consulta(LlaveForanea("Doc_Comprob_fky")),
       "1"},
      {"ACT3505", {"ALTER TABLE productos DROP INDEX CodBarras"}, {hecho}, Consulta(Indice("productos", "CodBarras")), "1"},
      {"ACT3506", {"ALTER TABLE productos DROP INDEX Descripcion"}, {hecho}, Consulta(Indice("productos", "Descripcion")), "1"},
      {"ACT3507", {"ALTER TABLE productos DROP FOREIGN KEY subpartidas_productos_fky"}, {hecho},
       Consulta(LlaveForanea("subpartidas_productos_fky")), "1"},
      {"ACT3508", {"ALTER TABLE transacciones DROP INDEX TipoNumero"}, {hecho}, Consulta(Indice("transacciones", "TipoNumero")),
       "1"},
      {"SCRPIT35401", {"DELETE FROM comprobantes WHERE IdComprobante = 'SP'"}, {hecho},
       Consulta("SELECT Descripcion FROM comprobantes WHERE IdComprobante = 'SP'"), "SALIDA DE PRODUCCION"},
      {"SCRIPT35402", {"CREATE OR REPLACE VIEW listado AS SELECT 1 AS x"}, {hecho},
       Consulta("SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'listado'"),
       "0"},
      {"TMP_002!", {}, {}, {}, {}},
      {"TMP_001!", {}, {}, Consulta("SELECT CONCAT(SUM(Debito), '/', SUM(Credito)) FROM diario"), "119.0000/119.0000"},
      {"06_001",
       {"DROP TRIGGER IF EXISTS tri_puc_bi", "DROP TRIGGER IF EXISTS tri_puc_bu",
        "ALTER TABLE puc DROP COLUMN SubCta, DROP COLUMN BaseMin, DROP COLUMN Porcentaje"},
       {"Esta seguro que desea ejecutar el Script", hecho},
       Consulta(Columna("puc", "BaseMin")),
       "1"},
      {"12_001",
       // The guest as the program makes it, with what the old repair gave it
       // besides: a GRANT alone would make a guest with no password on a
       // server that has none yet, and leave it so to the server's next test.
       {"CREATE USER IF NOT EXISTS 'Invitado'@'%' IDENTIFIED BY %CI%", "GRANT SELECT ON `%BD%`.* TO 'Invitado'@'%'"},
       {"Proceso terminado exitosamente\r\nEstos cambios seran efectivos en el proximo inicio de Sesion "},
       Consulta("SELECT CONCAT((SELECT COUNT(*) FROM information_schema.SCHEMA_PRIVILEGES WHERE GRANTEE = '''Invitado''@''%''' "
                "AND TABLE_SCHEMA = DATABASE()), '/', (SELECT COUNT(*) FROM mysql.procs_priv WHERE User = 'Invitado' AND "
                "Db = DATABASE() AND Routine_name = 'ingreso_usuarios'))"),
       "0/1"},
      {"12_010",
       {"INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel) VALUES ('%U%', 'x', PASSWORD('c'), 4)"},
       {},
       Consulta("SELECT COUNT(*) FROM information_schema.TABLE_PRIVILEGES WHERE GRANTEE = '''%U%''@''%''' AND "
                "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'privilegios' AND PRIVILEGE_TYPE = 'UPDATE'"),
       "1"},
      {"12_015", {"ALTER DATABASE `%BD%` CHARACTER SET latin1 COLLATE latin1_swedish_ci"}, {hecho},
       Consulta("SELECT DEFAULT_CHARACTER_SET_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = DATABASE()"),
       "utf8mb4"},
      {"12_020",
       {"CREATE TABLE tt (v VARCHAR(10))", "CREATE TRIGGER `TRG_Todos` BEFORE INSERT ON tt FOR EACH ROW SET NEW.v = 'X'"},
       {},
       Consulta("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND "
                "EVENT_OBJECT_TABLE = 'tt'"),
       "trg_todos"},
      {"01_005",
       {"DELETE FROM categorias", "INSERT INTO categorias (IdCategoria, Descripcion) VALUES ('1', 'Bebidas')",
        "DROP TABLE IF EXISTS productosexcel",
        "CREATE TABLE productosexcel (Codigo INT AUTO_INCREMENT PRIMARY KEY, Prefijo VARCHAR(60), Descripcion VARCHAR(60), "
        "Referencia VARCHAR(60), IdProd VARCHAR(15))",
        "INSERT INTO productosexcel (Prefijo, Descripcion, Referencia) VALUES ('Bebidas', 'Cola', 'R1')"},
       {},
       Consulta("SELECT IdProd FROM productosexcel"),
       "010001"},
      {"01_015",
       {"INSERT INTO existencias (Puesto, Mes, CodProducto, Llave) VALUES (1, '2401', 'P1', 'vieja')"},
       {QString()},
       Consulta("SELECT Llave FROM existencias WHERE CodProducto = 'P1'"),
       "1-2401-P1"},
  };
  QStringList codigos;
  for (const Caso& c : casos) codigos << QLatin1String(c.codigo);
  // A code added to the program without a case here, or placed in another order, stops the test
  // before anything runs.
  ASSERT_EQ(codigos, CodigosProcedimientos()) << "every code, in the order they are compared";
  // TMP_001! has no setup of its own and relies on this one. The single row of 119 splits into 100
  // of sale and 19 of tax at 19 %, so debit and credit both reach 119. Before the run diario is
  // empty and its sums are NULL, which differs from the expected text.
  PrepararContenedores(QStringLiteral("('T1', 'C-1', '900', 119)"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    QStringList preparar;
    for (const QString& p : c.preparar) preparar << Poner(p);
    Preparar(preparar);
    // Level 4: nothing is asked, nothing shown, nothing done.
    dialogos().reset();
    SesionActual().NivelUsuario = 4;
    MnuProcedimientos_Click(ed_, SesionActual());
    EXPECT_TRUE(dialogos().prompts().isEmpty());
    // This checks two things at once: that the setup really broke the end state, and that the call
    // at level 4 did not repair it. Without it the check at level 5 could pass with a procedure
    // that does nothing.
    if (c.estado) EXPECT_NE(c.estado(), c.esperado);
    // Level 5: the code typed, each message answered, the end state reached.
    SesionActual().NivelUsuario = 5;
    // Yes is queued for the plain notices as well. Only 06_001 puts a real question, and there any
    // other answer would keep the script from running.
    Correr(QLatin1String(c.codigo), [&](auto& d) {
      for (const QString& m : c.mensajes) d.answer(Answer::Yes, m);
    });
    EXPECT_FALSE(dialogos().pending()) << Mensajes().join(QLatin1Char('\n')).toStdString();
    if (c.estado) EXPECT_EQ(c.estado(), c.esperado);
  }
  // The prompts are reset at the start of each turn, so those of the last case, 01_015, are still
  // here. The default text tells a missing box from an empty one, which would otherwise compare
  // equal.
  EXPECT_EQ(Mensajes().value(0, QStringLiteral("<none>")), QString()) << "01_015 ends with an empty box";
}

// --- the two sections of the 3.5 upgrade text --------------------------------

TEST_F(Procedimientos, TheFirstUpgradeScriptBringsAnOldDatabaseForwardAndCanRunAgain) {
  // Rows as an older company has them, then the columns it lacked taken away
  // and the voucher types it did not know removed.
  Preparar({"INSERT INTO terceros (IdTercero, Nombre) VALUES ('T''1;--', 'Tercero')",
            "DELETE FROM proveedores WHERE IdProveedor LIKE 'T%'",
            "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Mes, CodTercero, NumeroRef) VALUES "
            "('E1', 'CO', '7', '2601', 'T''1;--', 'R {X};--\nsegunda'), ('E2', 'EN', '9', '2601', 'CV', '')",
            "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes) VALUES ('TX7', 'CO', '7', '2601'), "
            "('TX9', 'EN', '9', '2601'), ('TX8', 'FV', '8', '2601')",
            "ALTER TABLE transacciones DROP COLUMN NumeroRef", "ALTER TABLE documentossalida DROP COLUMN NumeroRef",
            "DELETE FROM comprobantes_consec WHERE Comprobante IN ('SC', 'SR', 'SP')",
            "DELETE FROM comprobantes WHERE IdComprobante IN ('SC', 'SR', 'SP')", "DELETE FROM puc WHERE Codigo = '23657005'"});
  // Kept as a variable because it is read in both runs and again after the failing one.
  const QString tipos = QStringLiteral("SELECT CONCAT(IdComprobante, ' ', Descripcion) FROM comprobantes WHERE "
                                       "IdComprobante IN ('SC', 'SR', 'SP') ORDER BY IdComprobante");
  // The second run finds the columns, voucher types and account already there. It must neither
  // stop on them nor add them twice, so the same results are expected.
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    dialogos().reset();
    Correr(QStringLiteral("SCRPIT35401"), [](auto& d) { d.answer(Answer::Ok, QStringLiteral("Proceso terminado")); });
    // The reference travels from the entry document to the transaction with the same type, number
    // and month: E1 is CO 7 of 2601, and so is TX7. TX8 is an FV and has no such document. CONCAT
    // gives NULL if one part is NULL, so its row also shows that the new column holds a value.
    EXPECT_EQ(Filas("SELECT CONCAT(IdTransaccion, '=', NumeroRef) FROM transacciones WHERE IdTransaccion LIKE 'TX%' "
                    "ORDER BY IdTransaccion"),
              (QStringList{"TX7=R {X};--\nsegunda", "TX8=", "TX9="}));
    // The supplier was deleted in the setup while the third party of the same code stayed, so this
    // row was put back by the script, with its quote intact.
    EXPECT_EQ(Filas("SELECT IdProveedor FROM proveedores WHERE IdProveedor LIKE 'T%'"), QStringList{"T'1;--"});
    // The code CV of the second document becomes PV, while an ordinary third party is left alone.
    EXPECT_EQ(Filas("SELECT CONCAT(IdDocEnt, ' ', CodTercero) FROM documentosentrada ORDER BY IdDocEnt"),
              (QStringList{"E1 T'1;--", "E2 PV"}));
    EXPECT_EQ(Filas(tipos), (QStringList{"SC SALIDA EN CONSIGNACION", "SP SALIDA DE PRODUCCION", "SR DEVOLUCION CONSIGNACION CLT"}));
    // Each of the three types needs one counter per branch: with two branches there would be 6.
    // Comparing with the count of sucursales keeps the check independent of how many the scratch
    // company has, and shows that the second run adds no duplicates.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM comprobantes_consec WHERE Comprobante IN ('SC', 'SR', 'SP')"),
              Valor("SELECT COUNT(*) * 3 FROM sucursales"));
    // The sub-account is the first six digits of the code, 236570 from 23657005.
    EXPECT_EQ(Filas("SELECT CONCAT(SubCta, ' ', Porcentaje) FROM puc WHERE Codigo = '23657005'"), QStringList{"236570 0.0030"});
  }
  // A statement the text does not let fail shows the run's report and the
  // failure; the voucher types it would have added are not there.
  Preparar({"DROP TABLE cajasconsec", "DELETE FROM comprobantes WHERE IdComprobante = 'SP'"});
  dialogos().reset();
  Correr(QStringLiteral("SCRPIT35401"), [](auto& d) {
    // The answers are queued in the order the boxes come: first the report, which must name the
    // missing table, then the failure message.
    d.closeText(QStringLiteral("cajasconsec"));
    d.answer(Answer::Ok, QStringLiteral("Ocurrió un error ejecutando el Script"));
  });
  // SC and SR are still there from the two good runs. SP was deleted just before, and it stays
  // away because the script ended before reaching it.
  EXPECT_EQ(Filas(tipos), (QStringList{"SC SALIDA EN CONSIGNACION", "SR DEVOLUCION CONSIGNACION CLT"}));
}

TEST_F(Procedimientos, TheSecondUpgradeScriptReplacesTheOldViewsWithTheCurrentOnes) {
  const QString vistas = QStringLiteral("SELECT TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() AND "
                                        "TABLE_NAME IN ('listado', '01_marcas', 'v_clientes', '05_catalogo') ORDER BY 1");
  Preparar({"CREATE OR REPLACE VIEW listado AS SELECT 'vieja' AS x", "CREATE OR REPLACE VIEW `01_marcas` AS SELECT 1 AS x",
            "DROP VIEW v_clientes", "CREATE OR REPLACE VIEW `05_catalogo` AS SELECT 'vieja' AS x"});
  Correr(QStringLiteral("script35402"), [](auto& d) { d.answer(Answer::Ok, QStringLiteral("Proceso terminado")); });
  EXPECT_EQ(Filas(vistas), (QStringList{"05_catalogo", "v_clientes"}));
  // Both read, with the columns a new company's views give.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                  "TABLE_NAME = '05_catalogo' AND COLUMN_NAME = 'x'"),
            QStringLiteral("0"));
  // The server resolves the tables and columns of a view when it is read, so one select over both
  // shows that neither refers to something that is gone.
  EXPECT_TRUE(sql_->exec(QStringLiteral("SELECT * FROM v_clientes, `05_catalogo` LIMIT 1"))) << sql_->error().toStdString();
}

// --- the script runner ------------------------------------------------------

class Guion : public Procedimientos {
 protected:
  // The table is InnoDB because the failing script must be rolled back; an engine without
  // transactions would keep the changes. The row antes is what has to survive.
  void SetUp() override {
    Procedimientos::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"CREATE TABLE guion (v VARCHAR(200), anio VARCHAR(4)) ENGINE=InnoDB",
              "INSERT INTO guion (v) VALUES ('antes')"});
  }
  // Writes a script with its two sections and gives back the path for the file dialog. The
  // Parametros line is left out when there are none. The file name is fixed, so a test that needs
  // two scripts at once could not build both here.
  QString Script(const QString& cuerpo, const QString& parametros = {}) {
    return archivo(QStringLiteral("prueba.sql"),
                   QStringLiteral("[CONFIG]\nIdScript = Prueba\nModoExecute = Transaccion\n") +
                       (parametros.isEmpty() ? QString() : QStringLiteral("Parametros = ") + parametros + QStringLiteral("\n")) +
                       QStringLiteral("[FINSECCION]\n[SCRIPT]\n") + cuerpo + QStringLiteral("\n[FINSECCION]\n"));
  }
};

TEST_F(Guion, OnlyRootExactlyMayRunScripts) {
  // Each name differs from root just in capitals or a leading blank. No origin is queued, so the
  // refusal has to come before the script is asked for.
  for (const char* usuario : {"ROOT", "Root", " root"}) {
    dialogos().reset();
    SesionActual().UsuarioActivo = QLatin1String(usuario);
    dialogos().answer(Answer::Ok, QStringLiteral("Usted no está autorizado para ejecutar Scripts."));
    mnuExecuteScript_Click(ed_, SesionActual());
    EXPECT_FALSE(dialogos().pending()) << usuario;
  }
}

TEST_F(Guion, AFileScriptRunsWithTheSessionYearAndTheTypedValues) {
  // The blank after the year is deliberate. The script must receive 11, the last two digits of
  // 2011 with the blank not counted.
  Programa().AnioSesion = QStringLiteral("2011 ");
  // [ANOFISCAL] stands inside quotes in the script while {V} stands bare, so the typed value has
  // to arrive as a complete literal with its own quotes. It contains {X}, [X], a quote and dashes,
  // which must be stored as typed and not be read as further markers or as SQL.
  const QString ruta = Script(QStringLiteral("UPDATE guion SET anio = '[ANOFISCAL]', v = {V};\n"
                                             "INSERT INTO guion (v) VALUES ('dos\nlineas');"),
                              QStringLiteral("ANOFISCAL, V | {"));
  // The queue follows the runner's order: origin, file, value, confirmation, end. Choice 1 is the
  // file; the other tests use 0 for a script from the resources and 2 to cancel.
  dialogos().choose(1, QStringLiteral("Elija el Origen del Script")).openPath(ruta);
  // The one parameter asked; the file's line ends stay in its literal.
  dialogos().type(QStringLiteral("it's {X} [X]; -- fin"), QStringLiteral("V"));
  dialogos().answer(Answer::Yes, QStringLiteral("¿Acepta estos valores?"));
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  mnuExecuteScript_Click(ed_, SesionActual());
  // The UPDATE changes the one row the setup made, and the INSERT adds a second without a year.
  // IFNULL is needed there, as CONCAT with a NULL would lose the whole row text.
  EXPECT_EQ(Filas("SELECT CONCAT(v, '|', IFNULL(anio, '')) FROM guion ORDER BY v"),
            (QStringList{"dos\r\nlineas|", "it's {X} [X]; -- fin|11"}));
}

TEST_F(Guion, AScriptFailingInItsLastStatementLeavesTheDataAsBefore) {
  // The first two statements succeed and only the third fails, because no_existe does not exist.
  // If each were committed by itself, the table would hold despues and x.
  const QString ruta = Script(QStringLiteral("UPDATE guion SET v = 'despues';\nINSERT INTO guion (v) VALUES ('x');\n"
                                             "INSERT INTO no_existe (v) VALUES ('y');"));
  dialogos().choose(1).openPath(ruta);
  dialogos().choose(0, QStringLiteral("Para ver la sentencia que provocó el error haga Click en el Logo"));
  mnuExecuteScript_Click(ed_, SesionActual());
  EXPECT_EQ(Filas("SELECT v FROM guion"), QStringList{"antes"});
  // The error box carries the failing statement along with its text, and it must be the third one
  // and not one of the two that ran.
  const auto& ultimo = dialogos().prompts().last();
  EXPECT_EQ(ultimo.title, QStringLiteral("Error ejecutando Scripts"));
  EXPECT_TRUE(ultimo.sql.contains(QLatin1String("no_existe"))) << ultimo.sql.toStdString();
}

// Four calls in a row: an unknown name, a blank one, a cancel and a script that exists. Each
// queues just what its call should use, so an answer left over from one would upset the next.
TEST_F(Guion, ResourceScriptsAreFoundByNameAndUnknownNamesTold) {
  dialogos().choose(0).type(QStringLiteral("NoHayTalScript")).answer(Answer::Ok, QStringLiteral("No se encontro el Script"));
  mnuExecuteScript_Click(ed_, SesionActual());
  // A blank name and Cancelar end quietly.
  dialogos().choose(0).type(QStringLiteral("   "));
  mnuExecuteScript_Click(ed_, SesionActual());
  dialogos().choose(2);
  mnuExecuteScript_Click(ed_, SesionActual());
  // A shipped script runs from the resources.
  dialogos().choose(0).type(QStringLiteral("06ActualizacionContabilidad32"));
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  mnuExecuteScript_Click(ed_, SesionActual());
}

// --- the accounting structure ----------------------------------------------

class EstructuraContable : public Procedimientos {
 protected:
  // The ASSERT ends only this helper, not the test that calls it. The two answers are different on
  // purpose: the question needs Yes, and the closing notice needs Ok.
  void Correr06() {
    Correr(QStringLiteral("06_001"), [](auto& d) {
      d.answer(Answer::Yes, QStringLiteral("Esta seguro que desea ejecutar el Script << 06ActualizacionContabilidad >>"));
      d.answer(Answer::Ok, QStringLiteral("Proceso terminado"));
    });
    ASSERT_FALSE(dialogos().pending()) << Mensajes().join("\n").toStdString();
  }
};

// All four accounts start with the wrong Resumen: the two with longer codes below them have 0, and
// the two without have -1. The table named 06pca occupies the name of a view, so the script has to
// remove it before it can create the view.
TEST_F(EstructuraContable, AnOldChartReachesTheViewsAndTheSecondRunChangesNothing) {
  // A chart as older companies have it: no sub-account, base or rate, a
  // table where a view now stands.
  Preparar({"DROP TRIGGER IF EXISTS tri_puc_bi", "DROP TRIGGER IF EXISTS tri_puc_bu", "DROP VIEW IF EXISTS `06pca`",
            "CREATE TABLE `06pca` (x INT)", "ALTER TABLE puc DROP COLUMN SubCta, DROP COLUMN BaseMin, DROP COLUMN Porcentaje",
            "DELETE FROM puc",
            "INSERT INTO clases (IdClase, Clase) VALUES ('9', 'Prueba')",
            "INSERT INTO grupos (IdGrupo, Grupo) VALUES ('91', 'Grupo')",
            "INSERT INTO mayores (IdCuenta, Mayor) VALUES ('9105', 'Mayor')",
            "INSERT INTO subcuentas (IdSubcuenta, Subcuenta, Moneda) VALUES ('910505', 'Sub', 1)",
            "INSERT INTO puc (Codigo, Descripcion, Visible, NaturalezaCta, Resumen) VALUES "
            "('910505', 'seis', -1, 'DEBITO', 0), ('91050501', 'ocho', -1, 'DEBITO', 0), "
            "('9105050101', 'diez', -1, 'DEBITO', -1), ('910510', 'sola', -1, 'DEBITO', -1)"});
  // One body serves both runs, so the second is held to the very same rows. It would show a column
  // added again, a view that cannot be replaced or a Resumen turned back.
  for (int vez = 0; vez < 2; ++vez) {
    Correr06();
    // An account becomes a summary, -1, when another code continues it: 910505 continues in
    // 91050501, and that one in 9105050101. 9105050101 and 910510 have nothing below and get 0.
    // SubCta is always the first six digits.
    EXPECT_EQ(Filas("SELECT CONCAT(Codigo, ':', Resumen, ':', SubCta) FROM puc ORDER BY Codigo"),
              (QStringList{"910505:-1:910505", "91050501:-1:910505", "9105050101:0:910505", "910510:0:910510"}))
        << vez;
    // Of the accounts under 91 only the ten digit one is listed. 910510 stays out although its
    // Resumen is 0 as well.
    EXPECT_EQ(Filas("SELECT Codigo FROM `06cuentas` WHERE Codigo LIKE '91%'"), QStringList{"9105050101"}) << vez;
    EXPECT_EQ(Filas("SELECT CONCAT(Codigo, ':', Porcentaje, ':', BaseMin) FROM `06pca` WHERE Codigo = '910510'"),
              QStringList{"910510:0.0000:0.0000"});
    // The plan joins the upper levels to the accounts: 9, 91 and 9105 come from the class, group
    // and major tables, and the other four from puc.
    EXPECT_EQ(Filas("SELECT Codigo FROM `06plancuentas` WHERE Codigo LIKE '9%' ORDER BY Codigo"),
              (QStringList{"9", "91", "9105", "910505", "91050501", "9105050101", "910510"}));
    // Clears the prompts of this run, so that the next one starts with an empty queue and a
    // failure report shows its own messages only.
    dialogos().reset();
  }
  Preparar({"INSERT INTO puc (Codigo, Descripcion) VALUES ('91100501', 'nueva')"});
  // The insert gives no SubCta and the setup had dropped both puc triggers, so the value 911005
  // comes from what the script created again.
  EXPECT_EQ(Filas("SELECT SubCta FROM puc WHERE Codigo = '91100501'"), QStringList{"911005"});
}

TEST_F(EstructuraContable, AnsweringNoRunsNothing) {
  // The column is taken away first so that there is something the script would repair; it is still
  // missing after the No. No closing notice is queued, since none should come.
  Preparar({"ALTER TABLE puc DROP COLUMN BaseMin"});
  Correr(QStringLiteral("06_001"), [](auto& d) { d.answer(Answer::No, QStringLiteral("Esta seguro que desea ejecutar el Script")); });
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                  "TABLE_NAME = 'puc' AND COLUMN_NAME = 'BaseMin'"),
            QStringLiteral("0"));
}

// --- company data ----------------------------------------------------------

TEST_F(Procedimientos, ContainerSalesPostBalancedEntriesOrNothing) {
  PrepararContenedores(kFilasContenedores);
  // Reads the two sums as one text, to compare them together.
  const QString cuadre = QStringLiteral("SELECT CONCAT(SUM(Debito), '/', SUM(Credito)) FROM diario");
  // A refused tax line on the third row takes back the two rows before it,
  // and the user is told which row and the server's reason.
  Preparar({"CREATE TRIGGER rechazo BEFORE INSERT ON diario FOR EACH ROW "
            "IF NEW.Concepto LIKE 'Iva generado contenedor C''3%' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
            "'Cuenta de IVA ''cerrada'' {X}; --'; END IF"});
  // The message counts the loaded rows, skipped ones included: C'3;-- is row 3 of the table
  // although it is only the second that gets entries.
  Correr(QStringLiteral("TMP_001!"), [](auto& d) {
    d.answer(Answer::Ok, QString::fromUtf8("el servidor rechazó la fila 3 de [items_fact_excel] (transacción T1, "
                                           "contenedor C'3;--, tercero 900)"));
  });
  // The first row had its three lines written before the refusal, so zero shows that the whole
  // posting is one transaction.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM diario"), QStringLiteral("0"));
  ASSERT_EQ(Mensajes().size(), 1);
  EXPECT_TRUE(Mensajes().first().contains(QStringLiteral("Cuenta de IVA 'cerrada' {X}; --"))) << Mensajes().first().toStdString();
  EXPECT_TRUE(Mensajes().first().startsWith(QString::fromUtf8("No se contabilizó ninguna venta de contenedores")));
  dialogos().reset();
  Preparar({"DROP TRIGGER rechazo"});
  Correr(QStringLiteral("TMP_001!"));
  EXPECT_TRUE(Mensajes().isEmpty());
  // Each row posts cash as a debit, then tax and sale as credits. 1190 / 1.19 is 1000, leaving 190
  // of tax. 1000.01 / 1.19 is 840.3445, rounded to 840.34, and the tax is the rest, 159.67, so the
  // two credits add up to exactly 1000.01. The rows of 0 and -5 leave no line.
  EXPECT_EQ(Filas("SELECT CONCAT(Cuenta, ' ', Concepto, ' ', Debito, ' ', Credito) FROM diario ORDER BY Orden"),
            (QStringList{"11050501 Recaudo contenedor C-1 {X} 1190.0000 0.0000",
                         "24080501 Iva generado contenedor C-1 {X} 0.0000 190.0000",
                         "413548 Venta de Mcia contenedor C-1 {X} 0.0000 1000.0000",
                         "11050501 Recaudo contenedor C'3;-- 1000.0100 0.0000",
                         "24080501 Iva generado contenedor C'3;-- 0.0000 159.6700",
                         "413548 Venta de Mcia contenedor C'3;-- 0.0000 840.3400"}));
  EXPECT_EQ(Valor(cuadre), QStringLiteral("2190.0100/2190.0100"));
}

TEST_F(Procedimientos, AConnectionLostMidPostingLeavesNothingAndIsTold) {
  // The session's connection is killed just before the statement named: the
  // third row's tax line (the fifth line written), or the commit.
  struct Caso {
    const char* nombre;
    const char* sentencia;
    int vez;
    // The notices differ because the loss means different things. Before the commit the server
    // discards the work, so the user can be told that nothing was posted. When the commit itself
    // goes unanswered the client cannot know the outcome, so the user is told to look first.
    const char* aviso;
  } casos[] = {
      {"tax line of row 3", "INSERT", 5, "no quedó contabilizada ninguna venta de contenedores"},
      {"commit", "COMMIT", 1, "revise el diario antes de ejecutar de nuevo el procedimiento"},
  };
  PrepararContenedores(kFilasContenedores);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    dialogos().reset();
    int vistas = 0;
    // The connection is direct so that the handler runs inside the signal, before the statement is
    // sent; a queued one would run too late.
    const auto matar = QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, &ed_,
                                        [&](const QDateTime&, const QString& tipo) {
                                          // The counter rises only for statements that begin with
                                          // the case's word, because the first condition is tested
                                          // first. The kill goes through sql_, a separate
                                          // connection, so ed_ finds out only when it sends its
                                          // own statement.
                                          if (tipo.toUpper().startsWith(QLatin1String(c.sentencia)) && ++vistas == c.vez)
                                            sql_->exec(QStringLiteral("KILL CONNECTION ") + ed_.ConectionID());
                                        },
                                        Qt::DirectConnection);
    Correr(QStringLiteral("TMP_001!"), [&](auto& d) { d.answer(Answer::Ok, QString::fromUtf8(c.aviso)); });
    // The handler holds vistas and the case by reference, so it must be gone before the turn ends.
    QObject::disconnect(matar);
    // Also fails if the procedure goes on writing after the loss, as the count would then pass the
    // expected number.
    ASSERT_EQ(vistas, c.vez) << "the connection was not killed where the case says";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM diario"), QStringLiteral("0"));
    ASSERT_EQ(Mensajes().size(), 1);
    EXPECT_TRUE(Mensajes().first().startsWith(QLatin1String("Ocurrio el error"))) << Mensajes().first().toStdString();
  }
  // Nothing was left half-written, so the next run posts every row once.
  dialogos().reset();
  // The same ed_ has lost its connection twice by now, so this also shows that the session can
  // work again afterwards.
  Correr(QStringLiteral("TMP_001!"));
  // Two rows with a positive value, three lines each, make 6. A row posted twice would change both
  // the count and the sums.
  EXPECT_EQ(Valor("SELECT CONCAT(COUNT(*), ':', SUM(Debito), '/', SUM(Credito)) FROM diario"),
            QStringLiteral("6:2190.0100/2190.0100"));
}

// The code joins two digits of the category and a number of four that starts again in each
// category: category 1 gives 010001 and 010002, and 123 gives 230001 from its last two digits.
// Products with the same description and reference share one code. ZZ was already set and is kept,
// and the equal product beside it gets a code of its own.
TEST_F(Procedimientos, LoadedProductsAreNumberedWithinTheirOwnCategory) {
  Preparar({"DELETE FROM categorias",
            "INSERT INTO categorias (IdCategoria, Descripcion) VALUES ('1', 'D''Bebidas'), ('123', 'Comida'), ('7', 'Vacia')",
            "DROP TABLE IF EXISTS productosexcel", "CREATE TABLE productosexcel (Codigo INT AUTO_INCREMENT PRIMARY KEY, Prefijo VARCHAR(60), "
            "Descripcion VARCHAR(60), Referencia VARCHAR(60), IdProd VARCHAR(15))",
            "INSERT INTO productosexcel (Prefijo, Descripcion, Referencia, IdProd) VALUES "
            "('D''Bebidas', 'Cola', 'R1', NULL), ('D''Bebidas', 'Cola', 'R1', ''), ('D''Bebidas', 'D''Or', 'R;--', NULL), "
            "('Comida', 'Cola', 'R1', 'ZZ'), ('Comida', 'Cola', 'R1', NULL)"});
  // The category Vacia has no loaded product; it is named in the one message expected, and the
  // others are still numbered.
  Correr(QStringLiteral("01_005"), [](auto& d) { d.answer(Answer::Ok, QStringLiteral("No hay articulos de la Categiria << Vacia >>")); });
  EXPECT_EQ(Filas("SELECT CONCAT(Prefijo, '|', Descripcion, '|', IdProd) FROM productosexcel ORDER BY Codigo"),
            (QStringList{"D'Bebidas|Cola|010001", "D'Bebidas|Cola|010001", "D'Bebidas|D'Or|010002", "Comida|Cola|ZZ",
                         "Comida|Cola|230001"}));
}

TEST_F(Procedimientos, PhotosOfChangedCodesAreCopiedUnderTheNewCodeAskingBeforeOverwriting) {
  QDir(carpeta_.path()).mkpath(QStringLiteral("fotos"));
  Programa().CarpetaFotos = carpeta_.filePath(QStringLiteral("fotos"));
  // Each name tests one rule: capitals are ignored in the match, every place where the old code
  // appears is replaced, a text file is not a photo, and cd9.jpg belongs to a product whose code
  // did not change.
  for (const char* f : {"ab1.jpg", "AB1-2.JPG", "ab1_ab1.jpg", "ab1.txt", "cd9.jpg"}) {
    QFile a(carpeta_.filePath(QStringLiteral("fotos/") + QLatin1String(f)));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    // Each file holds its own name, so the contents of a copy tell which photo it came from.
    a.write(f);
  }
  Preparar({"ALTER TABLE productos ADD COLUMN CodigoOLD VARCHAR(15) NULL",
            "INSERT INTO productos (IdProd, NomProd, CodigoOLD) VALUES ('X''9', 'uno', 'ab1'), ('CD9', 'igual', 'CD9'), "
            "('N1', 'nulo', NULL)"});
  Correr(QStringLiteral("ACTFOTOS"));
  const QDir destino(CarpetaFotosNuevas());
  EXPECT_EQ(destino.path(), QDir(carpeta_.path()).filePath(QStringLiteral("FOTOSTMP")));
  // The new code takes the place of ab1 twice in the third name, and the rest of each name, the
  // extension's capitals too, stays as it was. The product with a NULL old code adds nothing.
  EXPECT_EQ(destino.entryList(QDir::Files, QDir::Name), (QStringList{"X'9-2.JPG", "X'9.jpg", "X'9_X'9.jpg"}));
  // A second run asks for each copy; the answer decides.
  QFile viejo(destino.filePath(QStringLiteral("X'9.jpg")));
  ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
  // Marks one copy so that overwriting it would be seen; the other two would hold the same bytes
  // either way.
  viejo.write("cambiada");
  // Closed before the second run so that the mark is on disk when the procedure looks at the file.
  viejo.close();
  Correr(QStringLiteral("actfotos"), [](auto& d) {
    d.answer(Answer::Yes, QStringLiteral("¿Desea sobreescribirlo?"));
    d.answer(Answer::No, QStringLiteral("¿Desea sobreescribirlo?"));
    d.answer(Answer::No, QStringLiteral("¿Desea sobreescribirlo?"));
  });
  // The photos are walked in name order: only the first copy was replaced.
  QStringList contenidos;
  for (const QString& f : destino.entryList(QDir::Files, QDir::Name)) {
    QFile a(destino.filePath(f));
    EXPECT_TRUE(a.open(QIODevice::ReadOnly));
    contenidos << f + QLatin1Char('=') + QString::fromUtf8(a.readAll());
  }
  // The Yes went to AB1-2.JPG, the first by name. The marked copy was second and got a No, so it
  // keeps cambiada; had the answers been taken in another order, the mark could be gone.
  EXPECT_EQ(contenidos, (QStringList{"X'9-2.JPG=AB1-2.JPG", "X'9.jpg=cambiada", "X'9_X'9.jpg=ab1_ab1.jpg"}));
}

}  // namespace
