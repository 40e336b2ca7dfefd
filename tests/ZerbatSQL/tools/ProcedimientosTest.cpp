// The special procedures, typed as a user types them into the scripted input
// box, and the superuser's script runner, on a session over a scratch company.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"
#include "ZerbatSQL/tools/ProcedimientosEspeciales.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "tests/support/SesionEmpresa.h"

using zbt::ui::Answer;
using zbt::ui::PromptKind;

namespace {

const QString kNoDefinido = QStringLiteral("El Procedimiento << %1 >> No está definido");

class Procedimientos : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("prc"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SesionActual().NivelUsuario = 5;
    SesionActual().UsuarioActivo = QStringLiteral("root");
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
  // Texts of the message boxes shown, in order.
  QStringList Mensajes() const {
    QStringList t;
    for (const auto& p : zbt::test::scriptedDialogs().prompts())
      if (p.kind == PromptKind::Message || p.kind == PromptKind::Personal) t << p.text;
    return t;
  }
};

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
    dialogos().reset();
    Correr(QString::fromUtf8(c.tecleado), [](auto& d) { d.answer(Answer::Ok); });
    ASSERT_EQ(Mensajes(), QStringList{kNoDefinido.arg(QString::fromUtf8(c.mostrado))}) << c.tecleado;
  }
}

TEST_F(Procedimientos, BelowLevelFiveNothingIsAskedNorShown) {
  SesionActual().NivelUsuario = 4;
  MnuProcedimientos_Click(ed_, SesionActual());
  EXPECT_TRUE(dialogos().prompts().isEmpty());
}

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
  for (int paso = 3501; paso <= 3508; ++paso) {
    dialogos().reset();
    Correr(QStringLiteral("ACT%1").arg(paso), [](auto& d) { d.answer(Answer::Ok, QStringLiteral("Proceso terminado")); });
    EXPECT_FALSE(dialogos().pending()) << paso;
  }
  // A step that fails tells its own failure; the command adds nothing.
  dialogos().reset();
  RegistrarPasoNumerado(3504, [](ZbtUpdateBD&) { return false; });
  Correr(QStringLiteral("act3504"));
  RegistrarPasoNumerado(3504, {});
  EXPECT_TRUE(Mensajes().isEmpty());
}

TEST_F(Procedimientos, TriggerNamesGoToLowerCaseAndTheirLiteralsStay) {
  Preparar({"CREATE TABLE tt (v VARCHAR(40))",
            "CREATE TRIGGER `TRG_Mayus` BEFORE INSERT ON tt FOR EACH ROW SET NEW.v = IF(NEW.v = 'X', 'ES-MAYUS; --', NEW.v)"});
  Correr(QStringLiteral("12_020"));
  EXPECT_TRUE(Mensajes().isEmpty());
  EXPECT_EQ(Filas("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND "
                  "EVENT_OBJECT_TABLE = 'tt'"),
            QStringList{"trg_mayus"});
  Preparar({"INSERT INTO tt (v) VALUES ('X')"});
  EXPECT_EQ(Filas("SELECT v FROM tt"), QStringList{"ES-MAYUS; --"});
}

TEST_F(Procedimientos, ATriggerWhoseNewNameIsTakenIsRestoredAndReported) {
  // Trigger names are case-sensitive: the lower-case name of one is another's.
  Preparar({"CREATE TABLE ta (v INT)", "CREATE TABLE tb (v INT)",
            "CREATE TRIGGER `DOBLE` BEFORE INSERT ON ta FOR EACH ROW SET NEW.v = 7",
            "CREATE TRIGGER `doble` BEFORE INSERT ON tb FOR EACH ROW SET NEW.v = 8"});
  Correr(QStringLiteral("12_020"), [](auto& d) { d.answer(Answer::Ok, QStringLiteral("Se restauró su definición anterior")); });
  ASSERT_EQ(Mensajes().size(), 1);
  EXPECT_TRUE(Mensajes().first().contains(QLatin1String("No se pudo crear el Trigger << doble >>")));
  Preparar({"INSERT INTO ta (v) VALUES (0)", "INSERT INTO tb (v) VALUES (0)"});
  EXPECT_EQ(Filas("SELECT v FROM ta UNION ALL SELECT v FROM tb"), (QStringList{"7", "8"}));
}

