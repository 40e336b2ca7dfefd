// The SQL editor through its real window, offscreen: the statement list, runs
// of one statement and of the whole list, the query grid, the export read
// back with openpyxl, and script files run all or nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "Esperar.h"
#include "SesionPrueba.h"
#include "ZerbatSQL/scripts/RegistroScripts.h"
#include "ZerbatSQL/scripts/frmClienteSQL.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"

namespace {

using zbt::ui::Answer;

// Opens the editor on a table t prepared for the test. The application folder is global state, so
// it points at carpeta_ while the test runs and is put back in TearDown.
class EditorSQL : public zbt::test::SesionConBase {
 protected:
  void SetUp() override {
    SesionConBase::SetUp();
    // A skip or fatal failure inside the base SetUp returns from that function alone, so this one
    // has to stop by itself before it uses the session.
    if (IsSkipped() || HasFatalFailure()) return;
    rutaAnterior_ = zbt::basic::sistemaArchivos().RutaApp();
    zbt::basic::sistemaArchivos().setRutaApp(carpeta_.path());
    RegistrarVentanasScripts();
    Preparar({"CREATE TABLE t (id int PRIMARY KEY, nombre varchar(60), activo tinyint(1), monto decimal(12,2), "
              "fecha date)"});
    ventana_ = qobject_cast<frmClienteSQL*>(CrearVentana("frmClienteSQL", {SesionCompartida(), &ed_, nullptr}));
    ASSERT_TRUE(ventana_);
    ventana_->show();
  }
  void TearDown() override {
    // The window was given ed_, so it goes before the base class tears the session down. If a test
    // already closed it, the QPointer is null and the delete does nothing.
    delete ventana_.data();
    zbt::basic::sistemaArchivos().setRutaApp(rutaAnterior_);
    SesionConBase::TearDown();
  }
  void escribir(const QString& texto) { ventana_->txtSentencia()->setPlainText(texto); }
  void guardar() { QTest::mouseClick(ventana_->CmdLst(0), Qt::LeftButton); }
  void clic(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  QString celda(int fila, int columna) {
    auto* m = ventana_->Rejilla()->model();
    return m->data(m->index(fila, columna)).toString();
  }

  QPointer<frmClienteSQL> ventana_;
  QString rutaAnterior_;
};

TEST_F(EditorSQL, RootStoresAListAndRunsItInOrder) {
  auto& lista = *ventana_->LstScript();
  EXPECT_EQ(ventana_->windowTitle(), "Edito SQL");
  guardar();  // nothing typed
  // Rows() also counts row 0, above the statements, so 2 means one statement row, still blank.
  // Three stored statements make it 4.
  EXPECT_EQ(lista.Rows(), 2);
  escribir("   ");
  guardar();
  EXPECT_EQ(lista.TextMatrix(1, 1), "");

  // Three records over four lines of text, with a doubled quote, a semicolon, a comment mark,
  // brackets and a line break inside literals. All of these have to reach the database as data.
  const QString insertar = "INSERT INTO t (id, nombre, activo) VALUES (1, 'O''Brien; -- {X} [X]', 1),\n"
                           "(2, 'Ana\nMaría', 0),\n(3, NULL, NULL)";
  escribir(insertar);
  guardar();
  EXPECT_EQ(lista.TextMatrix(1, 0), "") << "the first row keeps its number cell empty";
  // Line breaks are stored as \r\n, which is why the name read back from the table further down is
  // "Ana\r\nMaría".
  EXPECT_EQ(lista.TextMatrix(1, 1), QString(insertar).replace("\n", "\r\n"));
  guardar();  // unchanged since the last store
  EXPECT_EQ(lista.Rows(), 2);
  escribir("SELECT id, nombre, activo FROM t ORDER BY id");
  guardar();
  escribir("UPDATE t SET monto = 10.5 WHERE id > 1");
  guardar();
  ASSERT_EQ(lista.Rows(), 4);
  EXPECT_EQ(lista.TextMatrix(2, 0), "2");
  EXPECT_EQ(lista.TextMatrix(3, 0), "3");
  const int alto = lista.RowHeight(2);
  EXPECT_EQ(lista.RowHeight(1), 4 * alto) << "a statement of four lines is four cells tall";

  // Entering another row copies its statement into the box and marks it changed.
  lista.setCurrentCell(1, 1);
  // setCurrentCell counts from the first statement while TextMatrix counts from the row above it,
  // so current row 1 is TextMatrix row 2, the SELECT.
  EXPECT_EQ(ventana_->txtSentencia()->toPlainText(), "SELECT id, nombre, activo FROM t ORDER BY id");
  EXPECT_TRUE(ventana_->SentenciaModificada());
  lista.setCurrentCell(0, 1);

  // Answers are queued before the click because the dialogs appear while the click is being
  // handled. Answering No must leave the table empty.
  dialogos().answer(Answer::No, "Se ejecutaran 3 Sentencias");
  clic(ventana_->cmdEjecutar(0));
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM t").value_or(""), "0");

  dialogos().answer(Answer::Yes, "Esta seguro de Ejecutar todo es Script\r\nSe ejecutaran 3 Sentencias");
  // The INSERT adds 3 records, the SELECT reports no count, and the UPDATE with id > 1 touches
  // records 2 and 3.
  dialogos().answer(Answer::Ok, "Sentencia No. 1: Se afectaron 3 Registros\r\nSentencia No. 2: \r\n"
                                "Sentencia No. 3: Se afectaron 2 Registros");
  clic(ventana_->cmdEjecutar(2));
  // CONCAT_WS leaves out NULLs, so record 1 shows no monto and record 3 no nombre. The value 10.5
  // reads back as 10.50 because the column has two decimals.
  EXPECT_EQ(sql_->scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', id, nombre, monto) ORDER BY id SEPARATOR '/') FROM t")
                .value_or(""),
            "1|O'Brien; -- {X} [X]/2|Ana\r\nMaría|10.50/3|10.50");
  // The query's rows, its flag column as check boxes.
  auto* m = ventana_->Rejilla()->model();
  ASSERT_EQ(m->rowCount(), 3);
  ASSERT_EQ(m->columnCount(), 3);
  EXPECT_EQ(celda(0, 1), "O'Brien; -- {X} [X]");
  EXPECT_EQ(m->data(m->index(0, 2), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(m->data(m->index(1, 2), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  // A NULL flag has no check state at all. Validity is tested because toInt() on an invalid value
  // gives 0, the same as Unchecked.
  EXPECT_FALSE(m->data(m->index(2, 2), Qt::CheckStateRole).isValid());
  EXPECT_EQ(celda(0, 2), "");
  // ZBT_CAPTURAS=<folder> keeps a picture of the window to look at.
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
    ventana_->grab().save(QDir(capturas).filePath("frmClienteSQL.png"));
}

TEST_F(EditorSQL, OneStatementAndItsRefusals) {
  struct Caso {
    const char* sentencia;
    std::function<void(zbt::test::ScriptedDialogs&)> respuestas;
  };
  // The order matters: the first case inserts id 7, the fifth collides with it, and the last
  // deletes it so that the query after the loop finds no rows.
  const Caso casos[] = {
      {"INSERT INTO t (id) VALUES (7)", [](auto& d) { d.answer(Answer::Ok, "Se afectaron 1 Registros"); }},
      {"SELEC * FROM t",
       [](auto& d) {
         d.answer(Answer::Ok, "La Sentencia se ejecuto con errores, Revise las Palabras Reservadas o los Nombres de Campo");
       }},
      {"SELECT nada FROM t",
       [](auto& d) {
         d.answer(Answer::Ok, "La Sentencia se ejecuto con errores, Revise las Palabras Reservadas o los Nombres de Campo");
       }},
      {"SELECT * FROM no_existe", [](auto& d) { d.answer(Answer::Ok, "Nombre de tabla o consulta incorrecto"); }},
      {"INSERT INTO t (id) VALUES (7)", [](auto& d) { d.choose(1, "Entrada duplicada").choose(0, "Entrada duplicada"); }},
      {"DELETE FROM t WHERE id = 7", [](auto& d) { d.answer(Answer::Ok, "Se afectaron 1 Registros"); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sentencia);
    escribir(c.sentencia);
    c.respuestas(dialogos());
    clic(ventana_->cmdEjecutar(1));
    // An answer left in the queue means that an expected dialog did not appear, and it would be
    // taken by the next case.
    EXPECT_FALSE(dialogos().pending());
  }
  // A query without rows keeps its columns.
  escribir("SELECT * FROM t");
  dialogos().answer(Answer::Ok);
  clic(ventana_->cmdEjecutar(1));
  EXPECT_EQ(ventana_->Rejilla()->model()->columnCount(), 5);
  EXPECT_EQ(ventana_->Rejilla()->model()->rowCount(), 0);

  dialogos().answer(Answer::No, "¿Esta seguro que desea salir del EDITOR?");
  clic(ventana_->cmdSalir());
  EXPECT_TRUE(ventana_);
  dialogos().answer(Answer::Yes, "¿Esta seguro que desea salir del EDITOR?");
  clic(ventana_->cmdSalir());
  // Lets the event loop run so that the closed window can be destroyed; the QPointer then turns
  // null.
  QTest::qWait(10);
  EXPECT_FALSE(ventana_) << "closed and gone";
}

TEST_F(EditorSQL, TheExportReadsBackEqualWithOpenpyxl) {
  Preparar({"INSERT INTO t VALUES (1, 'O''Brien \";\" -- {X}', 1, 1234.56, '2024-02-29'), (2, 'Ñandú', 0, -0.01, NULL)"});
  // Nothing has been queried yet, so the grid is empty and the export answers with a message.
  dialogos().answer(Answer::Ok, "No hay datos para exportar");
  clic(ventana_->cmdExportar());
  escribir("SELECT id, nombre, activo, monto, fecha FROM t ORDER BY id");
  dialogos().answer(Answer::Ok);
  clic(ventana_->cmdEjecutar(1));
  const QString ruta = QDir(carpeta_.path()).filePath("DatosExportados.xlsx");
  // The second pass finds the file of the first one in place. The single heading and two records
  // read back below show that it is replaced, not extended.
  for (int vez = 0; vez < 2; ++vez) {
    dialogos().answer(Answer::Ok, "Ok");
    clic(ventana_->cmdExportar());
  }
  QProcess py;
  py.start("/usr/bin/python3", {"-c",
                                "import sys, openpyxl\n"
                                "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                "for r in ws.iter_rows(values_only=True): print('|'.join(repr(v) for v in r))\n",
                                ruta});
  ASSERT_TRUE(py.waitForFinished(zbt::test::kEsperaMs));
  // repr() exposes the cell types: numbers come without quotes, the date as a datetime and NULL as
  // None. The backslash before the apostrophe is Python's own, used because the text holds both
  // kinds of quote.
  EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()),
            "'id'|'nombre'|'activo'|'monto'|'fecha'\n"
            "1|'O\\'Brien \";\" -- {X}'|1|1234.56|datetime.datetime(2024, 2, 29, 0, 0)\n"
            "2|'Ñandú'|0|-0.01|None\n")
      << py.readAllStandardError().toStdString();

  // A file that cannot be written is said.
  QFile::remove(ruta);
  // A folder with the export's own name makes writing fail. The file has to be removed first, or
  // the folder could not be created.
  QDir().mkpath(ruta);
  dialogos().answer(Answer::Ok, "No fue posible exportar los datos a");
  clic(ventana_->cmdExportar());
}

TEST_F(EditorSQL, AScriptFileRunsAllOrNothingAndSaysSo) {
  // The third INSERT repeats id 1 and breaks the primary key after two good ones, so a count of 0
  // afterwards proves that those were not kept. The semicolon in 'a;b' must not split its
  // statement.
  const QString malo = archivo("malo.sql", "INSERT INTO t (id) VALUES (1);\nINSERT INTO t (id, nombre) VALUES (2, 'a;b');\n"
                                           "INSERT INTO t (id) VALUES (1);\nINSERT INTO t (id) VALUES (4);\n");
  // Here a semicolon sits inside a comment and a literal has a line starting with "--". The first
  // must not end a statement and the second must not be dropped as a comment.
  const QString bueno = archivo("bueno.sql", "INSERT INTO t (id) VALUES (1);\n-- nota; con punto y coma\n"
                                             "INSERT INTO t (id, nombre) VALUES (2, 'x\n--y');\n");
  escribir("SELECT 1");
  guardar();
  escribir("SELECT 2");
  guardar();
  // Starts from the second statement so that the return to row 0 after the failed script can be
  // seen.
  ventana_->LstScript()->setCurrentCell(1, 1);

  dialogos().cancelFile();
  clic(ventana_->CargarTxt());
  EXPECT_EQ(dialogos().prompts().last().title, "Abrir Script");

  dialogos().openPath(malo).closeText("Error en linea: 2");
  clic(ventana_->CargarTxt());
  EXPECT_EQ(dialogos().prompts().last().title, "El script malo.sql no se ejecutó");
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM t").value_or(""), "0");
  EXPECT_EQ(ventana_->LstScript()->currentRow(), 0) << "back to the first statement";
  EXPECT_EQ(ventana_->txtSentencia()->toPlainText(), "SELECT 1");

  dialogos().openPath(bueno).answer(Answer::Ok, "El script bueno.sql se ejecutó completo");
  clic(ventana_->CargarTxt());
  // This script inserts id 1 as well, which succeeds because the failed run left no records
  // behind.
  EXPECT_EQ(sql_->scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', id, nombre) ORDER BY id SEPARATOR '/') FROM t").value_or(""),
            "1/2|x\r\n--y");
}

}  // namespace
