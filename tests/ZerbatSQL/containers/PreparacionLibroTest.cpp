// "Preparar Datos..." on costing workbooks written by openpyxl and xlwt: the
// sheet "Resumen", the headings appended, each costing row reconciled with
// the catalogue (the questions answered by the scripted dialogs), the review
// sheets, what the step leaves alone, and the database only read.
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "PruebaContenedores.h"
#include "QtPrinters.h"
#include "ZerbatSQL/containers/PreparacionLibro.h"
#include "../../platform/workbook/PythonFixture.h"

using zbt::test::dumpWithOpenpyxl;
using zbt::test::runPython;
using zbt::ui::Answer;

namespace {

// Headings in any case from row 3 and column B, a blank heading (K), a
// repeated one (N, "Unidad" again), NOMBRE_CATEGORIA, UNDCOMERCIAL and
// IDITEM missing; a sheet of notes the step must not touch.
const char* const kCosteo = R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
notas = wb.active
notas.title = "Notas"
notas["A1"] = "No tocar; -- {X}"
if sys.argv[2] != "-":
    r = wb.create_sheet("Resumen")
    r["A1"] = "SALIDA: "
    r["B1"] = int(sys.argv[2]) if sys.argv[2].isdigit() else sys.argv[2]
c = wb.create_sheet("COSTEO")
titulos = ["Descripcion", "MARCAPROD", "referencia", "POSICION", "UNIDAD", "COSTOUS", "IVA", "CLIENTE",
           "Categoria", None, "CODIGO", "CODIGO_IVA", "Unidad"]
quitar = sys.argv[3] if len(sys.argv) > 3 else ""
for i, t in enumerate(titulos):
    if t and t.upper() != quitar:
        c.cell(row=3, column=2 + i, value=t)
filas = [
    # existing product, same unit in another case and blanks, same VAT: no question
    ["Taladro 'Pro'", "Bosch", "TX-1; --", "0001", " und ", 1234.5678, 0.19, "C1", "GEN", "nota", None, "7", "x"],
    # existing product: unit and VAT differ
    ["Cable {X}\nmultilínea", "Acme", "[X]", "0099.10", "KG", 2, 0.05, "", "GEN", None, None, None, None],
    ["Cable {X}\nmultilínea", "Acme", "[X]", "0099.10", "KG", 2, 0.05, "Z9", "GEN", None, None, None, None],
    # existing product whose category in the workbook is another existing one
    ["Foco", "Luz", "F-1", "0001", "UND", 3, 0.19, "C1", "SER", None, None, None, None],
    # a new product twice (the second in another case, with blanks), unknown unit, category and VAT rate
    ["Lámpara [X]", "Nueva", "L-1", "0001", "(U)", 4, 0.07, "C1", "ZZZ", None, None, None, None],
    [" lámpara [x] ", "NUEVA ", "l-1", "0001", "(U)", 4, 0.07, "C1", "ZZZ", None, None, None, None],
    # no description: left alone
    ["   ", "Marca", "R", "0002", "UND", 9, 0.19, "C2", "GEN", "nada", None, None, None],
    # a new product that carries its code and its item id
    ["Nuevo con código", "N", "N-1", "0001", "UND", 5, 0.19, "C1", "GEN", None, "NUEVO-1", None, None],
]
for f, valores in enumerate(filas):
    for i, v in enumerate(valores):
        if v is not None and (titulos[i] or "").upper() != quitar:
            c.cell(row=4 + f, column=2 + i, value=v)
wb.save(sys.argv[1])
)py";