// --- the script runner ------------------------------------------------------

class Guion : public Procedimientos {
 protected:
  void SetUp() override {
    Procedimientos::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"CREATE TABLE guion (v VARCHAR(200), anio VARCHAR(4)) ENGINE=InnoDB",
              "INSERT INTO guion (v) VALUES ('antes')"});
  }
  QString Script(const QString& cuerpo, const QString& parametros = {}) {
    return archivo(QStringLiteral("prueba.sql"),
                   QStringLiteral("[CONFIG]\nIdScript = Prueba\nModoExecute = Transaccion\n") +
                       (parametros.isEmpty() ? QString() : QStringLiteral("Parametros = ") + parametros + QStringLiteral("\n")) +
                       QStringLiteral("[FINSECCION]\n[SCRIPT]\n") + cuerpo + QStringLiteral("\n[FINSECCION]\n"));
  }
};

TEST_F(Guion, OnlyRootExactlyMayRunScripts) {
  for (const char* usuario : {"ROOT", "Root", " root"}) {
    dialogos().reset();
    SesionActual().UsuarioActivo = QLatin1String(usuario);
    dialogos().answer(Answer::Ok, QStringLiteral("Usted no está autorizado para ejecutar Scripts."));
    mnuExecuteScript_Click(ed_, SesionActual());
    EXPECT_FALSE(dialogos().pending()) << usuario;
  }
}

TEST_F(Guion, AFileScriptRunsWithTheSessionYearAndTheTypedValues) {
  Programa().AnioSesion = QStringLiteral("2011 ");
  const QString ruta = Script(QStringLiteral("UPDATE guion SET anio = '[ANOFISCAL]', v = {V};\n"
                                             "INSERT INTO guion (v) VALUES ('dos\nlineas');"),
                              QStringLiteral("ANOFISCAL, V | {"));
  dialogos().choose(1, QStringLiteral("Elija el Origen del Script")).openPath(ruta);
  // The one parameter asked; the file's line ends stay in its literal.
  dialogos().type(QStringLiteral("it's {X} [X]; -- fin"), QStringLiteral("V"));
  dialogos().answer(Answer::Yes, QStringLiteral("¿Acepta estos valores?"));
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  mnuExecuteScript_Click(ed_, SesionActual());
  EXPECT_EQ(Filas("SELECT CONCAT(v, '|', IFNULL(anio, '')) FROM guion ORDER BY v"),
            (QStringList{"dos\r\nlineas|", "it's {X} [X]; -- fin|11"}));
}

TEST_F(Guion, AScriptFailingInItsLastStatementLeavesTheDataAsBefore) {
  const QString ruta = Script(QStringLiteral("UPDATE guion SET v = 'despues';\nINSERT INTO guion (v) VALUES ('x');\n"
                                             "INSERT INTO no_existe (v) VALUES ('y');"));
  dialogos().choose(1).openPath(ruta);
  dialogos().choose(0, QStringLiteral("Para ver la sentencia que provocó el error haga Click en el Logo"));
  mnuExecuteScript_Click(ed_, SesionActual());
  EXPECT_EQ(Filas("SELECT v FROM guion"), QStringList{"antes"});
  const auto& ultimo = dialogos().prompts().last();
  EXPECT_EQ(ultimo.title, QStringLiteral("Error ejecutando Scripts"));
  EXPECT_TRUE(ultimo.sql.contains(QLatin1String("no_existe"))) << ultimo.sql.toStdString();
}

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
  void Correr06() {
    Correr(QStringLiteral("06_001"), [](auto& d) {
      d.answer(Answer::Yes, QStringLiteral("Esta seguro que desea ejecutar el Script << 06ActualizacionContabilidad >>"));
      d.answer(Answer::Ok, QStringLiteral("Proceso terminado"));
    });
    ASSERT_FALSE(dialogos().pending()) << Mensajes().join("\n").toStdString();
  }
};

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
  for (int vez = 0; vez < 2; ++vez) {
    Correr06();
    EXPECT_EQ(Filas("SELECT CONCAT(Codigo, ':', Resumen, ':', SubCta) FROM puc ORDER BY Codigo"),
              (QStringList{"910505:-1:910505", "91050501:-1:910505", "9105050101:0:910505", "910510:0:910510"}))
        << vez;
    EXPECT_EQ(Filas("SELECT Codigo FROM `06cuentas` WHERE Codigo LIKE '91%'"), QStringList{"9105050101"}) << vez;
    EXPECT_EQ(Filas("SELECT CONCAT(Codigo, ':', Porcentaje, ':', BaseMin) FROM `06pca` WHERE Codigo = '910510'"),
              QStringList{"910510:0.0000:0.0000"});
    EXPECT_EQ(Filas("SELECT Codigo FROM `06plancuentas` WHERE Codigo LIKE '9%' ORDER BY Codigo"),
              (QStringList{"9", "91", "9105", "910505", "91050501", "9105050101", "910510"}));
    dialogos().reset();
  }
  Preparar({"INSERT INTO puc (Codigo, Descripcion) VALUES ('91100501', 'nueva')"});
  EXPECT_EQ(Filas("SELECT SubCta FROM puc WHERE Codigo = '91100501'"), QStringList{"911005"});
}

