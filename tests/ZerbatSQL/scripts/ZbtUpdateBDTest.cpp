// The company database's version control on a scratch company: versions
// compared as numbers, the refusals, "Solo Probar", the revert and the
// upgrades by user level, the one-time upgrades recorded only when their
// script committed, and the 3.5.4 run stopped midway and completed by a
// rerun.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "BaseDatosAntigua.h"
#include "SesionPrueba.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "ZerbatSQL/scripts/VersionesPrograma.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"

using zbt::ui::Answer;

// Runs without a database or the fixture. The table holds pairs where comparing as text would go
// wrong: '3.5.10' sorts before '3.5.9' as text, but as numbers 10 is above 9, so the expected
// order is 1. Missing parts count as zero ('3.5' equals '3.5.0', and an empty text equals '0'),
// outer blanks are ignored, and a letter after the last number ranks above the plain version
// ('3.5.4b' over '3.5.4').
TEST(VersionesPrograma, SeComparanParteAParteComoNumeros) {
  const struct {
    const char* a;
    const char* b;
    int orden;
  } casos[] = {
      {"3.5.10", "3.5.9", 1},  {"3.5.9", "3.5.10", -1}, {"3.5.10", "3.5.4", 1}, {"3.4.9", "3.5.4", -1},
      {"3.5.5", "3.5.5", 0},   {" 3.5.5 ", "3.5.5", 0}, {"3.5", "3.5.0", 0},    {"3.5.5.1", "3.5.5", 1},
      {"10.0", "9.9.9", 1},    {"3.5.4b", "3.5.4", 1},  {"", "0", 0},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(std::string(k.a) + " vs " + k.b);
    const int c = CompararNumerosVersion(QString::fromLatin1(k.a), QString::fromLatin1(k.b));
    // Just the sign of the result is compared, so the function is free to return a number of any
    // size.
    EXPECT_EQ(c < 0 ? -1 : (c > 0 ? 1 : 0), k.orden);
  }
  // A version block has three fields separated by ¬: version, force mark and comment. The padding
  // blanks must be dropped and -1 read as true, while the semicolon, dashes and braces in the
  // comment must come through untouched.
  const VersionComponente v = LeerVersionComponente(QStringLiteral("3.5.5   ¬ -1     ¬ Estable; -- {X}"));
  EXPECT_EQ(v.version, "3.5.5");
  EXPECT_TRUE(v.forzar);
  EXPECT_EQ(v.comentario, "Estable; -- {X}");
  // A 0 in the second field, or no second field at all, reads as not forced, so an incomplete
  // block never obliges anyone to upgrade.
  EXPECT_FALSE(LeerVersionComponente(QStringLiteral("3.5.5 ¬ 0 ¬")).forzar);
  EXPECT_FALSE(LeerVersionComponente(QStringLiteral("3.5.5")).forzar);
}

namespace {

// Sets up a scratch company as a root user of level 5 would find it, with a program whose four
// components are all at 3.5.5. The tests then move one side away from that state, by changing
// stored rows, the user level or the tables, and script the answers to the prompts before calling
// ZbtUpdateBD.
class PruebaVersion : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("ver"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    // A skip or a fatal assertion inside the base SetUp returns from that function alone, so this
    // one has to stop by itself before it touches a session that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::test::FijarValoresSesion();
    // Has to come after FijarValoresSesion, which sets the user to GERENTE. The tests expect
    // 'root' in the Usuario column of check_update.
    SesionActual().UsuarioActivo = QStringLiteral("root");
    SesionActual().NivelUsuario = 5;
    // The executable's block alone carries the force mark (-1). That is why the cases below ask
    // what to do for an older EJECUTABLE row, yet bring an older BASEDATOS row up to date without
    // a prompt.
    auto& p = Programa();
    p.VersionEjecutable = QStringLiteral("3.5.5   ¬ -1     ¬ Estable");
    p.VersionBaseDatos = QStringLiteral("3.5.5   ¬ 0      ¬");
    p.VersionFormularios = QStringLiteral("3.5.5   ¬ 0      ¬");
    p.VersionReportes = QStringLiteral("3.5.5   ¬ 0      ¬");
    // Makes the scratch folder the program folder, so a file a test writes under SCRIPTS is found
    // there as a supplied script.
    zbt::basic::sistemaArchivos().setRutaApp(carpeta_.path());
  }
  void TearDown() override {
    // The step registered for 3503 belongs to no single ZbtUpdateBD, and the one used below
    // captures a connection local to its test. Clearing it here keeps a later test from calling it
    // after that connection is gone, even when the test stopped early.
    RegistrarPasoNumerado(3503, {});
    SesionEmpresa::TearDown();
  }
  // Each row comes back as one text with its columns joined by a bar, for example
  // 'EJECUTABLE|3.5.5|-1|Estable'. The fixed order lets whole lists be compared before and after a
  // run.
  QStringList Versiones() { return sql_->rows(QStringLiteral("SELECT Tipo, Version, ForzarAct, Comentario FROM controlversion ORDER BY Tipo")); }
  QStringList Actualizaciones() { return sql_->rows(QStringLiteral("SELECT ID, Usuario FROM check_update ORDER BY ID")); }
  // Turns the scratch company into an old one. Call it first in a test: it reconnects ed_, so a
  // connection id or table list taken before it no longer holds.
  void Antigua() {
    Preparar(zbt::test::SentenciasBaseAntigua());
    ASSERT_TRUE(zbt::test::Conectar(ed_, *server_, db_->name()));  // the session learns the tables anew
  }
};

}  // namespace