// Fixture for the preparation step. SetUp puts known products in the catalogue, Libro writes a
// workbook through Python, Correr runs the step and records its callbacks, and Celdas and V read
// cells out of the openpyxl dump. The tests therefore check the saved file itself and not the
// step's own view of it.
class PreparacionLibro : public PruebaContenedores {
 protected:
  // A skip or a fatal failure inside the base SetUp returns only from that function, so it has to
  // be asked about here before the database is used.
  void SetUp() override {
    PruebaContenedores::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // All three products have category GEN, commercial unit 1 and VAT code 1, which the tests see
    // as UND and 0.19. Any other unit, rate or category in a costing row is thus a difference the
    // step must ask about. The doubled quotes and the escaped line break are there so that the
    // stored names equal the workbook's texts.
    Preparar({QStringLiteral("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, UndComercial, IVA, UndEmpaque, "
                             "Med1, Med2, Med3) VALUES "
                             "('P1', 'Taladro ''Pro''', 'Bosch', 'TX-1; --', 'GEN', 1, 1, 0, 0, 0, 0), "
                             "('P2', 'Cable {X}\\nmultilínea', 'Acme', '[X]', 'GEN', 1, 1, 0, 0, 0, 0), "
                             "('P3', 'Foco', 'Luz', 'F-1', 'GEN', 1, 1, 0, 0, 0, 0)")});
  }

  // `resumen` is the container written in B1 of "Resumen", with "-" for a workbook without that
  // sheet. `quitar` is a heading in capitals to leave out together with its column of values; an
  // empty one is sent as "-", which equals no heading, so all columns are written.
  QString Libro(const QString& nombre, const QString& resumen, const QString& quitar = {}) {
    const QString ruta = carpeta_.filePath(nombre);
    runPython(QString::fromUtf8(kCosteo), {ruta, resumen, quitar.isEmpty() ? QStringLiteral("-") : quitar});
    return ruta;
  }
  // The `abrir` callback only notes the path, so a test can tell which file would be opened, and
  // nothing is launched.
  ResultadoPreparacion Correr(const QString& salida, const QString& ruta) {
    OpcionesPreparacion o;
    o.estado = [this](const QString& t) { estado_ << t; };
    o.abrir = [this](const QString& r) { abiertos_ << r; };
    return PrepararLibro(ed_, salida, ruta, o);
  }
  // Checksums of the tables the step reads.
  QString Sumas() {
    // Compared before and after a run: a changed row in one of these tables would alter its
    // checksum, without the test having to know which row.
    return sql_->rows(QStringLiteral("CHECKSUM TABLE productos, categorias, unidadescom, tarifas, terceros, clientes, "
                                     "subpartidas"))
        .join(u',');
  }
  // A sheet that is not in the dump gives an empty object, so its cells read as empty texts and
  // not as an error.
  static QJsonObject Celdas(const QJsonObject& libro, const QString& hoja) { return libro[hoja][QStringLiteral("cells")].toObject(); }
  // Each dumped cell is an array with its type at 0 and its value at 1. A missing cell and a blank
  // one both come back as "", which is how the tests assert that nothing was written. Numbers lose
  // a trailing ".0" (4501.0 gives "4501"), and booleans need their own branch because
  // QJsonValue::toString gives an empty text for them.
  static QString V(const QJsonObject& celdas, const QString& ref) {
    const QJsonValue v = celdas[ref].toArray().at(1);
    return v.isDouble() ? QString::number(v.toDouble()) : v.isBool() ? (v.toBool() ? "true" : "false") : v.toString();
  }
  // Paths handed to `abrir`, in order; a run that saves is expected to leave exactly one.
  QStringList abiertos_;
};

