// The grid's rows imported from a sheet of an .xlsx or an .xls made by
// another program, in one transaction that lands whole or not at all (a
// failing row, a missing key column after the current rows were deleted, the
// connection killed in the middle), and exported to a workbook that another
// program reads back.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "../../platform/workbook/PythonFixture.h"
#include "Pulsar.h"
#include "RejillaAnfitrion.h"
#include "ZerbatSQL/controls/BusquedaPorLlave.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "platform/ui/StatusBar.h"

using zbt::ui::Answer;

namespace {

const char* const kPreguntaItems = "Este documento ya tiene Items.";
// The sheets' long text stays in ASCII: the .xlsx reader does not decode the
// character references openpyxl writes in inline strings.
const QString kNota = QStringLiteral("linea 1\nlinea 2; -- {X} [X] 'y'");

class RejillaLibros : public zbt::test::RejillaAnfitrion {
 protected:
  // The grid belongs to the session, as a window's grid does: the import's
  // and the export's permissions are asked for its user.
  void SetUp() override {
    RejillaAnfitrion::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    DeLaSesion();
  }
  void DeLaSesion() { rej_->RecibirContexto({SesionCompartida(), &ed_, nullptr}); }
  void TearDown() override {
    zbt::ui::setStatusSink({});
    RejillaAnfitrion::TearDown();
  }
  // A workbook written by openpyxl (.xlsx) or xlwt (.xls): one sheet of the
  // given name, a header row and data rows; None is an empty cell, a
  // datetime a date cell.
  QString Libro(const QString& nombre, const QString& hoja, const QString& filas) {
    const QString ruta = carpeta_.filePath(nombre);
    const bool xls = nombre.endsWith(QLatin1String(".xls"));
    const QString script = QStringLiteral(R"(
import sys, datetime
filas = %1
if sys.argv[2] == "xls":
    import xlwt
    wb = xlwt.Workbook(); ws = wb.add_sheet(sys.argv[3])
    fecha = xlwt.easyxf(num_format_str="dd/mm/yyyy")
    for r, fila in enumerate(filas):
        for c, v in enumerate(fila):
            if v is None: continue
            if isinstance(v, datetime.datetime): ws.write(r, c, v, fecha)
            else: ws.write(r, c, v)
    wb.save(sys.argv[1])
else:
    import openpyxl
    wb = openpyxl.Workbook(); ws = wb.active; ws.title = sys.argv[3]
    for fila in filas: ws.append(list(fila))
    wb.save(sys.argv[1])
)")
                               .arg(filas);
    zbt::test::runPython(script, {ruta, xls ? QStringLiteral("xls") : QStringLiteral("xlsx"), hoja});
    return ruta;
  }
  QString Todo() {
    return sql_
        ->scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', Codigo, IFNULL(Nombre,'<null>'), IFNULL(Cantidad,'<null>'), "
                 "IFNULL(Fecha,'<null>'), IFNULL(Nota,'<null>')) ORDER BY Codigo SEPARATOR ' / ') FROM rej_art")
        .value_or("<none>");
  }
  const QString antes_ = QStringLiteral("A|uno|1.00|2024-03-15|<null> / B'1|dos|2.00|<null>|<null>");
};

const QString kFilas = QStringLiteral(
    "[('Codigo', 'Nombre', 'Cantidad', 'Fecha', 'Nota', 'Ignorada'),"
    " ('A', \"O'Brien; -- {X}\", 12.5, datetime.datetime(2025, 1, 31), None, 'x'),"
    " (\"N'1\", 'nuevo', 7, None, \"linea 1\\nlinea 2; -- {X} [X] 'y'\", 'y')]");

TEST_F(RejillaLibros, ASheetImportsAsOneTransactionFromEitherKindOfWorkbook) {
  for (const char* archivo : {"articulos.xlsx", "articulos.xls"}) {
    SCOPED_TRACE(archivo);
    Preparar({"DELETE FROM rej_art WHERE Codigo = 'N''1'",
              "UPDATE rej_art SET Nombre = 'uno', Cantidad = 1, Fecha = '2024-03-15' WHERE Codigo = 'A'"});
    const QString ruta = Libro(QString::fromLatin1(archivo), QStringLiteral("REJ_ART"), kFilas);
    Abrir(false);
    int importados = 0;
    QObject::connect(rej_, &RejillaEsp::DespuesDeImportar, [&] { ++importados; });
    dialogos().choose(1, QString::fromLatin1(kPreguntaItems)).openPath(ruta).answer(Answer::Ok, "Proceso terminado...");
    rej_->BtImp_Click();
    EXPECT_EQ(importados, 1);
    EXPECT_EQ(Todo(), "A|O'Brien; -- {X}|12.50|2025-01-31| / B'1|dos|2.00|<null>|<null> / N'1|nuevo|7.00|<null>|" + kNota)
        << "apostrophes as typed, an empty date as NULL: " << Todo().toStdString();
    EXPECT_EQ(dialogos().prompts().at(dialogos().prompts().size() - 3).title, "Importar datos XLS");
    delete rej_;
    rej_ = new RejillaEsp(&host_);
    rej_->setEntornoDatos(ed_);
    DeLaSesion();
  }
}