// Each row of the table: the stored versions, the answers and what the
// comparison leaves.
TEST_F(PruebaVersion, LaComparacionDeVersionesDecidePorNumerosYPregunta) {
  // The three flags are, in order, the result of CompararVersiones, then SoloProbar and
  // FinPrograma as read afterwards. A false result comes with FinPrograma true in each case here.
  const struct {
    const char* caso;
    QStringList preparar;
    std::function<void(zbt::test::ScriptedDialogs&)> respuestas;
    bool resultado, soloProbar, fin;
    QString ejecutable, basedatos;  // Version|ForzarAct after
    const char* textoVisto;         // a prompt that must have been shown ("" none at all)
  } casos[] = {
      {"iguales, con blancos en el bloque", {}, [](auto&) {}, true, false, false, "3.5.5|-1", "3.5.5|0", ""},
      {"3.5.10 es mas nueva que 3.5.5 y el programa la fuerza",
       {"UPDATE controlversion SET Version = '3.5.10' WHERE Tipo = 'EJECUTABLE'"},
       [](auto& d) { d.answer(Answer::Ok, "incompatible con version actual"); }, false, false, true, "3.5.10|-1", "3.5.5|0",
       "Usted esta usando una version de << EJECUTABLE >> incompatible con version actual"},
      {"base mas nueva sin forzar: aviso pendiente",
       {"UPDATE controlversion SET Version = '3.5.12' WHERE Tipo = 'BASEDATOS'"},
       [](auto& d) { d.answer(Answer::Ok, "anterior puede continuar"); }, true, false, false, "3.5.5|-1", "3.5.12|0",
       "Usted esta usando una version de << BASEDATOS >> anterior puede continuar"},
      {"sin fila de la base: se agrega en silencio",
       {"DELETE FROM controlversion WHERE Tipo = 'BASEDATOS'"}, [](auto&) {}, true, false, false, "3.5.5|-1", "3.5.5|0", ""},
      {"ejecutable 3.5.4.1, forzado: Solo Probar no escribe",
       {"UPDATE controlversion SET Version = '3.5.4.1' WHERE Tipo = 'EJECUTABLE'"},
       [](auto& d) { d.choose(0, "(Si tiene dudas << Solo Probar >>)"); }, true, true, false, "3.5.4.1|-1", "3.5.5|0",
       "Si Actualiza forzará a todos los Usuarios a Actualizar e esta version (Si tiene dudas << Solo Probar >>)"},
      {"ejecutable 3.5.4.1, forzado: Actualizar escribe",
       {"UPDATE controlversion SET Version = '3.5.4.1', ForzarAct = 0 WHERE Tipo = 'EJECUTABLE'"},
       [](auto& d) { d.choose(1); }, true, false, false, "3.5.5|-1", "3.5.5|0", "¿Qué desea hacer?"},
      {"ejecutable 3.5.4.1, forzado: Cancelar termina",
       {"UPDATE controlversion SET Version = '3.5.4.1' WHERE Tipo = 'EJECUTABLE'"},
       [](auto& d) { d.choose(2); }, false, false, true, "3.5.4.1|-1", "3.5.5|0", "¿Qué desea hacer?"},
      {"formularios 3.5.5.0 y 3.5.4.9: igual y luego al dia sin preguntar",
       {"UPDATE controlversion SET Version = '3.5.5.0' WHERE Tipo = 'EJECUTABLE'",
        "UPDATE controlversion SET Version = '3.5.4.9' WHERE Tipo = 'BASEDATOS'"},
       [](auto&) {}, true, false, false, "3.5.5.0|-1", "3.5.5|0", ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    // Rebuilds the four rows from nothing for each case, since the previous one may have rewritten
    // or deleted them; the case's own statements then alter that known state.
    Preparar({QStringLiteral("DELETE FROM controlversion"),
              QStringLiteral("INSERT INTO controlversion VALUES ('EJECUTABLE', '3.5.5', -1, 'Estable'), ('BASEDATOS', '3.5.5', 0, ''), "
                             "('FORMULARIOS', '3.5.5', 0, ''), ('REPORTES', '3.5.5', 0, '')")});
    Preparar(k.preparar);
    // Clears what the previous case showed and left queued before the new answers go in. Without
    // it the check for no prompts at all would see old ones.
    dialogos().reset();
    k.respuestas(dialogos());
    // A new object for each case, so that a SoloProbar or FinPrograma set by one case cannot carry
    // over to the next.
    ZbtUpdateBD u(ed_, SesionActual());
    EXPECT_EQ(u.CompararVersiones(), k.resultado);
    EXPECT_EQ(u.SoloProbar(), k.soloProbar);
    EXPECT_EQ(u.FinPrograma(), k.fin);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(sql_->scalar("SELECT CONCAT(Version, '|', ForzarAct) FROM controlversion WHERE Tipo = 'EJECUTABLE'"), k.ejecutable);
    EXPECT_EQ(sql_->scalar("SELECT CONCAT(Version, '|', ForzarAct) FROM controlversion WHERE Tipo = 'BASEDATOS'"), k.basedatos);
    // An empty expected text asserts that nothing was shown; any other is looked for inside all
    // the prompts joined together.
    if (*k.textoVisto == 0)
      EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    else
      EXPECT_TRUE(Textos().join(" | ").contains(QString::fromUtf8(k.textoVisto))) << Textos().join(" | ").toStdString();
  }
}

// Three ways a database can be too old to enter: no controlversion, no check_update, or a
// check_update that lacks record 5. Each must give a single notice, a false result and the end of
// the program.
TEST_F(PruebaVersion, LasBasesMuyAntiguasSeRechazanAlIngresar) {
  const struct {
    const char* caso;
    QString preparar;
    const char* texto;
  } casos[] = {
      {"sin controlversion", "DROP TABLE controlversion", "Esta Base de Datos pertenece a Una version Anterior a la 3.0"},
      {"check_update vacia tras crearla", "DROP TABLE check_update", "Esta Base de Datos pertenece a Una version 3.2 incompleta"},
      {"solo 1 a 4", "DELETE FROM check_update WHERE ID = 5", "Esta Base de Datos pertenece a Una version 3.2 incompleta"},
  };
  // The copies are taken once, before the loop, because each case destroys one of the tables.
  // CREATE TABLE AS SELECT copies rows but not keys, which is enough for these checks.
  Preparar({QStringLiteral("CREATE TABLE copia_cv AS SELECT * FROM controlversion"),
            QStringLiteral("CREATE TABLE copia_cu AS SELECT * FROM check_update")});
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    // Both tables are restored first and the case's statement runs last, so each case breaks just
    // one thing.
    Preparar({QStringLiteral("DROP TABLE IF EXISTS controlversion, check_update"),
              QStringLiteral("CREATE TABLE controlversion AS SELECT * FROM copia_cv"),
              QStringLiteral("CREATE TABLE check_update AS SELECT * FROM copia_cu"), k.preparar});
    zbt::ado::ZbtADO ed;  // a workstation that has not seen the tables yet
    ASSERT_TRUE(zbt::test::Conectar(ed, *server_, db_->name()));
    dialogos().reset();
    dialogos().answer(Answer::Ok, QString::fromUtf8(k.texto));
    ZbtUpdateBD u(ed, SesionActual());
    EXPECT_FALSE(u.VerificarAlIngresar(true));
    EXPECT_TRUE(u.FinPrograma());
    // value(0) gives an empty prompt when none was shown, so a missing notice fails the comparison
    // instead of reading past the end of the list.
    EXPECT_EQ(dialogos().prompts().value(0).title, QStringLiteral("Versión muy antigua"));
  }
}