// One full run over the eight costing rows, then a second run on its own result. The scripted
// answers are listed in the order of the sheet rows, so adding a row or changing a unit, rate or
// category in kCosteo means revising them too.
TEST_F(PreparacionLibro, CompletaElCosteoContraElCatalogoYEscribeLasHojasDeRevision) {
  const QString ruta = Libro(QStringLiteral("costeo.xlsx"), QStringLiteral("4501"));
  const QJsonObject antes = dumpWithOpenpyxl(ruta);
  const QString sumas = Sumas();
  // Raised by the repeated "Unidad" heading in column N. The first one, column F, is the one the
  // step works with.
  dialogos().answer(Answer::Ok, QStringLiteral("Revise la Columna [Unidad]"));
  // Row 5 (KG against UND, 5% against 19%). No takes the database's value and Yes keeps the
  // workbook's, so F5 becomes UND with unit 1, while H5 stays 0.05 with VAT code 2.
  dialogos().answer(Answer::No, QStringLiteral("La Unidad Comercial especificada en el Archivo (KG) No concuerda con la "
                                               "definida en la Base de Datos (UND)"));
  dialogos().answer(Answer::Yes, QStringLiteral("La tarifa de IVA especificada en el Archivo (5"));
  // Row 6 is the same product with the answers swapped: the unit stays KG (3) and the VAT goes
  // back to 0.19 (code 1). The pair covers both outcomes of both questions.
  dialogos().answer(Answer::Yes, QStringLiteral("Unidad Comercial"));
  dialogos().answer(Answer::No, QStringLiteral("La tarifa de IVA"));
  // Row 7 carries SER, a category that exists but is not the product's; No puts GEN in J7.
  dialogos().answer(Answer::No, QStringLiteral("La Categoría especificada en el Archivo (SER - SERVICIOS) No concuerda con "
                                               "la definida en la Base de Datos (GEN - GENERAL)"));
  const ResultadoPreparacion r = Correr(QStringLiteral("4501"), ruta);
  EXPECT_TRUE(r.procesado && r.guardado);
  EXPECT_EQ(abiertos_, QStringList{ruta});
  EXPECT_EQ(Sumas(), sumas) << "the database is only read";
  // Index 1 is the unit question of row 5, which comes after the heading warning. It must name the
  // product by description, brand and reference, line break included.
  EXPECT_TRUE(Textos()[1].contains(QStringLiteral("Cable {X}\nmultilínea Acme [X]")));
  EXPECT_TRUE(estado_.contains(QStringLiteral("Preparando archivo...  No existe una columna << UNDCOMERCIAL >>")));

  const QJsonObject libro = dumpWithOpenpyxl(ruta);
  // The sheets the workbook already had keep their order and the four review sheets go after them.
  EXPECT_EQ(libro["_order"].toVariant().toStringList(),
            QStringList({"Notas", "Resumen", "COSTEO", "Categorias", "UnidadesCom", "Terceros", "SubPartidas"}));
  const QJsonObject c = Celdas(libro, QStringLiteral("COSTEO"));
  // The headings fill B to N, so the three missing ones are appended from O on, in the same
  // heading row 3.
  EXPECT_EQ(QStringList({V(c, "O3"), V(c, "P3"), V(c, "Q3")}), QStringList({"NOMBRE_CATEGORIA", "UNDCOMERCIAL", "IDITEM"}));
  // Per sheet row: CATEGORIA, NOMBRE_CATEGORIA, UNIDAD, UNDCOMERCIAL, IVA, CODIGO_IVA, CODIGO, IDITEM.
  const struct {
    // Sheet row. The headings are on row 3, so the first entry of `filas` is row 4 and the last is
    // row 11.
    int fila;
    // Rows 8 and 9 are one new product written twice with other case and blanks: the second takes
    // the code of the first, 4501-0008, but gets its own item id, 4501-0009. What the catalogue
    // lacks is marked "Error". Row 10 has a blank description and gains nothing, and row 11 keeps
    // the code it came with.
    QStringList valores;
  } casos[] = {
      {4, {"GEN", "GENERAL", " und ", "1", "0.19", "1", "", "4501-0004"}},
      {5, {"GEN", "GENERAL", "UND", "1", "0.05", "2", "", "4501-0005"}},
      {6, {"GEN", "GENERAL", "KG", "3", "0.19", "1", "", "4501-0006"}},
      {7, {"GEN", "GENERAL", "UND", "1", "0.19", "1", "", "4501-0007"}},
      {8, {"ZZZ", "Error", "(U)", "Error", "0.07", "Error", "4501-0008", "4501-0008"}},
      {9, {"ZZZ", "Error", "(U)", "Error", "0.07", "Error", "4501-0008", "4501-0009"}},
      {10, {"GEN", "", "UND", "", "0.19", "", "", ""}},
      {11, {"GEN", "GENERAL", "UND", "1", "0.19", "1", "NUEVO-1", "4501-0011"}},
  };
  for (const auto& k : casos) {
    QStringList v;
    // Letters in the order of `valores`, not of the sheet: "Categoria" is the ninth heading from
    // B, hence J, and O is its appended name.
    for (const char* col : {"J", "O", "F", "P", "H", "M", "L", "Q"}) v << V(c, QString::fromLatin1(col) + QString::number(k.fila));
    EXPECT_EQ(v, k.valores) << "row " << k.fila;
  }
  // Every cell the step has no business with is as it was.
  const QJsonObject c0 = Celdas(antes, QStringLiteral("COSTEO"));
  // Walks the cells of the earlier dump, so added cells do not count here.
  for (auto it = c0.begin(); it != c0.end(); ++it) {
    const QString col = it.key().left(1);
    // Skips only the columns the step may rewrite, below the headings. Row 10 is not skipped,
    // since a row without description must stay whole. Taking one letter as the column works only
    // while the sheet ends before AA.
    if (QStringLiteral("FHJLM").contains(col) && it.key().mid(1).toInt() > 3 && it.key().mid(1).toInt() != 10) continue;
    EXPECT_EQ(c[it.key()], it.value()) << it.key().toStdString();
  }
  EXPECT_EQ(libro["Notas"], antes["Notas"]);
  EXPECT_EQ(V(Celdas(libro, "Resumen"), "B1"), "4501");

  const QJsonObject cat = Celdas(libro, QStringLiteral("Categorias"));
  // Each category appears once though several rows use it. SER is absent because the answer for
  // row 7 replaced it, and A4 is checked empty to prove the list ends there.
  EXPECT_EQ(QStringList({V(cat, "A1"), V(cat, "A2"), V(cat, "B2"), V(cat, "A3"), V(cat, "B3"), V(cat, "C3"), V(cat, "A4")}),
            QStringList({"IDCATEGORIA", "GEN", "GENERAL", "ZZZ", "NO EXISTE", "true", ""}));
  const QJsonObject uc = Celdas(libro, QStringLiteral("UnidadesCom"));
  // The units listed are the values left in column P: 1, 3 and the "Error" of rows 8 and 9.
  EXPECT_EQ(QStringList({V(uc, "A2"), V(uc, "B2"), V(uc, "A3"), V(uc, "A4"), V(uc, "B4"), V(uc, "C4"), V(uc, "D4")}),
            QStringList({"1", "UND", "3", "Error", "NO EXISTE", "true", ""}));
  const QJsonObject ter = Celdas(libro, QStringLiteral("Terceros"));
  // Row 5 has no customer, and that blank gets a line of its own between C1 and Z9. C2 is not
  // among them, as it stands only on the skipped row 10.
  EXPECT_EQ(QStringList({V(ter, "A2"), V(ter, "B2"), V(ter, "I2"), V(ter, "A3"), V(ter, "B3"), V(ter, "I3"), V(ter, "A4"),
                         V(ter, "C4"), V(ter, "I4")}),
            QStringList({"C1", "Cliente Uno", "C1", "", "NO EXISTE", "", "Z9", "NO EXISTE", "Z9"}));
  const QJsonObject sp = Celdas(libro, QStringLiteral("SubPartidas"));
  EXPECT_EQ(QStringList({V(sp, "A2"), V(sp, "B2"), V(sp, "A3"), V(sp, "B3"), V(sp, "C3")}),
            QStringList({"0001", "GENERAL!", "0099.10", "NO EXISTE", "0"}));
  // As a number 0099.10 would become 99.1 and no longer match its code, so the cell type is
  // checked as well as the value.
  EXPECT_EQ(sp["A3"].toArray().at(0).toString(), "s") << "codes stay texts";

  // A second run rewrites the review sheets: the customer no longer named is gone.
  runPython(QStringLiteral("import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\nwb['COSTEO']['I6'] = 'C1'\n"
                           "wb.save(sys.argv[1])"),
            {ruta});
  // Fewer questions than before, because the first run left its answers in the sheet: row 5 now
  // has UND and differs only in VAT, row 6 has 0.19 and differs only in unit, and row 7 already
  // has GEN.
  dialogos().answer(Answer::Ok, QStringLiteral("Revise la Columna [Unidad]"));
  dialogos().answer(Answer::Yes, QStringLiteral("La tarifa de IVA"));
  dialogos().answer(Answer::Yes, QStringLiteral("Unidad Comercial"));
  EXPECT_TRUE(Correr(QStringLiteral("4501"), ruta).procesado);
  const QJsonObject otra = Celdas(dumpWithOpenpyxl(ruta), QStringLiteral("Terceros"));
  EXPECT_EQ(QStringList({V(otra, "A2"), V(otra, "A3"), V(otra, "A4")}), QStringList({"C1", "", ""}));
}