TEST_F(EstructuraContable, AnsweringNoRunsNothing) {
  Preparar({"ALTER TABLE puc DROP COLUMN BaseMin"});
  Correr(QStringLiteral("06_001"), [](auto& d) { d.answer(Answer::No, QStringLiteral("Esta seguro que desea ejecutar el Script")); });
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                  "TABLE_NAME = 'puc' AND COLUMN_NAME = 'BaseMin'"),
            QStringLiteral("0"));
}

// --- company data ----------------------------------------------------------

TEST_F(Procedimientos, ContainerSalesPostBalancedEntriesOrNothing) {
  Preparar({"INSERT IGNORE INTO clases (IdClase, Clase) VALUES ('1', 'Activo'), ('2', 'Pasivo'), ('4', 'Ingresos')",
            "INSERT IGNORE INTO grupos (IdGrupo, Grupo) VALUES ('11', 'Disponible'), ('24', 'Impuestos'), ('41', 'Operac')",
            "INSERT IGNORE INTO mayores (IdCuenta, Mayor) VALUES ('1105', 'Caja'), ('2408', 'IVA'), ('4135', 'Comercio')",
            "INSERT IGNORE INTO subcuentas (IdSubcuenta, Subcuenta, Moneda) VALUES ('110505', 'Caja', 1), "
            "('240805', 'IVA', 1), ('413548', 'Ventas', 1)",
            "DELETE FROM puc WHERE Codigo IN ('11050501', '24080501', '413548')",
            "INSERT INTO puc (Codigo, Descripcion, Visible, NaturalezaCta, Resumen, Porcentaje) VALUES "
            "('11050501', 'Caja', -1, 'DEBITO', 0, 0), ('24080501', 'IVA', -1, 'CREDITO', 0, 0.19), "
            "('413548', 'Venta', -1, 'CREDITO', 0, 0)",
            "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes) VALUES ('T1', 'CG', '1', '2601')",
            "CREATE TABLE IF NOT EXISTS itemsfact (x INT)",
            "DROP TABLE IF EXISTS items_fact_excel", "CREATE TABLE items_fact_excel (CodTransaccion VARCHAR(20), Conte VARCHAR(40), Tercero VARCHAR(20), Valor DECIMAL(19,4))",
            "INSERT INTO items_fact_excel VALUES ('T1', 'C-1 {X}', '900', 1190), ('T1', 'C-2', '900', 0), "
            "('T1', 'C''3;--', '900', 1000.01), ('T1', 'C-4', '900', -5)",
            "DELETE FROM diario"});
  const QString cuadre = QStringLiteral("SELECT CONCAT(SUM(Debito), '/', SUM(Credito)) FROM diario");
  // A refused tax line on the third row takes back the two rows before it.
  Preparar({"CREATE TRIGGER rechazo BEFORE INSERT ON diario FOR EACH ROW "
            "IF NEW.Concepto LIKE 'Iva generado contenedor C''3%' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'; END IF"});
  Correr(QStringLiteral("TMP_001!"));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM diario"), QStringLiteral("0"));
  Preparar({"DROP TRIGGER rechazo"});
  Correr(QStringLiteral("TMP_001!"));
  EXPECT_TRUE(Mensajes().isEmpty());
  EXPECT_EQ(Filas("SELECT CONCAT(Cuenta, ' ', Concepto, ' ', Debito, ' ', Credito) FROM diario ORDER BY Orden"),
            (QStringList{"11050501 Recaudo contenedor C-1 {X} 1190.0000 0.0000",
                         "24080501 Iva generado contenedor C-1 {X} 0.0000 190.0000",
                         "413548 Venta de Mcia contenedor C-1 {X} 0.0000 1000.0000",
                         "11050501 Recaudo contenedor C'3;-- 1000.0100 0.0000",
                         "24080501 Iva generado contenedor C'3;-- 0.0000 159.6700",
                         "413548 Venta de Mcia contenedor C'3;-- 0.0000 840.3400"}));
  EXPECT_EQ(Valor(cuadre), QStringLiteral("2190.0100/2190.0100"));
}