// A missing menu table together with an older FORMULARIOS row is taken as the trace of a failed
// upgrade, and the user is offered a way back. Level 4 has to go first: the level 5 round really
// drops menup, privilegios and controlversion, which the other round needs.
TEST_F(PruebaVersion, RevertirCopiaAntesDeBorrarYPideNivelCinco) {
  for (int nivel : {4, 5}) {
    SCOPED_TRACE(nivel);
    Preparar({QStringLiteral("DROP TABLE IF EXISTS menu"), QStringLiteral("UPDATE controlversion SET Version = '3.5.4.5' WHERE Tipo = 'FORMULARIOS'")});
    SesionActual().NivelUsuario = static_cast<std::uint8_t>(nivel);
    // The row count before the revert, to be found again in menup when the user is refused and in
    // the backup table when the revert runs.
    const QString menup = *sql_->scalar("SELECT COUNT(*) FROM menup");
    dialogos().reset();
    // Both levels pick the first choice; the level is checked after that, so the level 4 user
    // still sees the question and then the refusal and the support code.
    dialogos().choose(0, "Parece que un intento anterior de actualización Fallo");
    if (nivel < 5) {
      dialogos().answer(Answer::Ok, "Debe ingresar con una cuenta de Nivel 5 para poder Actualizar");
      dialogos().answer(Answer::Ok, "CodigoError: 3001");
    } else {
      dialogos().answer(Answer::Ok, "El programa finalizará.");
    }
    ZbtUpdateBD u(ed_, SesionActual());
    QString variable = QStringLiteral("Formularios"), aviso;
    // The level 4 user is let through with true, while the level 5 revert returns false and ends
    // the program. The call also rewrites its first argument in capitals, 'Formularios' becoming
    // 'FORMULARIOS'.
    EXPECT_EQ(u.CompararVersion(variable, aviso), nivel < 5);
    EXPECT_EQ(variable, "FORMULARIOS");
    EXPECT_EQ(u.FinPrograma(), nivel == 5);
    EXPECT_FALSE(dialogos().pending());
    // The underscores are escaped because a bare one matches any character in LIKE. MAX over no
    // rows gives NULL, which ends as an empty name, meaning no backup was made.
    const QString copia = sql_->scalar("SELECT MAX(TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                       "AND TABLE_NAME LIKE 'bk\\_menup\\_%'").value_or(QString());
    if (nivel < 5) {
      EXPECT_TRUE(copia.isEmpty());
      EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM menup"), menup);
      EXPECT_EQ(sql_->scalar("SELECT Version FROM controlversion WHERE Tipo = 'FORMULARIOS'"), "3.5.5") << "support asked, then recorded";
    } else {
      EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                             "AND TABLE_NAME IN ('menup', 'privilegios', 'controlversion')"),
                "0");
      // Fatal on purpose: the name is pasted into the next query, which would make no sense with
      // an empty one.
      ASSERT_FALSE(copia.isEmpty());
      EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM `" + copia + "`"), menup);
    }
  }
}