// A grid of another workstation's window asks for its own user: the session
// in force would export at once, the grid's user needs a supervisor.
TEST_F(RejillaLibros, ThePermissionIsAskedForTheGridsOwnUser) {
  ASSERT_EQ(AutorizarProcedimientoRejilla(SesionActual(), "12_800"), -1);
  auto otra = std::make_shared<Sesion>(&ed_);
  otra->UsuarioActivo = QStringLiteral("aux");
  otra->NivelUsuario = 3;
  Abrir(false);
  rej_->RecibirContexto({otra, &ed_, nullptr});
  dialogos().type("", "Usuario:");
  rej_->BtExp_Click();
  ASSERT_EQ(dialogos().prompts().size(), 1);
  EXPECT_EQ(dialogos().prompts().first().defaultValue, "aux");
}

TEST_F(RejillaLibros, AFailingRowRollsBackTheWholeImportAndTheDelete) {
  Preparar({"ALTER TABLE rej_art ADD CONSTRAINT cantidad_max CHECK (Cantidad < 1000)"});
  const QString ruta = Libro("falla.xlsx", "rej_art",
                             "[('Codigo', 'Cantidad'), ('X1', 5), ('X2', 5000), ('X3', 6)]");
  Abrir(false);
  int importados = 0;
  QObject::connect(rej_, &RejillaEsp::DespuesDeImportar, [&] { ++importados; });
  dialogos()
      .choose(0, QString::fromLatin1(kPreguntaItems))
      .answer(Answer::Yes, "TODOS los registros de la Tabla [rej_art]")
      .openPath(ruta)
      .answer(Answer::No, "Ocurrio un error insertando la fila [3]");
  rej_->BtImp_Click();
  EXPECT_EQ(importados, 0);
  EXPECT_EQ(Todo(), antes_);

  // Going on past the failed row keeps the others and commits them.
  dialogos()
      .choose(1, QString::fromLatin1(kPreguntaItems))
      .openPath(ruta)
      .answer(Answer::Yes, "¿Desea continuar con el resto del archivo?")
      .answer(Answer::Ok, "Proceso terminado...");
  rej_->BtImp_Click();
  EXPECT_EQ(importados, 1);
  EXPECT_EQ(Todo(), antes_ + " / X1|<null>|5.00|<null>|<null> / X3|<null>|6.00|<null>|<null>");
}