// Both kinds of refusal must come before anything is saved. With IVA left out, CODIGO_IVA is still
// in the sheet, so the last case also shows that a heading has to match whole.
TEST_F(PreparacionLibro, UnLibroDeOtraSalidaOSinUnaColumnaLeidaQuedaIntacto) {
  const struct {
    const char* resumen;
    const char* quitar;
    const char* mensaje;
  } casos[] = {
      {"4502", "", "El codigo de SALIDA seleccionado (4501) no coincide con el del Archivo (4502)"},
      {"4501", "POSICION", "No existe la columna << POSICION >>"},
      {"4501", "DESCRIPCION", "No existe la columna << DESCRIPCION >>"},
      {"4501", "IVA", "No existe la columna << IVA >>"},
  };
  for (const auto& k : casos) {
    const QString ruta = Libro(QStringLiteral("costeo-%1.xlsx").arg(QString::fromLatin1(k.quitar)), QString::fromLatin1(k.resumen),
                               QString::fromLatin1(k.quitar));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Closed so that the file is not held while the step runs, and because a QFile that is already
    // open cannot be opened again below.
    f.close();
    // The wrong container is refused before the headings are looked at, so that case gets no
    // warning about the repeated "Unidad".
    if (*k.quitar) dialogos().answer(Answer::Ok, QStringLiteral("Revise la Columna"));
    dialogos().answer(Answer::Ok, QString::fromUtf8(k.mensaje));
    const ResultadoPreparacion r = Correr(QStringLiteral("4501"), ruta);
    EXPECT_FALSE(r.procesado) << k.mensaje;
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Bytes and not cells: a workbook saved again with equal contents could pass a comparison of
    // cells.
    EXPECT_EQ(f.readAll(), bytes) << k.mensaje;
  }
}