// Compares the two kinds of refusal for a level 4 user: the 3.5.4 upgrade ends the program, while
// the one-time upgrades are passed over and the login continues.
TEST_F(PruebaVersion, LaActualizacionA354YLaCincoPidenNivelCinco) {
  Antigua();
  SesionActual().NivelUsuario = 4;
  const QStringList antes = Versiones();
  dialogos().answer(Answer::Ok, "Debe ingresar con una cuenta de Nivel 5 para poder Actualizar");
  ZbtUpdateBD u(ed_, SesionActual());
  EXPECT_FALSE(u.CompararVersiones());
  EXPECT_TRUE(u.FinPrograma());
  EXPECT_EQ(Versiones(), antes);
  // The refusal has to come before any table is created, so planescartera, which the 3.5.4 run
  // would add, must still be missing.
  EXPECT_FALSE(ed_.ExisteTabla(QStringLiteral("planescartera")));

  // The one-time upgrades: a level-4 user is told at upgrade 4 (the login
  // goes on) and, having said Yes, at upgrade 5; nothing is recorded.
  Preparar({QStringLiteral("DELETE FROM check_update WHERE ID = 5")});
  ZbtUpdateBD cinco(ed_, SesionActual());
  dialogos().reset();
  dialogos().answer(Answer::Ok, "Debe ingresar con una cuenta de Nivel 5 para poder Actualizar");
  dialogos().answer(Answer::Ok, "No se ha podido implementar correctamente la Opcion para Anular Documentos");
  dialogos().answer(Answer::Yes, "Implementar opción de ocultar elementos del Menu Principal");
  dialogos().answer(Answer::Ok, "Debe ingresar con una cuenta de Nivel 5 para poder Actualizar");
  // True although neither upgrade was applied: a refused or declined one-time upgrade does not
  // stop the login. The list below shows that it stays unrecorded.
  EXPECT_TRUE(cinco.CheckUpdate(false));
  EXPECT_EQ(Actualizaciones(), (QStringList{"1|root", "2|root"}));

  // The same object is used again, so it must notice the level raised after it was built. This
  // time upgrade 4 is declined and 5 accepted, which shows that a No to one does not prevent the
  // next.
  SesionActual().NivelUsuario = 5;
  dialogos().reset();
  dialogos().answer(Answer::No, "Implementar Anulación de Documentos");
  dialogos().answer(Answer::Ok, "No se ha podido implementar correctamente");
  dialogos().answer(Answer::Yes, "Implementar opción de ocultar elementos del Menu Principal");
  dialogos().answer(Answer::Ok, "actualización Ok");
  EXPECT_TRUE(cinco.CheckUpdate(false));
  EXPECT_EQ(Actualizaciones(), (QStringList{"1|root", "2|root", "5|root"}));
  // The stored description has its own wording, without accents, and differs from the text of the
  // prompt.
  EXPECT_EQ(sql_->scalar("SELECT Descripcion FROM check_update WHERE ID = 5"), "Implementar opcion de ocultar opciones del Menu Ppal");
}

// Goes through three outcomes of Actualizar on the same object: a script that fails halfway, one
// whose value is not accepted, and the shipped scripts, which succeed. Only the last may leave a
// row in check_update.
TEST_F(PruebaVersion, UnaActualizacionUnicaSeRegistraSoloSiSuScriptConfirmo) {
  Preparar({QStringLiteral("DELETE FROM check_update WHERE ID = 4")});
  // The scratch folder starts without SCRIPTS, and it must exist before a file can be written in
  // it.
  QDir(carpeta_.path()).mkpath(QStringLiteral("SCRIPTS"));
  // A script supplied in the program folder's SCRIPTS wins over the shipped
  // one; this one fails at its second statement.
  archivo(QStringLiteral("SCRIPTS/06Contabilidad321.sql"),
          zbt::test::TextoScript(QStringLiteral("06Contabilidad321"), QString(),
                                 QStringLiteral("UPDATE transacciones SET Concepto = 'x;\n--y' WHERE 1 = 0;\nSELECT * FROM no_existe;")));
  // The first statement holds a semicolon, a line break and dashes inside quotes, which must not
  // split it. It changes no row because 1 = 0; the failure comes from the second, which reads a
  // table that does not exist.
  dialogos().answer(Answer::Yes, "Implementar Anulación de Documentos");
  dialogos().answer(Answer::Ok, "Ocurrio un error Ejecutando el Script 06Contabilidad321");
  ZbtUpdateBD u(ed_, SesionActual());
  EXPECT_FALSE(u.Actualizar(4, QStringLiteral("06Contabilidad321"), QStringLiteral("Implementar Anulación de Documentos"), 5, false));
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM check_update WHERE ID = 4"), "0");

  // A value the user did not give: nothing runs, nothing is recorded.
  archivo(QStringLiteral("SCRIPTS/06Contabilidad321.sql"),
          zbt::test::TextoScript(QStringLiteral("06Contabilidad321"), QStringLiteral("Motivo | {"),
                                 QStringLiteral("UPDATE transacciones SET Concepto = {Motivo};")));
  // The script has no WHERE, so running it would give every row the same Concepto and bring this
  // count down to one at most. An unchanged count is the sign that it did not run.
  const QString conceptos = *sql_->scalar("SELECT COUNT(DISTINCT Concepto) FROM transacciones");
  dialogos().answer(Answer::Yes, "Implementar Anulación de Documentos");
  // The dialogs come in this order: yes to the upgrade, an empty value for Motivo, no to accepting
  // the values, and then the same error notice a failing script gives.
  dialogos().type(QString());
  dialogos().answer(Answer::No, "¿Acepta estos valores?");
  dialogos().answer(Answer::Ok, "Ocurrio un error Ejecutando el Script 06Contabilidad321");
  EXPECT_FALSE(u.Actualizar(4, QStringLiteral("06Contabilidad321"), QStringLiteral("Implementar Anulación de Documentos"), 5, false));
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM check_update WHERE ID = 4"), "0");
  EXPECT_EQ(sql_->scalar("SELECT COUNT(DISTINCT Concepto) FROM transacciones"), conceptos);

  // The shipped texts, each run alone: the record is their last statement.
  QFile::remove(carpeta_.filePath(QStringLiteral("SCRIPTS/06Contabilidad321.sql")));
  // Each script is paired with a query on something it should have changed. For ActSucursales32
  // the expected '1Sucursal010' is branch 1, its name 'Sucursal01', and 0 workstations left in any
  // other branch.
  const struct {
    int id;
    const char* script;
    const char* comprobacion;
    const char* esperado;
  } casos[] = {
      {4, "06Contabilidad321", "SELECT COUNT(*) FROM transacciones WHERE Anulado IS NULL", "0"},
      {1, "ActSucursales32", "SELECT CONCAT(IdSucursal, Nombre, (SELECT COUNT(*) FROM puestos WHERE Sucursal <> 1)) FROM sucursales", "1Sucursal010"},
      {2, "ActInventario32", "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'existencias' AND COLUMN_NAME = 'Llave'", "1"},
      {3, "ActInventario32_2", "SELECT COUNT(*) FROM puestos WHERE Sucursal NOT IN (SELECT IdSucursal FROM sucursales)", "0"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.script);
    Preparar({QStringLiteral("DELETE FROM check_update WHERE ID = %1").arg(k.id)});
    // No answers are queued here, since true as the last argument runs the upgrade without asking.
    // The description carries doubled quotes, dashes and a semicolon, and must be stored exactly
    // so, both quotes included.
    EXPECT_TRUE(u.Actualizar(k.id, QString::fromLatin1(k.script), QStringLiteral("Descripcion ''%1'' -- ;").arg(k.id), 5, true))
        << u.InformeUltimo().toStdString();
    EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT CONCAT(Descripcion, '|', Usuario) FROM check_update WHERE ID = %1").arg(k.id)),
              QStringLiteral("Descripcion ''%1'' -- ;|root").arg(k.id));
    EXPECT_EQ(sql_->scalar(QString::fromLatin1(k.comprobacion)), QString::fromLatin1(k.esperado));
  }
  // Month keys must have four characters, the form the session uses, such as '2603'.
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM meses WHERE CHAR_LENGTH(IdMes) <> 4"), "0");
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND TRIGGER_NAME LIKE 'tri_puc_b%'"), "2");
}