// Cells that do not fit their column, pressed in through the grid's own
// import button: a code longer than the column, 1.5 in a whole-number
// column, "abc" in a number, three decimals in a column of two and a name
// the form requires left empty are each told by row, column and limit;
// "Omitir" leaves that row out and the rows after it are written (an update of A). Nothing is cut or rounded, the end
// counts the rows, those left out without a box among them (a row without a
// key, a key two records hold), and the grid shows what is stored.
TEST_F(RejillaLibros, UnaCeldaQueNoCabeSeDiceYOmitirSigueConLasDemas) {
  Preparar({"ALTER TABLE rej_art ADD Minimo INT", "ALTER TABLE rej_art DROP PRIMARY KEY",
            "INSERT INTO rej_art (Codigo, Nombre) VALUES ('D', 'doble 1'), ('D', 'doble 2')"});
  defs_.push_back({9, "Minimo", "NUMERO", "Minimo"});
  consulta_ = QStringLiteral(
      "SELECT Codigo, Nombre, Cantidad, Activo, Fecha, Vendedor, '' AS NomVend, Nota, '' AS Auto, Minimo FROM rej_art ORDER BY Codigo");
  const QString ruta = Libro("limites.xlsx", "rej_art",
                             "[('Codigo', 'Nombre', 'Cantidad', 'Minimo'),"
                             " ('ABCDEFGHIJKLMNOPQRSTUVWX', 'largo', 1, 1),"
                             " ('M1', 'medio', 1, 1.5),"
                             " ('M2', 'letras', 'abc', 1),"
                             " ('M3', 'centesimas', 1.555, 2),"
                             " ('M4', None, 1, 2),"
                             " (None, 'sin clave', 1, 1),"
                             " ('D', 'doble nuevo', 1, 1),"
                             " ('A', 'uno nuevo', 9, 3)]");
  Abrir(false);
  // The form asks for a name: a row without one is what the form would refuse.
  zbt::app::cCampoPtr nombre;
  ASSERT_TRUE(rej_->SecCfg->Campos().ExisteCmp(QStringLiteral("Nombre"), nombre));
  nombre->LargoMin = 1;
  dialogos()
      .choose(1, QString::fromLatin1(kPreguntaItems))
      .openPath(ruta)
      .answer(Answer::Ignore, "el campo Codigo admite como máximo 20 caracteres (fila 2, columna A: Codigo)")
      .answer(Answer::Ignore, "<< 1.5 >> no cabe: el campo Minimo admite solo números enteros (fila 3, columna D: Minimo)")
      .answer(Answer::Ignore, "<< abc >> no es un número (fila 4, columna C: Cantidad)")
      .answer(Answer::Ignore, "el campo Cantidad admite como máximo 2 decimales (fila 5, columna C: Cantidad)")
      .answer(Answer::Ignore, "El campo Nombre requiere un mínimo de 1 caracteres (fila 6, columna B: Nombre)")
      .answer(Answer::Ok, "Proceso terminado...\r\nFilas escritas: 1\r\nFilas omitidas: 7");
  ASSERT_TRUE(zbt::test::Pulsar(rej_->BtImp()));
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Cuenta(), "4") << "no row cut or rounded into the table";
  EXPECT_EQ(sql_->scalar("SELECT GROUP_CONCAT(Nombre ORDER BY Nombre) FROM rej_art WHERE Codigo = 'D'").value_or("?"), "doble 1,doble 2");
  EXPECT_EQ(sql_->scalar("SELECT CONCAT_WS('|', Nombre, Cantidad, Minimo) FROM rej_art WHERE Codigo = 'A'").value_or("?"), "uno nuevo|9.00|3");
  EXPECT_EQ(Celda(1, 2), "uno nuevo") << "the grid shows what is stored";
}

// A cell holding a character its column cannot hold (a Greek letter for a
// latin1 column, an emoji for a utf8mb3 one) is refused by row and column,
// naming the character, as a cell too long is; "Omitir" goes on, and what
// the columns hold (the euro sign, typographic quotes, accented letters in
// latin1; any character up to U+FFFF in utf8mb3) is written as it came.
TEST_F(RejillaLibros, UnCaracterQueLaColumnaNoGuardaSeDiceConSuFilaYSuColumna) {
  Preparar({"ALTER TABLE rej_art MODIFY Nombre VARCHAR(200) CHARACTER SET latin1, MODIFY Nota TEXT CHARACTER SET utf8mb3"});
  for (const char* archivo : {"caracteres.xlsx", "caracteres.xls"}) {
    SCOPED_TRACE(archivo);
    Preparar({"DELETE FROM rej_art WHERE Codigo LIKE 'G%'"});
    const QString ruta = Libro(QString::fromLatin1(archivo), QStringLiteral("rej_art"),
                               "[('Codigo', 'Nombre', 'Nota'),"
                               " ('G1', '\\u03a9mega', None),"
                               " ('G2', 'bien', 'nota \\U0001f600 {X}'),"
                               " ('G3', '\\u20ac \\u201c\\u00f1\\u201d \\u00dc {X}; --', 'nota \\u263a \\u03a9 [X]')]");
    Abrir(false);
    dialogos()
        .choose(1, QString::fromLatin1(kPreguntaItems))
        .openPath(ruta)
        .answer(Answer::Ignore, QString::fromUtf8("<< Ωmega >> no cabe: el campo Nombre no admite el carácter << Ω >> (U+03A9) "
                                                  "(fila 2, columna B: Nombre)"))
        .answer(Answer::Ignore, QString::fromUtf8("<< nota 😀 {X} >> no cabe: el campo Nota no admite el carácter << 😀 >> "
                                                  "(U+1F600) (fila 3, columna C: Nota)"))
        .answer(Answer::Ok, "Proceso terminado...\r\nFilas escritas: 1\r\nFilas omitidas: 2");
    ASSERT_TRUE(zbt::test::Pulsar(rej_->BtImp()));
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(sql_->scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', Codigo, Nombre, Nota)) FROM rej_art WHERE Codigo LIKE 'G%'")
                  .value_or("<none>")
                  .toStdString(),
              "G3|€ “ñ” Ü {X}; --|nota ☺ Ω [X]");
    delete rej_;
    rej_ = new RejillaEsp(&host_);
    rej_->setEntornoDatos(ed_);
    rej_->show();
    DeLaSesion();
  }
}