// The text goes in the VAT cell of row 4, the row that otherwise raises no question, so the only
// prompt it adds is the one about the error.
TEST_F(PreparacionLibro, UnaCeldaQueNoEsNumeroSePreguntaPorFila) {
  // Ignore leaves the row and goes on; Abort saves what was done.
  for (const Answer respuesta : {Answer::Ignore, Answer::Abort}) {
    const QString ruta = Libro(QStringLiteral("error-%1.xlsx").arg(int(respuesta)), QStringLiteral("-"));
    runPython(QStringLiteral("import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\nwb['COSTEO']['H4'] = 'diecinueve'\n"
                             "wb.save(sys.argv[1])"),
              {ruta});
    dialogos().answer(Answer::Ok, QStringLiteral("Revise la Columna"));
    dialogos().answer(respuesta, QStringLiteral("diecinueve"));
    if (respuesta == Answer::Ignore) {
      // Once row 4 is ignored, rows 5 to 7 ask just what they ask in the full run.
      dialogos().answer(Answer::No, QStringLiteral("Unidad Comercial"));
      dialogos().answer(Answer::Yes, QStringLiteral("tarifa de IVA"));
      dialogos().answer(Answer::Yes, QStringLiteral("Unidad Comercial"));
      dialogos().answer(Answer::No, QStringLiteral("tarifa de IVA"));
      dialogos().answer(Answer::No, QStringLiteral("Categoría"));
    }
    const ResultadoPreparacion r = Correr(QStringLiteral("4501"), ruta);
    // Abort counts as not processed although the workbook is saved.
    EXPECT_EQ(r.procesado, respuesta == Answer::Ignore);
    const QJsonObject libro = dumpWithOpenpyxl(ruta);
    const QJsonObject c = Celdas(libro, QStringLiteral("COSTEO"));
    EXPECT_EQ(V(c, "Q4"), "") << "the row in error is not touched";
    EXPECT_EQ(V(c, "Q5"), respuesta == Answer::Ignore ? "4501-0005" : "");
    EXPECT_EQ(V(Celdas(libro, "Resumen"), "B1"), "4501") << "a new Resumen names the container";
    // The review sheets are written only when the rows were gone through to the end; an aborted
    // run leaves them out.
    EXPECT_EQ(libro.contains("Terceros"), respuesta == Answer::Ignore);
  }
}