// ScriptACT takes its text from the fourth argument or, when that is empty, from the resource
// named by the second and third. Section names match in any case: 'Script01' finds [SCRIPT01]. An
// unknown section or resource gives a notice and false.
TEST_F(PruebaVersion, ScriptACTEncuentraLaSeccionEnCualquierLetra) {
  const QString texto = QStringLiteral("[SCRIPT01]\nUPDATE parametros SET Valor = 'a;b' WHERE Variable = 'NoHay';\n[FINSECCION]\n");
  ZbtUpdateBD u(ed_, SesionActual());
  EXPECT_TRUE(u.ScriptACT(QStringLiteral("Script01"), {}, {}, texto));
  dialogos().answer(Answer::Ok, "No se encontró la Seccion [Script03]");
  EXPECT_FALSE(u.ScriptACT(QStringLiteral("Script03"), {}, {}, texto));
  dialogos().answer(Answer::Ok, "No se encontró el recurso [NOEXISTE]");
  EXPECT_FALSE(u.ScriptACT(QStringLiteral("Script01"), QStringLiteral("CONFIGAPP"), QStringLiteral("NOEXISTE"), {}));
  // The shipped text's second block runs twice: the drops find nothing the second time.
  EXPECT_TRUE(u.ScriptACT(QStringLiteral("Script02"), QStringLiteral("ConfigApp"), QStringLiteral("ACTVERSION35"), {}))
      << u.InformeUltimo().toStdString();
  EXPECT_TRUE(u.ScriptACT(QStringLiteral("SCRIPT02"), QStringLiteral("ConfigApp"), QStringLiteral("ACTVERSION35"), {}));
  // Counted after both runs, so a second run that dropped the views without creating them again
  // would show here.
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN ('infsalidas', '12_sqlforms', '05_catalogo')"), "3");
}