// Keys the server takes as one meet under one form, in plain ASCII and out
// of it: letter case, blanks around, accents, the value of a number.
TEST(ClavesComparables, KeysTheServerTakesAsOneMeet) {
  const struct {
    const char* a;
    const char* b;
    bool iguales;
  } casos[] = {
      {"z1 ", "Z1", true},       {"abc", "ABC", true},      {"Año", "ANO", true},     {"Canción", "cancion", true},
      {"1.0", "1", true},        {"007", "7", true},        {"K1", "K10", false},     {"O'Neil; --", "o'neil; --", true},
      {"Ñandú", "nandu", true},  {"{X}", "[X]", false},     {"", " ", true},          {"a b", "ab", false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ClaveComparable(QString::fromUtf8(c.a)) == ClaveComparable(QString::fromUtf8(c.b)), c.iguales) << c.a << " / " << c.b;
}

// A bad row of a run whose rows the server still writes while the next run
// is read is named before any row below looks up its keys. The sheet holds
// three runs: the second holds none of the first's keys, the third two of
// them: the one the server refused is written there, the one written is
// refused by row and column.
TEST_F(RejillaLibros, ABadRowIsNamedBeforeTheRowsBelowLookUpWhatItsRunWrote) {
  Preparar({"ALTER TABLE rej_art ADD CONSTRAINT cantidad_max CHECK (Cantidad < 1000)"});
  QString filas = QStringLiteral("[('Codigo', 'Cantidad'), ('X1', 5), ('X2', 5000), ('X3', 6)");
  for (int i = 1; i <= 1100; ++i) filas += QStringLiteral(", ('R%1', 1)").arg(i);
  const QString ruta = Libro("adelantada.xlsx", "rej_art", filas + ", ('x1', 7), ('X2', 8)]");
  Abrir(false);
  dialogos()
      .choose(1, QString::fromLatin1(kPreguntaItems))
      .openPath(ruta)
      .answer(Answer::Yes, "Ocurrio un error insertando la fila [3]")
      .answer(Answer::Ignore, "la clave << x1 >> ya vino en la fila 2 (fila 1105, columna A: Codigo)")
      .answer(Answer::Ok, "Proceso terminado...\r\nFilas escritas: 1103\r\nFilas omitidas: 2");
  rej_->BtImp_Click();
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM rej_art").value_or("?"), "1105");
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', Codigo, Cantidad) FROM rej_art WHERE Codigo LIKE 'X%' ORDER BY Codigo")
                .join(u' ')
                .toStdString(),
            "X1|5.00 X2|8.00 X3|6.00");
}

// A key this import already wrote, met again further down (in another
// letter case or with blanks, as the server compares keys, also in a sheet
// longer than the rows the import looks up and writes together), would
// overwrite that row unseen: it is refused by its row and column naming the
// row it came in first, "Omitir" goes on with the rest, and the counts say
// exactly what was written. A key the table held before is edited as ever.
TEST_F(RejillaLibros, UnaClaveQueYaVinoEnElLibroSeRechazaPorFilaYColumna) {
  QString filas = QStringLiteral("[('Codigo', 'Nombre', 'Cantidad'), ('Z1', 'primero', 1), ('T10DUP', \"O'Neil; -- {X}\", 2), "
                                 "('T10DUP', 'segundo [X]', 3), ('A', 'editada', 4)");
  for (int i = 1; i <= 600; ++i) filas += QStringLiteral(", ('R%1', 'r', %1)").arg(i);
  filas += QStringLiteral(", ('z1 ', 'otra vez', 5), ('R600', 'ultimo', 6)]");
  const QString ruta = Libro("repetidas.xlsx", "rej_art", filas);
  Abrir(false);
  dialogos()
      .choose(1, QString::fromLatin1(kPreguntaItems))
      .openPath(ruta)
      .answer(Answer::Ignore, "la clave << T10DUP >> ya vino en la fila 3 (fila 4, columna A: Codigo)")
      .answer(Answer::Ignore, "la clave << z1 >> ya vino en la fila 2 (fila 606, columna A: Codigo)")
      .answer(Answer::Ignore, "la clave << R600 >> ya vino en la fila 605 (fila 607, columna A: Codigo)")
      .answer(Answer::Ok, "Proceso terminado...\r\nFilas escritas: 603\r\nFilas omitidas: 3");
  rej_->BtImp_Click();
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM rej_art").value_or("?"), "604");
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', Codigo, Nombre, Cantidad) FROM rej_art WHERE Codigo IN ('A', 'Z1', 'T10DUP', 'R600') "
                       "ORDER BY Codigo")
                .join(u' ')
                .toStdString(),
            "A|editada|4.00 R600|r|600.00 T10DUP|O'Neil; -- {X}|2.00 Z1|primero|1.00");
}