// Unlike a cell in error, a failed product query offers no choice: the run stops at the first row,
// yet saves and opens the workbook with what it had added.
TEST_F(PreparacionLibro, UnaConsultaDeProductosFallidaGuardaLoHechoYSeDetiene) {
  const QString ruta = Libro(QStringLiteral("sin-productos.xlsx"), QStringLiteral("4501"));
  // With the table renamed the query itself fails while the connection stays good. The name is put
  // back right after the run, ahead of the checks.
  Preparar({QStringLiteral("RENAME TABLE productos TO productos_fuera")});
  dialogos().answer(Answer::Ok, QStringLiteral("Revise la Columna"));
  dialogos().answer(Answer::Ok, QStringLiteral("Ocurrió un error consultando la tabla [productos] \nFila: 4 - Taladro 'Pro' - "
                                               "Bosch - TX-1; --"));
  const ResultadoPreparacion r = Correr(QStringLiteral("4501"), ruta);
  Preparar({QStringLiteral("RENAME TABLE productos_fuera TO productos")});
  EXPECT_FALSE(r.procesado);
  EXPECT_TRUE(r.guardado);
  EXPECT_EQ(abiertos_, QStringList{ruta});
  EXPECT_TRUE(estado_.contains(QStringLiteral("Error en fila 4  : Taladro 'Pro'")));
  const QJsonObject libro = dumpWithOpenpyxl(ruta);
  EXPECT_EQ(V(Celdas(libro, "COSTEO"), "Q3"), "IDITEM") << "the headings added are saved";
  EXPECT_EQ(V(Celdas(libro, "COSTEO"), "Q4"), "") << "no row is touched";
  EXPECT_FALSE(libro.contains("Categorias"));
}

// Here the headings are on row 1 from column A, and the one data row is 2, hence the item id
// 4501-0002.
TEST_F(PreparacionLibro, UnXlsSeGuardaComoXlsxAlLadoYSeDice) {
  const QString ruta = carpeta_.filePath(QStringLiteral("viejo.xls"));
  runPython(QStringLiteral("import sys, xlwt\nwb = xlwt.Workbook()\nc = wb.add_sheet('COSTEO')\n"
                           "for i, t in enumerate(['DESCRIPCION','MARCAPROD','REFERENCIA','POSICION','UNIDAD','COSTOUS','IVA','CLIENTE']):\n"
                           "    c.write(0, i, t)\n"
                           "for i, v in enumerate(['Foco','Luz','F-1','0001','UND',3,0.19,'C1']):\n"
                           "    c.write(1, i, v)\n"
                           "wb.save(sys.argv[1])"),
            {ruta});
  // A missing CATEGORIA is told but does not stop the step, unlike POSICION or IVA: the column is
  // added and filled from the product.
  dialogos().answer(Answer::Ok, QStringLiteral("No existe la columna << CATEGORIA >>"));
  dialogos().answer(Answer::Ok, QStringLiteral("se guardó como viejo.xlsx"));
  const ResultadoPreparacion r = Correr(QStringLiteral("4501"), ruta);
  const QString xlsx = carpeta_.filePath(QStringLiteral("viejo.xlsx"));
  // The result and the `abrir` callback must both give the new path, since the .xls does not hold
  // the changes.
  EXPECT_EQ(r.archivo, xlsx);
  EXPECT_EQ(abiertos_, QStringList{xlsx});
  const QJsonObject c = Celdas(dumpWithOpenpyxl(xlsx), QStringLiteral("COSTEO"));
  // Eight headings are present, so the six the step adds run from I, the category, to N, the item
  // id.
  EXPECT_EQ(QStringList({V(c, "N2"), V(c, "L2"), V(c, "I2")}), QStringList({"4501-0002", "1", "GEN"}));
}

}  // namespace