// A run killed midway keeps what it committed, says so, leaves the versions
// alone, and the next run completes it.
TEST_F(PruebaVersion, Una354CortadaSeCompletaAlCorrerlaDeNuevo) {
  Antigua();
  // The kill is sent from a second connection, so that the step meets the loss on its own next
  // statement, as it would with a real cut.
  zbt::test::TestConnection otro(*server_, db_->name());
  // Read after Antigua, because reconnecting gives the connection a new id and the old one would
  // kill nothing useful.
  const QString hilo = ed_.ConectionID();
  RegistrarPasoNumerado(3503, [&otro, hilo](ZbtUpdateBD& u) {
    // The connection is lost in the middle of a step's transaction.
    if (!u.ED.BEGIN() || !u.ED.ExecuteSQL(QStringLiteral("UPDATE meses SET Estado = Estado"))) return false;
    otro.exec(QStringLiteral("KILL CONNECTION ") + hilo);
    // This is the statement that finds the connection gone. The step then returns false, and the
    // server itself undoes the open transaction of a killed connection.
    const bool ok = u.ED.ExecuteSQL(QStringLiteral("UPDATE meses SET Estado = Estado"));
    if (!ok) u.ED.ROLLBACK();
    return ok && u.ED.COMMIT();
  });
  for (int i = 0; i < 7; ++i) dialogos().closeText();  // each missing table's text before its creation
  const QStringList antes = Versiones();
  ZbtUpdateBD u(ed_, SesionActual());
  EXPECT_FALSE(u.ActualizarVersion354(QStringLiteral("EJECUTABLE"), QStringLiteral("3.5.5"), true, QStringLiteral("Estable")));
  // The list is cut from SCRIPT01 onwards because the table steps come before it. 3501 and 3502
  // are there and 3503 is not: a step is listed once it has committed.
  EXPECT_EQ(u.PasosConfirmados().mid(u.PasosConfirmados().indexOf("SCRIPT01")), (QStringList{"SCRIPT01", "3501", "3502"}));
  EXPECT_TRUE(u.PasosConfirmados().contains("CREATE-PLANESCARTERA"));
  EXPECT_TRUE(u.InformeFalla().startsWith("3503")) << u.InformeFalla().toStdString();
  // The versions are stamped at the end of a complete run, so a run cut at 3503 leaves them as
  // they were, and the next start still sees an old database.
  EXPECT_EQ(Versiones(), antes);
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM planescartera"), "5");

  RegistrarPasoNumerado(3503, {});
  // The killed connection cannot be used again, so the rerun needs a new one.
  ASSERT_TRUE(zbt::test::Conectar(ed_, *server_, db_->name()));
  ZbtUpdateBD otra(ed_, SesionActual());
  // Nothing is queued for the rerun: the tables the first run created now exist, so their creation
  // texts are not shown again.
  dialogos().reset();
  EXPECT_TRUE(otra.ActualizarVersion354(QStringLiteral("EJECUTABLE"), QStringLiteral("3.5.5"), true, QStringLiteral("Estable")))
      << otra.InformeFalla().toStdString();
  // Only the upgraded components are stamped, each with its own version.
  EXPECT_EQ(Versiones(), (QStringList{"BASEDATOS|3.5.5|0|", "EJECUTABLE|3.5.5|0|Estable", "FORMULARIOS|3.5.5|0|", "REPORTES|3.5.5|0|"}));
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM planescartera"), "5") << "the second run took the ALTER sections";
  // Eleven entries after two runs: the rerun must not add the categories twice.
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM itemslista WHERE CodLista = 'CategoriasDoc'"), "11");
  // IFNULL turns a NULL into the word 'null', so a column left unfilled would show in the failure
  // message.
  EXPECT_EQ(sql_->scalar("SELECT IFNULL(TasaCambio, 'null') FROM productos_facturacion WHERE IDITEM = 'F1'"), "0.0000");
}

// The upgraded database numbers a document with a cash box (from its
// branch's counter, then from the resolution the cash box gets), has the
// consignment document types with their counters, and keeps the counter
// customer CV a customer: its purchases go to PV.
TEST_F(PruebaVersion, La354NumeraConCajaYDejaLosTiposDeConsignacionYElClienteDeContado) {
  Antigua();
  for (int i = 0; i < 7; ++i) dialogos().closeText();
  ZbtUpdateBD u(ed_, SesionActual());
  // Fatal on failure, because the numbering and document types checked below exist only after a
  // complete upgrade.
  ASSERT_TRUE(u.ActualizarVersion354(QStringLiteral("EJECUTABLE"), QStringLiteral("3.5.5"), true, QStringLiteral("Estable")))
      << u.InformeFalla().toStdString();
  EXPECT_TRUE(u.PasosConfirmados().contains("3509"));

  SesionActual().CajaActiva = 1;
  // The cash box has no resolution yet, so the number comes from the branch's counter. Its exact
  // value depends on the old data, so it is only required to be above zero.
  const QString consecutivo = NuevoIdTD(ed_, SesionActual(), QStringLiteral("FV"));
  EXPECT_GT(consecutivo.toLongLong(), 0) << consecutivo.toStdString();
  // Gives cash box 1 a resolution with just two numbers, 500 and 501. The quote, dashes and braces
  // in its number and prefix must not upset the statements built from them.
  Preparar({QStringLiteral("INSERT INTO resoluciones (TipDoc, NumeroRes, Prefijo, ConsecutivoIni, ConsecutivoFin) VALUES "
                           "('FV', 'R-''1; --', 'F{X}', 500, 501)"),
            QStringLiteral("INSERT INTO cajas_res (CodCaja, CodRes, TipDoc) SELECT 1, ID, 'FV' FROM resoluciones")});
  // The first call returns the start of the range and the second its end, so the last number of a
  // resolution is still handed out.
  EXPECT_EQ(NuevoIdTD(ed_, SesionActual(), QStringLiteral("FV")), QStringLiteral("500"));
  EXPECT_EQ(NuevoIdTD(ed_, SesionActual(), QStringLiteral("FV")), QStringLiteral("501"));
  EXPECT_FALSE(dialogos().pending());

  // CONCAT_WS leaves out NULL values but keeps empty ones, so the two bars together in 'P||N/A'
  // show that CategoriaDoc is an empty text and not NULL.
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', IdComprobante, Descripcion, Modulo, SubModulo, ManejaKardex, FormEspecifico, "
                       "UsarEn, CategoriaDoc, TipoIVA) FROM comprobantes WHERE IdComprobante IN ('SC', 'SR') ORDER BY 1"),
            (QStringList{"SC|SALIDA EN CONSIGNACION|1|SALIDAS|-1|-1|P||N/A",
                         "SR|DEVOLUCION CONSIGNACION CLT|1|ENTRADAS|-1|-1|P||N/A"}));
  // Each branch needs one counter for SC and one for SR: with three branches there must be six
  // rows. The comparison itself is selected, so '1' means it holds.
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) = 2 * (SELECT COUNT(*) FROM sucursales) FROM comprobantes_consec "
                         "WHERE Comprobante IN ('SC', 'SR')"),
            "1");
  EXPECT_EQ(sql_->rows("SELECT CONCAT(IdDocEnt, '|', CodTercero) FROM documentosentrada WHERE IdDocEnt LIKE 'ANT-%' ORDER BY 1"),
            (QStringList{"ANT-E1|PV", "ANT-E2|PV"}));
  EXPECT_EQ(sql_->scalar("SELECT CONCAT((SELECT COUNT(*) FROM clientes WHERE IdCliente = 'CV'), '|', "
                         "(SELECT COUNT(*) FROM proveedores WHERE IdProveedor = 'CV'))"),
            "1|0");
}