TEST_F(RejillaLibros, AMissingKeyColumnChangesNothingAfterTheDelete) {
  const QString ruta = Libro("sinclave.xlsx", "Rej_Art", "[('Nombre', 'Cantidad'), ('x', 1)]");
  Abrir(false);
  dialogos()
      .choose(0, QString::fromLatin1(kPreguntaItems))
      .answer(Answer::Yes, "ELIMINAR")
      .openPath(ruta)
      .answer(Answer::Ok, "La clave principal de formulario no está en el Hoja de Excel");
  rej_->BtImp_Click();
  EXPECT_EQ(Todo(), antes_);
  // Cancelling the file dialog after choosing to delete leaves the rows too.
  dialogos().choose(0, QString::fromLatin1(kPreguntaItems)).answer(Answer::Yes, "ELIMINAR").cancelFile();
  rej_->BtImp_Click();
  EXPECT_EQ(Todo(), antes_);
  // "Comparar" is not offered yet.
  dialogos().choose(2, QString::fromLatin1(kPreguntaItems)).answer(Answer::Ok, "Esta opción está en desarrollo");
  rej_->BtImp_Click();
}

TEST_F(RejillaLibros, AConnectionKilledMidImportLeavesNothingWritten) {
  QString filas = QStringLiteral("[('Codigo', 'Nombre')");
  for (int i = 1; i <= 20; ++i) filas += QStringLiteral(", ('K%1', 'k')").arg(i);
  const QString ruta = Libro("corte.xlsx", "rej_art", filas + "]");
  Abrir(false);
  const QString conexion = ed_.ConectionID();
  zbt::ui::setStatusSink([&](const QString& texto, int) {
    if (texto == QLatin1String("insertando item 8")) {
      ASSERT_TRUE(sql_->exec("KILL " + conexion));
    }
  });
  dialogos()
      .choose(0, QString::fromLatin1(kPreguntaItems))
      .answer(Answer::Yes, "ELIMINAR")
      .openPath(ruta)
      .answer(Answer::Ok);
  rej_->BtImp_Click();
  zbt::ui::setStatusSink({});
  EXPECT_EQ(dialogos().prompts().last().title, "Importar datos XLS");
  EXPECT_EQ(Todo(), antes_);
}

TEST_F(RejillaLibros, TheExportWritesEveryRowAlsoThoseTheFilterHides) {
  Preparar({"UPDATE rej_art SET Nota = '" + QString(kNota).replace("'", "''") + "' WHERE Codigo = 'B''1'"});
  Abrir(false);
  rej_->RsDatos()->setFilter(QStringLiteral("Codigo = 'A'"));
  rej_->CargarRejilla(false);
  ASSERT_EQ(rej_->Celdas().Rows(), 2);
  const QString ruta = carpeta_.filePath(QStringLiteral("exportado.xlsx"));
  dialogos().savePath(ruta).openWith(true);
  rej_->BtExp_Click();
  const QJsonObject hojas = zbt::test::dumpWithOpenpyxl(ruta);
  const QJsonObject celdas = hojas[hojas[QStringLiteral("_order")].toArray().first().toString()].toObject()["cells"].toObject();
  const auto valor = [&](const char* ref) { return celdas[QString::fromLatin1(ref)].toArray().at(1).toVariant().toString(); };
  EXPECT_EQ(valor("A1"), "Codigo");
  EXPECT_EQ(valor("H1"), "Nota");
  EXPECT_EQ(valor("A2"), "A");
  EXPECT_EQ(valor("A3"), "B'1");
  EXPECT_EQ(valor("B3"), "dos");
  EXPECT_EQ(valor("H3"), kNota);
  EXPECT_FALSE(celdas.contains("A4"));
  EXPECT_EQ(dialogos().openedWithProgram(), QStringList{ruta});
}

}  // namespace