TEST_F(Procedimientos, LoadedProductsAreNumberedWithinTheirOwnCategory) {
  Preparar({"DELETE FROM categorias",
            "INSERT INTO categorias (IdCategoria, Descripcion) VALUES ('1', 'D''Bebidas'), ('123', 'Comida'), ('7', 'Vacia')",
            "DROP TABLE IF EXISTS productosexcel", "CREATE TABLE productosexcel (Codigo INT AUTO_INCREMENT PRIMARY KEY, Prefijo VARCHAR(60), "
            "Descripcion VARCHAR(60), Referencia VARCHAR(60), IdProd VARCHAR(15))",
            "INSERT INTO productosexcel (Prefijo, Descripcion, Referencia, IdProd) VALUES "
            "('D''Bebidas', 'Cola', 'R1', NULL), ('D''Bebidas', 'Cola', 'R1', ''), ('D''Bebidas', 'D''Or', 'R;--', NULL), "
            "('Comida', 'Cola', 'R1', 'ZZ'), ('Comida', 'Cola', 'R1', NULL)"});
  Correr(QStringLiteral("01_005"), [](auto& d) { d.answer(Answer::Ok, QStringLiteral("No hay articulos de la Categiria << Vacia >>")); });
  EXPECT_EQ(Filas("SELECT CONCAT(Prefijo, '|', Descripcion, '|', IdProd) FROM productosexcel ORDER BY Codigo"),
            (QStringList{"D'Bebidas|Cola|010001", "D'Bebidas|Cola|010001", "D'Bebidas|D'Or|010002", "Comida|Cola|ZZ",
                         "Comida|Cola|230001"}));
}

TEST_F(Procedimientos, PhotosOfChangedCodesAreCopiedUnderTheNewCodeAskingBeforeOverwriting) {
  QDir(carpeta_.path()).mkpath(QStringLiteral("fotos"));
  Programa().CarpetaFotos = carpeta_.filePath(QStringLiteral("fotos"));
  for (const char* f : {"ab1.jpg", "AB1-2.JPG", "ab1_ab1.jpg", "ab1.txt", "cd9.jpg"}) {
    QFile a(carpeta_.filePath(QStringLiteral("fotos/") + QLatin1String(f)));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write(f);
  }
  Preparar({"ALTER TABLE productos ADD COLUMN CodigoOLD VARCHAR(15) NULL",
            "INSERT INTO productos (IdProd, NomProd, CodigoOLD) VALUES ('X''9', 'uno', 'ab1'), ('CD9', 'igual', 'CD9'), "
            "('N1', 'nulo', NULL)"});
  Correr(QStringLiteral("ACTFOTOS"));
  const QDir destino(CarpetaFotosNuevas());
  EXPECT_EQ(destino.path(), QDir(carpeta_.path()).filePath(QStringLiteral("FOTOSTMP")));
  EXPECT_EQ(destino.entryList(QDir::Files, QDir::Name), (QStringList{"X'9-2.JPG", "X'9.jpg", "X'9_X'9.jpg"}));
  // A second run asks for each copy; the answer decides.
  QFile viejo(destino.filePath(QStringLiteral("X'9.jpg")));
  ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
  viejo.write("cambiada");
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
  EXPECT_EQ(contenidos, (QStringList{"X'9-2.JPG=AB1-2.JPG", "X'9.jpg=cambiada", "X'9_X'9.jpg=ab1_ab1.jpg"}));
}

}  // namespace