// A document type the first block cannot add fails the block, and the
// viewer's report names the insert that failed.
TEST_F(PruebaVersion, UnTipoDeDocumentoQueNoSeAgregaHaceFallarElPrimerBloque) {
  Antigua();
  // The trigger refuses the SR row alone, so the failure falls on a known insert. Its message
  // carries quotes, braces and dashes, which the error report has to cope with.
  Preparar({QStringLiteral("CREATE TRIGGER rechazar_sr BEFORE INSERT ON comprobantes FOR EACH ROW IF NEW.IdComprobante = 'SR' "
                           "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SR rechazado: ''{X}'' -- ;'; END IF")});
  // The text given here must appear in the viewer, which ties the report to the insert of SR and
  // not merely to the block.
  dialogos().closeText(QStringLiteral("SELECT 'SR', 'DEVOLUCION CONSIGNACION CLT'"));
  ZbtUpdateBD u(ed_, SesionActual());
  EXPECT_FALSE(u.ScriptACT(QStringLiteral("SCRIPT01"), QStringLiteral("ConfigApp"), QStringLiteral("ACTVERSION35"), {}));
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM comprobantes WHERE IdComprobante = 'SR'"), "0");
}

// A database already at the version: every table takes its ALTER section,
// both blocks run, nothing is shown and no component is stamped.
TEST_F(PruebaVersion, La354SobreUnaBaseAlDiaNoCambiaSusVersiones) {
  // REPORTES is put ahead of the program, at 3.5.10, with quotes in its comment, so a stamp that
  // ignored the comparison would be noticed in either column.
  Preparar({QStringLiteral("UPDATE controlversion SET Version = '3.5.10', Comentario = 'la de ''esta'' base' WHERE Tipo = 'REPORTES'")});
  const QStringList antes = Versiones();
  ZbtUpdateBD u(ed_, SesionActual());
  // No viewer texts are queued, because with the tables already there no creation text should
  // appear.
  EXPECT_TRUE(u.ActualizarVersion354(QStringLiteral("EJECUTABLE"), QStringLiteral("3.5.5"), true, QStringLiteral("Estable")))
      << u.InformeFalla().toStdString();
  EXPECT_TRUE(u.PasosConfirmados().contains("ALTER-ITEMSLISTA"));
  EXPECT_FALSE(u.PasosConfirmados().contains("CREATE-ITEMSLISTA"));
  EXPECT_EQ(Versiones(), antes);
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM itemslista WHERE CodLista = 'CategoriasDoc'"), "11");
}

// The login's check: "Solo Probar" skips the one-time upgrades after its
// notice; a level-4 user cannot create `configuracion`, a level-5 user does.
TEST_F(PruebaVersion, SoloProbarSaltaLasActualizacionesYConfiguracionPideNivelCinco) {
  // Leaves three things pending at once: an older executable row, upgrade 4 unrecorded and
  // configuracion missing. The answers below follow the order in which the login meets them: first
  // the table, then the version, then the notice.
  Preparar({QStringLiteral("UPDATE controlversion SET Version = '3.5.4.1' WHERE Tipo = 'EJECUTABLE'"),
            QStringLiteral("DELETE FROM check_update WHERE ID = 4"), QStringLiteral("DROP TABLE configuracion")});
  SesionActual().NivelUsuario = 4;
  dialogos().answer(Answer::Ok, "Esto es necesario para poder crear Articulos.");
  dialogos().choose(0, "¿Qué desea hacer?");
  dialogos().answer(Answer::Ok, "Esta usando una versión del programa que no es 100% compatible con la Base de Datos actual");
  ZbtUpdateBD u(ed_, SesionActual());
  EXPECT_TRUE(u.VerificarAlIngresar(false));
  EXPECT_TRUE(u.SoloProbar());
  EXPECT_TRUE(u.ExisteCheck());
  // Record 4 is still absent and no question about it was queued, which shows that the one-time
  // upgrades were skipped and not declined.
  EXPECT_EQ(Actualizaciones(), (QStringList{"1|root", "2|root", "3|root", "5|root"}));
  EXPECT_FALSE(ed_.ExisteTabla(QStringLiteral("configuracion")));
  EXPECT_EQ(sql_->scalar("SELECT Version FROM controlversion WHERE Tipo = 'EJECUTABLE'"), "3.5.4.1");

  SesionActual().NivelUsuario = 5;
  dialogos().reset();
  ZbtUpdateBD otra(ed_, SesionActual());
  EXPECT_TRUE(otra.CrearTablasVistas());
  // LOCATE gives the position of '[Grupo3]' in the stored text or 0 when it is absent, so the 1
  // after the bar says the group is there.
  EXPECT_EQ(sql_->scalar("SELECT CONCAT(Descripcion, '|', LOCATE('[Grupo3]', datos) > 0) FROM configuracion WHERE Opcion = 'CodProd'"),
            "Metodo de Codificacion para Articulos|1");
  EXPECT_EQ(sql_->scalar("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                         "AND TABLE_NAME = 'terceros' AND COLUMN_NAME = 'Apellido'"),
            "60");
}

// Upgrade 2 on a distribution company brings upgrade 3 right after it; on
// any other company 3 never runs. Both then rewrite the version rows.
TEST_F(PruebaVersion, ElComplementoDeInventarioSoloCorreEnCentrosDeDistribucion) {
  for (int tipo : {1, 2}) {
    SCOPED_TRACE(tipo);
    // Rows 2 and 3 are deleted in each round because the previous one recorded them. One version
    // row is made old and another removed, so that both rewriting and adding a row are covered.
    Preparar({QStringLiteral("DELETE FROM check_update WHERE ID IN (2, 3)"),
              QStringLiteral("UPDATE controlversion SET Version = '3.5.4.2', Comentario = 'vieja' WHERE Tipo = 'REPORTES'"),
              QStringLiteral("DELETE FROM controlversion WHERE Tipo = 'FORMULARIOS'")});
    SesionActual().CodTipoEmpresa = static_cast<std::uint8_t>(tipo);
    dialogos().reset();
    dialogos().answer(Answer::Yes, "actualización inventario Version 3.2");
    // The second question is queued for type 2 alone; for type 1 no answer is ready, since upgrade
    // 3 should not be offered.
    if (tipo == 2) dialogos().answer(Answer::Yes, "Complemento actualización inventario Version 3.2 Centros de Distribucion");
    ZbtUpdateBD u(ed_, SesionActual());
    EXPECT_TRUE(u.CheckUpdate(false)) << u.InformeUltimo().toStdString();
    EXPECT_EQ(sql_->scalar("SELECT GROUP_CONCAT(ID ORDER BY ID) FROM check_update"), tipo == 2 ? "1,2,3,4,5" : "1,2,4,5");
    EXPECT_EQ(Versiones(), (QStringList{"BASEDATOS|3.5.5|0|", "EJECUTABLE|3.5.5|-1|Estable", "FORMULARIOS|3.5.5|0|",
                                        "REPORTES|3.5.5|0|"}));
  }
}

// A company made before the container states kept a state once per
// container: the upgrade gives the history its columns in order and its key
// (container, state), keeping the first recording of a state recorded twice.
// A second run changes nothing.
TEST_F(PruebaVersion, LaHistoriaDeEstadosTomaSuLlave) {
  // Rebuilds the table in its old form, with a counter as key, which allows state 1 of the same
  // container to be stored twice: on 1 March by ANA and on 5 March by LUIS.
  Preparar({QStringLiteral("DROP TABLE estados_conte"),
            QStringLiteral("CREATE TABLE estados_conte (ID int(10) NOT NULL AUTO_INCREMENT, IdConte varchar(12) NOT NULL DEFAULT '', "
                           "IdEst int(10) NOT NULL DEFAULT 0, Fecha datetime DEFAULT NULL, Usuario varchar(20) DEFAULT '', "
                           "PRIMARY KEY (ID), KEY IdConte (IdConte), KEY IdEst (IdEst)) ENGINE=InnoDB"),
            QStringLiteral("INSERT INTO estados_conte (IdConte, IdEst, Fecha, Usuario) VALUES ('K''1;--', 1, '2024-03-01', 'ANA'), "
                           "('K''1;--', 2, '2024-03-02', 'ANA'), ('K''1;--', 1, '2024-03-05', 'LUIS'), ('OTRO', 1, '2024-03-03', 'LUIS')")});
  // Joins three things into one list: the columns in table order, the primary key's columns in key
  // order, and the rows. One comparison then covers both the shape and the data.
  const auto forma = [&] {
    return sql_->rows(QStringLiteral("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY ORDINAL_POSITION) FROM information_schema.COLUMNS "
                                     "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'estados_conte'")) +
           sql_->rows(QStringLiteral("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM information_schema.STATISTICS "
                                     "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'estados_conte' AND INDEX_NAME = 'PRIMARY'")) +
           sql_->rows(QStringLiteral("SELECT CONCAT_WS('|', IdEst, IdConte, DATE(Fecha), Usuario, Comentario) FROM estados_conte "
                                     "ORDER BY IdConte, IdEst"));
  };
  // The columns start with IdEst but the key starts with IdConte, so the two orders are checked
  // apart. ANA's entry of 1 March stays and LUIS's of 5 March goes. The closing bar on each row
  // shows Comentario empty and not NULL.
  const QStringList esperada = {"IdEst,IdConte,Fecha,Usuario,Comentario", "IdConte,IdEst", "1|K'1;--|2024-03-01|ANA|",
                                "2|K'1;--|2024-03-02|ANA|", "1|OTRO|2024-03-03|LUIS|"};
  // The second round meets the table already in its new form, where the same ALTER section must
  // succeed and leave everything equal.
  for (int corrida = 1; corrida <= 2; ++corrida) {
    SCOPED_TRACE(corrida);
    ZbtUpdateBD u(ed_, SesionActual());
    EXPECT_TRUE(u.ActualizarVersion354(QStringLiteral("EJECUTABLE"), QStringLiteral("3.5.5"), true, QStringLiteral("Estable")))
        << u.InformeFalla().toStdString();
    EXPECT_TRUE(u.PasosConfirmados().contains("ALTER-ESTADOS_CONTE"));
    EXPECT_EQ(forma(), esperada);
  }
  // State 2 of this container is already stored, so the insert must be refused by the new key.
  EXPECT_FALSE(sql_->attempt("INSERT INTO estados_conte (IdEst, IdConte) VALUES (2, 'K''1;--')")) << "one row per state";
}
