// "Importar Datos..." on workbooks written by openpyxl: subheadings, third
// parties and goods rows with their products read back by SQL; the
// re-import choices and the re-pricing; the stops of a workbook that was not
// prepared; a row that fails left out whole while the others go in; a
// connection killed in the middle and the import run again.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "PruebaContenedores.h"
#include "QtPrinters.h"
#include "TodoONada.h"
#include "ZerbatSQL/containers/EstadoFacturacion.h"
#include "ZerbatSQL/containers/ImportacionLibro.h"
#include "../../platform/workbook/PythonFixture.h"

using zbt::test::dumpWithOpenpyxl;
using zbt::test::runPython;
using zbt::ui::Answer;

namespace {

// The script takes the target path and a JSON list of [sheet name, rows] pairs as its two
// arguments. The default sheet is removed first, so the book holds just the sheets given. A null
// value leaves its cell empty, which is how the tests get a product row without a code.
const char* const kLibro = R"py(
import sys, json, openpyxl
wb = openpyxl.Workbook()
wb.remove(wb.active)
for nombre, filas in json.loads(sys.argv[2]):
    h = wb.create_sheet(nombre)
    for r, fila in enumerate(filas, 1):
        for c, v in enumerate(fila, 1):
            if v is not None:
                h.cell(row=r, column=c, value=v)
wb.save(sys.argv[1])
)py";

using Filas = QList<QJsonArray>;

// A heading's position here is its sheet column, counted from A: CODIGO at index 1 is column B and
// COSTOUS at index 13 is column N. The cell names in the expected messages and in Codigo() depend
// on this order.
const QJsonArray kTitulos = {"IDITEM", "CODIGO", "DESCRIPCION", "MARCAPROD", "REFERENCIA", "CLIENTE", "POSICION", "UNIDAD",
                             "UNDCOMERCIAL", "CATEGORIA", "IVA", "CODIGO_IVA", "CANT", "COSTOUS", "COSTOBASE", "GASTO",
                             "PRECIOVENTA"};

// The goods of container 4501 as the preparation leaves them: an existing
// product by its code, a new one with the system's markers in its texts and
// amounts typed with a decimal comma, a row without description, and an
// existing product found by its trimmed description, brand and reference.
Filas CosteoBase() {
  // With the headings on row 1, the last digit of each IDITEM is also its sheet row: 4501-0003
  // sits on row 3. The row numbers in messages and in noGuardadas are read that way throughout.
  return {
      {"4501-0002", "PA", "Producto A renombrado", "Marca; --", "[X]", "C1", "0001", "UND", 1, "GEN", 0.19, "1", 10, 12.3456,
       1000.5, 20.25, 55000},
      {"4501-0003", QJsonValue(), "Taladro 'Pro'\nmultilínea", "O'Brien", "{X}", "O'BR", "0500", "CJA", 2, "SER", "19", "1",
       "3,5", "7,25", 0, 0, "1.250,50"},
      {"4501-0004", QJsonValue(), "   ", "M", "R", "C1", "0001", "UND", 1, "GEN", 0.19, "1", 1, 1, 1, 1, 1},
      {"4501-0005", QJsonValue(), " Producto B ", QJsonValue(), QJsonValue(), "C2", "0001", "UND", 1, "GEN", 0, "1", 2,
       99999999.9999, 0, 0, 0},
  };
}

class ImportacionLibro : public PruebaContenedores {
 protected:
  // The base SetUp may skip or fail, and that only leaves the base function, so the check is
  // repeated before any statement is sent. The two updates give the existing rows a known Sinc and
  // Origen, which lets the first test tell a changed row from an inserted one.
  void SetUp() override {
    PruebaContenedores::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({QStringLiteral("UPDATE subpartidas SET Sinc = 'S' WHERE Codigo = '0001'"),
              QStringLiteral("UPDATE productos SET Origen = 'NAL'")});
  }

  // A workbook of the given sheets, each a list of rows.
  QString Libro(const QList<QPair<QString, Filas>>& hojas, const QString& nombre = QStringLiteral("4501.xlsx")) {
    // The JSON is a list of two-element arrays, such as ["Resumen", [["SALIDA: ", "4501"], ...]],
    // the shape the script unpacks as nombre and filas. A second call with the same nombre writes
    // a fresh book over the earlier one, without the codes an import had put in it.
    QJsonArray todo;
    for (const auto& [hoja, filas] : hojas) {
      QJsonArray a;
      for (const QJsonArray& f : filas) a.append(f);
      todo.append(QJsonArray{hoja, a});
    }
    const QString ruta = carpeta_.filePath(nombre);
    runPython(QString::fromUtf8(kLibro), {ruta, QString::fromUtf8(QJsonDocument(todo).toJson(QJsonDocument::Compact))});
    return ruta;
  }
  // The values stand in B1 and B2. Passing QJsonValue() leaves the cell empty, and a text as tasa
  // is reported at cell B2.
  static QPair<QString, Filas> Resumen(const QJsonValue& salida = "4501", const QJsonValue& tasa = 3950.5) {
    return {QStringLiteral("Resumen"), {{"SALIDA: ", salida}, {"TasaCambio: ", tasa}}};
  }
  // filas is taken by value because the headings are put in front of it; the caller's list keeps
  // index 0 as its first goods row. Another titulos gives the same goods under a changed heading
  // row.
  static QPair<QString, Filas> Costeo(Filas filas, const QJsonArray& titulos = kTitulos) {
    filas.prepend(titulos);
    return {QStringLiteral("COSTEO"), filas};
  }
  // One new code, one that SetUp has already marked, and one blank code that must leave no row
  // behind. The rate "0,19" is text with a decimal comma and must be stored as 0.19.
  static QPair<QString, Filas> Subpartidas() {
    return {QStringLiteral("SubPartidas"),
            {{"CODIGO", "GRUPO", "ARANCEL", "IVA"}, {"0500", "Herramientas 'pesadas'", 0.05, 0.19}, {"0001", "GENERAL; --", 0, "0,19"},
             {"  ", "nada", 1, 1}}};
  }
  // The order matters: O'BR is sheet row 2 and C1 row 3, so a run stopped at O'BR must leave C1 as
  // it was. Both names hold characters that would break a statement or a placeholder if they were
  // pasted into the SQL unescaped.
  static QPair<QString, Filas> Terceros() {
    return {QStringLiteral("Terceros"),
            {{"IDTERCERO", "NOMBRE", "APELLIDO", "CODMUNICIPIO", "DIRECCION", "BARRIO", "TELEFONO", "TIPOTERCERO", "IDCLIENTE",
              "TIPOCLIENTE", "VENDEDOR"},
             {"O'BR", "O'Brien", "Bogotá", "11001", "Calle 1 # 2-3; --", "Bogotá", "555 [X]", 1, "O'BR", 3, ""},
             {"C1", "Cliente Uno {X}", "Segundo\nrenglón", "05001", "", "", "", 1, "C1", 3, ""}}};
  }
  QString LibroCompleto(const QString& nombre = QStringLiteral("4501.xlsx")) {
    return Libro({Resumen(), Subpartidas(), Terceros(), Costeo(CosteoBase())}, nombre);
  }

  // Runs the import on the fixture's connection and state, so consecutive calls in a test act on
  // the same tables. Any dialog answers must be queued before the call, because the prompts come
  // up inside it.
  ResultadoImportacion Importar(const QString& ruta) {
    OpcionesImportacion o;
    // Status texts pile up in estado_, where a test can look for the line of one goods row.
    o.estado = [this](const QString& t) { estado_ << t; };
    return ImportarLibro(ed_, SesionActual(), estadoFac_, ruta, o);
  }
  // A text picture of the goods table, sorted by IDITEM so that two runs can be compared whatever
  // order the rows were written in. Only the columns listed take part in the comparison.
  std::string FilasTabla() {
    return Rs(QStringLiteral("SELECT IDITEM, Salida, TasaCambio, MarcaClt, CodProducto, NomProd, Marca, Referencia, "
                                     "IdUnd, UnidadCom, IdCategoria, IVA, Cant, CostoUS, CostoBase, Gasto, PrecioVenta, IdSB, "
                                     "POSICION, CantCajas, UndEmp FROM productos_facturacion ORDER BY IDITEM"));
  }
  // Reads the CODIGO cell, column B, of a sheet row, counting the headings as row 1. A cell that
  // is absent from the dump, or whose value is not a string, gives an empty string and no error.
  QString Codigo(const QJsonObject& libro, int fila) {
    return libro[QStringLiteral("COSTEO")][QStringLiteral("cells")][QStringLiteral("B%1").arg(fila)].toArray().at(1).toString();
  }

  // Rows read back, one a line, columns joined by "|".
  static std::string J(const QStringList& filas) { return filas.join(u'\n').toStdString(); }
  std::string Rs(const QString& sql) { return J(sql_->rows(sql)); }

  // The import leaves the container and its exchange rate here. Each test has its own fixture
  // object, so nothing carries over between tests, but all the imports made through Importar() in
  // one test share it.
  EstadoFacturacion estadoFac_;
};

// One import into a goods table without rows, checked from every side: the returned state, the
// tables for subheadings, third parties, goods and products, and finally the workbook itself,
// where the codes found or created must have been written.
TEST_F(ImportacionLibro, EscribeSubpartidasTercerosFilasYProductos) {
  const QString ruta = LibroCompleto();
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  const ResultadoImportacion r = Importar(ruta);
  EXPECT_EQ(Textos().last(), "Proceso terminado");
  EXPECT_EQ(estadoFac_.SalidaActiva, "4501");
  EXPECT_EQ(estadoFac_.TasaCambioSalida.toString(), "3950.5");
  // The assertion stops the test here if no rows came back, since the next line dereferences them.
  ASSERT_TRUE(r.filas);
  EXPECT_EQ(r.filas->recordCount(), 0) << "the grid shows the rows as they stood before the run";
  EXPECT_TRUE(r.noGuardadas.isEmpty());

  // 0001 existed with Sinc 'S' and must turn to 'M', while 0500 is new and must be 'N'. The row
  // with the blank code appears nowhere.
  EXPECT_EQ(Rs(QStringLiteral("SELECT Codigo, Grupo, Arancel, Iva, Sinc FROM subpartidas ORDER BY Codigo")),
            J({"0001|GENERAL; --|0.0000000|0.1900000|M", "0500|Herramientas 'pesadas'|0.0500000|0.1900000|N"}));
  EXPECT_EQ(Rs(QStringLiteral("SELECT IdTercero, Nombre, Apellido, CodMunicipio, Direccion, Barrio, Telefono, TipoTercero "
                                      "FROM terceros WHERE IdTercero IN ('O''BR', 'C1') ORDER BY 1")),
            J({"C1|Cliente Uno {X}|Segundo\nrenglón|05001||||1",
                         "O'BR|O'Brien|Bogotá|11001|Calle 1 # 2-3; --|Bogotá|555 [X]|1"}));
  // The sheet gives TIPOCLIENTE 3 on both rows, yet the expected types differ: C1 reads 3 and O'BR
  // reads 1. C2 and CV are not in the sheet.
  EXPECT_EQ(Rs(QStringLiteral("SELECT IdCliente, TipoCliente FROM clientes ORDER BY 1")),
            J({"C1|3", "C2|9", "CV|1", "O'BR|1"}));

  // Three of the four goods rows arrive. The texts "3,5" and "1.250,50" become 3.50 and 1250.5000,
  // the point being read as a thousands mark. The IVA "19" is stored as 19.00000 and not turned
  // into 0.19. The row without a code takes its IDITEM, 4501-0003, as product code, and " Producto
  // B " is matched to PB.
  EXPECT_EQ(FilasTabla(), J({
                         "4501-0002|4501|3950.5000|C1|PA|Producto A renombrado|Marca; --|[X]|1|UND|GEN|0.19000|10.00|12.345600|"
                         "1000.5000000|20.2500000|55000.0000||0001|0.00|1.0000",
                         "4501-0003|4501|3950.5000|O'BR|4501-0003|Taladro 'Pro'\nmultilínea|O'Brien|{X}|2|CJA|SER|19.00000|3.50|"
                         "7.250000|0.0000000|0.0000000|1250.5000||0500|0.00|1.0000",
                         "4501-0005|4501|3950.5000|C2|PB|Producto B|||1|UND|GEN|0.00000|2.00|99999999.999900|0.0000000|0.0000000|"
                         "0.0000||0001|0.00|1.0000",
                     }));
  // In productos the IVA column takes CODIGO_IVA, here 1, and not the rate; CostoIMP takes COSTOUS
  // and CodigoSP takes POSICION. Origen separates the two paths: the existing PA and PB keep
  // 'NAL', and the product created by the import gets 'IMP'.
  EXPECT_EQ(Rs(QStringLiteral("SELECT IdProd, NomProd, Marca, Referencia, UndComercial, Categoria, IVA, CostoIMP, "
                                      "Origen, CodigoSP FROM productos WHERE IdProd IN ('PA', 'PB', '4501-0003') ORDER BY 1")),
            J({"4501-0003|Taladro 'Pro'\nmultilínea|O'Brien|{X}|2|SER|1|7.2500000|IMP|0500",
                         "PA|Producto A renombrado|Marca; --|[X]|1|GEN|1|12.3456000|NAL|0001",
                         "PB|Producto B|||1|GEN|1|99999999.9999000|NAL|0001"}));
  EXPECT_EQ(Rs(QStringLiteral("SELECT CodProducto, PrecioVenta01 FROM preciob WHERE CodProducto IN ('PA', 'PB', "
                                      "'4501-0003') ORDER BY 1")),
            J({"4501-0003|1250.5000"}))
      << "only the new product has its price row; the others get theirs when the master window creates them";
  for (const char* t : {"costos", "basepedidos"})
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CodProducto = '4501-0003'").arg(QLatin1String(t))), "1") << t;

  // The book is read again with openpyxl, apart from the importer's own code. Rows 3 and 5 had an
  // empty code cell before the run, so what they hold now was written by the import.
  const QJsonObject libro = dumpWithOpenpyxl(ruta);
  EXPECT_EQ(Codigo(libro, 2), "PA");
  EXPECT_EQ(Codigo(libro, 3), "4501-0003");
  EXPECT_EQ(Codigo(libro, 4), "") << "a row without description is left alone";
  EXPECT_EQ(Codigo(libro, 5), "PB");
  // The number in the status line is the sheet row, 3, and not the position among the goods, which
  // would be 2.
  EXPECT_TRUE(estado_.contains(QStringLiteral("ITEM # 3:  Taladro 'Pro'\nmultilínea - O'Brien - {X}")));
}

// Five imports of one workbook run against the same tables, each starting from what the one before
// left. The choice numbers are 0 for Reprocesar, 1 for Eliminar and 2 for Cancelar.
TEST_F(ImportacionLibro, ReprocesaEliminaOCancelaUnaSalidaYaImportada) {
  const QString ruta = LibroCompleto();
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  Importar(ruta);
  // Taken before the rows are altered by hand; the last import of the test must bring the table
  // back to exactly this.
  const std::string limpia = FilasTabla();
  // The container's purchase and sales items, linked to a row by its IDITEM,
  // and items of other types left alone.
  Preparar({QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha) VALUES "
                           "('E-CO', 'CO', '1', '2024-03-05'), ('E-EM', 'EM', '2', '2024-03-05'), ('E-XX', 'DV', '3', '2024-03-05')"),
            QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, IdSal, ValorUnit) VALUES "
                           "('CO-1', 'E-CO', 'PA', 1, '4501-0002', 0), ('EM-1', 'E-EM', 'PB', 1, '4501-0005', 0), "
                           "('XX-1', 'E-XX', 'PA', 1, '4501-0002', 7)"),
            QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha) VALUES "
                           "('S-FV', 'FV', '1', '2024-03-06'), ('S-SB', 'SB', '2', '2024-03-06')"),
            QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant, IdEnt, ValorUnit) VALUES "
                           "('FV-1', 'S-FV', 'PA', 1, '4501-0002', 0), ('SB-1', 'S-SB', 'PA', 1, '4501-0002', 9)"),
            QStringLiteral("UPDATE productos_facturacion SET CostoUS = 1, NomProd = 'cambiada' WHERE IDITEM = '4501-0002'"),
            QStringLiteral("INSERT INTO productos_facturacion (IDITEM, Salida, NomProd) VALUES ('4501-0099', '4501', 'ya no está')")});
  // Both item tables go into one list ordered by id, so the expected text reads CO, EM, FV, SB, XX
  // whichever table an item is in.
  const auto valores = [&] {
    return Rs(QStringLiteral("SELECT IdEntrada, ValorUnit FROM itemsentradas UNION ALL SELECT IdSalida, ValorUnit FROM itemssalidas "
                             "ORDER BY 1"));
  };

  // Cancelar: the table as it was, the grid with the rows as they stand.
  dialogos().choose(2, QStringLiteral("Parece que ya importó los datos de esta Salida."));
  // This picture includes the altered row 4501-0002 and the extra 4501-0099, so a cancelled run
  // that wrote anything would show up against it.
  const std::string antes = FilasTabla();
  ResultadoImportacion r = Importar(ruta);
  EXPECT_EQ(FilasTabla(), antes);
  ASSERT_TRUE(r.filas);
  // Three imported rows plus 4501-0099, which was added by hand.
  EXPECT_EQ(r.filas->recordCount(), 4);
  EXPECT_EQ(dialogos().prompts().last().title, "Ya hay datos");

  // Eliminar and No: nothing happens either.
  dialogos().choose(1).answer(Answer::No, QStringLiteral("Está seguro que desea eliminar los datos de la SALIDA <<4501>> "));
  Importar(ruta);
  EXPECT_EQ(FilasTabla(), antes);

  // Reprocesar: rows replaced by IDITEM, a row no longer in the sheet kept,
  // the entry (CO, IM, EM) and sales (FV, TV) items priced again.
  dialogos().choose(0).answer(Answer::Ok, QStringLiteral("Proceso terminado!!!"));
  Importar(ruta);
  EXPECT_EQ(Uno(QStringLiteral("SELECT NomProd FROM productos_facturacion WHERE IDITEM = '4501-0002'")), "Producto A renombrado");
  EXPECT_EQ(Uno(QStringLiteral("SELECT NomProd FROM productos_facturacion WHERE IDITEM = '4501-0099'")), "ya no está");
  // The new price is COSTOUS times the exchange rate, to four decimals: 12.3456 x 3950.5 =
  // 48771.2928, and 99999999.9999 x 3950.5 = 395049999999.60495, stored as .6050. SB-1 and XX-1
  // point at the same goods row as FV-1 and CO-1 but keep 9 and 7, because their document types
  // are not priced again.
  EXPECT_EQ(valores(), J({"CO-1|48771.2928", "EM-1|395049999999.6050", "FV-1|48771.2928", "SB-1|9.0000", "XX-1|7.0000"}));

  // Eliminar and Yes: the container's rows deleted first, then imported again.
  dialogos().choose(1).answer(Answer::Yes).answer(Answer::Ok, QStringLiteral("Proceso terminado!!!"));
  Importar(ruta);
  // Equality with the first picture also shows that 4501-0099 is gone, which Reprocesar had kept.
  EXPECT_EQ(FilasTabla(), limpia);
  // Deleting the container's rows does not delete its products, so the second pass must find the
  // drill again and not create another.
  EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM productos WHERE NomProd LIKE 'Taladro%'")), "1");
}

TEST_F(ImportacionLibro, UnLibroSinPrepararSeDetieneConSuMensaje) {
  // A workbook and the exact messages it must raise, in order. Each message is answered with Ok.
  struct Caso {
    QList<QPair<QString, Filas>> hojas;
    QStringList mensajes;
  };
  const QString vinculado = QStringLiteral("Parece que este contenedor no ha sido vinculado.  No existe una columna << %1 >>");
  // The second case leaves the container empty and the rate at 0, and both messages are due in the
  // same run: the first missing value does not hide the second. The third has subheadings but no
  // goods sheet, which is what the check after the loop relies on.
  std::vector<Caso> casos = {
      {{Costeo(CosteoBase())},
       {"No se encontro la Hoja Resumen, Es necesario << Preparar datos >> antes de Importar"}},
      {{Resumen(QJsonValue(), 0), Costeo(CosteoBase())},
       {"Debe especificar la << SALIDA  >> En la Hoja Resumen", "Debe especificar la << TasaDeCambio  >> En la Hoja Resumen"}},
      {{Resumen(), Subpartidas()}, {"No existe una Hoja llamada << Costeo >>"}},
      {{Resumen("4501", "tres mil"), Costeo(CosteoBase())},
       {"Hoja << Resumen >>, fila 2, celda B2: \"tres mil\" no es un valor"}},
  };
  // Each required heading missing in turn, in the order they are checked.
  for (int i = 0; i < kTitulos.size(); ++i) {
    // Only one heading is renamed at a time, so the message can name no other column.
    QJsonArray titulos = kTitulos;
    const QString falta = titulos[i].toString();
    titulos[i] = QStringLiteral("OTRA");
    // These four headings are announced with the longer text saying that the container has not
    // been linked; the others get the short one.
    const bool grupo = QStringList({"IDITEM", "CODIGO", "CATEGORIA", "UNDCOMERCIAL"}).contains(falta);
    casos.push_back({{Resumen(), Costeo(CosteoBase(), titulos)},
                     {grupo ? vinculado.arg(falta) : QStringLiteral("No existe una columna << %1 >>").arg(falta)}});
  }
  QJsonArray minusculas = kTitulos;
  // A heading that differs only in case has its own message. The space at the end of the expected
  // text counts, since the texts are compared whole.
  minusculas[0] = QStringLiteral("IdItem");
  casos.push_back({{Resumen(), Costeo(CosteoBase(), minusculas)},
                   {"Parece que este archivo no ha sido vinculado, falta la columna << IdItem >> "}});
  // A cost that is no amount stops the run at its cell.
  Filas malas = CosteoBase();
  // Index 1 is the second goods row, sheet row 3, and index 13 is column N. The goods row above it
  // is valid and comes before the stop.
  malas[1][13] = QStringLiteral("doce");
  casos.push_back({{Resumen(), Costeo(malas)},
                   {"Hoja << COSTEO >>, fila 3, celda N3: \"doce\" no es un valor"}});
  // A third party's type that reads as no number stops the run at its cell,
  // never written as no type.
  QPair<QString, Filas> terceros = Terceros();
  // Here the list already includes the headings, so index 2 is sheet row 3; index 7 is column H,
  // TIPOTERCERO.
  terceros.second[2][7] = QStringLiteral("1e5");
  casos.push_back({{Resumen(), terceros, Costeo(CosteoBase())},
                   {QString::fromUtf8("Hoja << Terceros >>, fila 3, celda H3: \"1e5\" no es un número")}});

  for (const Caso& c : casos) {
    // Without the reset, the messages of earlier cases would still be in Textos() and the
    // whole-list comparison would fail.
    dialogos().reset();
    for (const QString& m : c.mensajes) dialogos().answer(Answer::Ok, m);
    const ResultadoImportacion r = Importar(Libro(c.hojas));
    EXPECT_EQ(Textos(), c.mensajes);
    // guardado is expected true even though each of these runs stops early.
    EXPECT_TRUE(r.guardado);
  }
  EXPECT_EQ(Uno(QStringLiteral("SELECT Grupo FROM subpartidas WHERE Codigo = '0500'")), "Herramientas 'pesadas'")
      << "the subheadings read before the missing sheet stay";
  // 4501-0002 is excepted because the case with the bad cost stops at row 3, after that row has
  // had its turn. No later row may be there.
  EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM productos_facturacion WHERE IDITEM <> '4501-0002'")), "0");
}

// The trigger refuses a single goods row. The test then checks that nothing of that row remains in
// the goods, product, cost or price tables, or in the workbook, while the rows before and after it
// are stored.
TEST_F(ImportacionLibro, UnaFilaQueFallaQuedaFueraEnteraYLasDemasEntran) {
  Preparar({QStringLiteral("CREATE TRIGGER rechazar_fila BEFORE INSERT ON productos_facturacion FOR EACH ROW "
                           "IF NEW.IDITEM = '4501-0003' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fila rechazada'; END IF"),
            QStringLiteral("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria) VALUES "
                           "('PD', 'Duplicado', 'M', 'R', 'GEN')")});
  Filas filas = CosteoBase();
  // A code of no product whose description, brand and reference another product holds.
  filas.append(QJsonArray{"4501-0006", "NUEVO-9", "Duplicado", "M", "R", "C1", "0001", "UND", 1, "GEN", 0.19, "1", 1, 1, 0, 0, 5});
  // There is no Terceros sheet in this book, and the import still runs to its end: that sheet is
  // optional.
  const QString ruta = Libro({Resumen(), Subpartidas(), Costeo(filas)});
  dialogos().choose(0, QStringLiteral("Ocurrio el error 250: fila rechazada"));
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado\r\nFilas de la hoja << Costeo >> no guardadas: 3"));
  const ResultadoImportacion r = Importar(ruta);
  // The list holds sheet rows, so 3 stands for 4501-0003. Row 4, which has no description, is
  // skipped and does not count as unsaved.
  EXPECT_EQ(r.noGuardadas, QList<int>{3});
  EXPECT_EQ(dialogos().prompts().first().title, "Error importando datos");
  // The prompt must carry the statement that failed. In MySQL a REPLACE fires BEFORE INSERT
  // triggers, which is why the trigger above catches it.
  EXPECT_TRUE(dialogos().prompts().first().sql.startsWith("REPLACE INTO `productos_facturacion`"));
  EXPECT_EQ(Rs(QStringLiteral("SELECT IDITEM, CodProducto FROM productos_facturacion ORDER BY 1")),
            J({"4501-0002|PA", "4501-0005|PB", "4501-0006|PD"}));
  // Each entry is a table with its key column, completed by the IN list. NUEVO-9 must be absent
  // too: the row that carried it was matched to PD, so no product is created under the typed code.
  for (const char* t : {"productos WHERE IdProd", "costos WHERE CodProducto", "preciob WHERE CodProducto",
                        "basepedidos WHERE CodProducto"})
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM %1 IN ('4501-0003', 'NUEVO-9')").arg(QLatin1String(t))), "0") << t;
  const QJsonObject libro = dumpWithOpenpyxl(ruta);
  EXPECT_EQ(Codigo(libro, 3), "") << "the code of a row left out is not written";
  EXPECT_EQ(Codigo(libro, 6), "PD");
}

// After a clean import, one entry item and one sales item are linked to 4501-0002, and a trigger
// refuses any update of sales items. The pricing of the entries must then be undone together with
// that of the sales.
TEST_F(ImportacionLibro, ElSegundoRepreciadoFallidoDeshaceElPrimero) {
  const QString ruta = LibroCompleto();
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  Importar(ruta);
  Preparar({QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha) VALUES ('E-IM', 'IM', '1', "
                           "'2024-03-05')"),
            QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, IdSal, ValorUnit) VALUES "
                           "('IM-1', 'E-IM', 'PA', 1, '4501-0002', 0)"),
            QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha) VALUES ('S-TV', 'TV', '1', "
                           "'2024-03-06')"),
            QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant, IdEnt, ValorUnit) VALUES "
                           "('TV-1', 'S-TV', 'PA', 1, '4501-0002', 0)"),
            QStringLiteral("CREATE TRIGGER rechazar_precio BEFORE UPDATE ON itemssalidas FOR EACH ROW "
                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'precio rechazado'")});
  dialogos().choose(0).answer(Answer::Ok, QStringLiteral("Proceso terminado, con errores"));
  Importar(ruta);
  // Had the first update stayed, this would read 48771.2928, the price the same goods row gives in
  // the re-import test.
  EXPECT_EQ(Uno(QStringLiteral("SELECT ValorUnit FROM itemsentradas WHERE IdEntrada = 'IM-1'")), "0.0000");
}

// The clean result is recorded first and its goods and new product are deleted. The import is then
// cut and run once more, and both pictures must match the recorded ones.
TEST_F(ImportacionLibro, UnaConexionCortadaAMitadYOtraImportacionDejanLaTablaComoUnaLimpia) {
  const QString ruta = LibroCompleto();
  // The clean import, as a second company would get it, read first.
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  // The clean run uses a book of its own, so the codes it writes go to limpio.xlsx and 4501.xlsx
  // still has its empty code cells for the interrupted run.
  Importar(LibroCompleto(QStringLiteral("limpio.xlsx")));
  const std::string limpia = FilasTabla();
  const std::string productos = Rs(QStringLiteral("SELECT IdProd, NomProd FROM productos ORDER BY 1"));
  // The rows that name the product are deleted before the product itself. Subheadings, third
  // parties and the changes to PA and PB stay as the clean run left them.
  Preparar({QStringLiteral("DELETE FROM productos_facturacion"),
            QStringLiteral("DELETE FROM existencias WHERE CodProducto = '4501-0003'"),
            QStringLiteral("DELETE FROM costos WHERE CodProducto = '4501-0003'"),
            QStringLiteral("DELETE FROM preciob WHERE CodProducto = '4501-0003'"),
            QStringLiteral("DELETE FROM basepedidos WHERE CodProducto = '4501-0003'"),
            QStringLiteral("DELETE FROM productos WHERE IdProd = '4501-0003'")});
  {
    // The connection killed inside the second goods row's unit, after its product went in.
    zbt::test::CorteEnSentencia corte(*sql_, ed_, 14);
    // The enclosing block destroys corte before the next import, which has to run without
    // interference.
    dialogos().reset();
    dialogos().answer(Answer::Ok, QStringLiteral("Hoja << Costeo >>, fila 3: "));
    const ResultadoImportacion r = Importar(ruta);
    // Proves that the cut really took place; otherwise the checks that follow would say nothing
    // about an interrupted run.
    EXPECT_TRUE(corte.cortada());
    EXPECT_EQ(r.noGuardadas, QList<int>{3});
  }
  // The product had been inserted in the same unit as its goods row, so losing the connection must
  // take both away.
  EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM productos WHERE IdProd = '4501-0003'")), "0");
  // The question about existing data is expected because the goods row stored before the cut is
  // still there.
  dialogos().choose(0).answer(Answer::Ok, QStringLiteral("Proceso terminado!!!"));
  Importar(ruta);
  EXPECT_EQ(FilasTabla(), limpia);
  EXPECT_EQ(Rs(QStringLiteral("SELECT IdProd, NomProd FROM productos ORDER BY 1")), productos);
}

// The failure is in the second table of a third party: the terceros row is accepted and the
// clientes row refused. The answer decides whether the accepted half is kept.
TEST_F(ImportacionLibro, UnTerceroQueFallaSigueOSeDeshaceEnteroYTermina) {
  Preparar({QStringLiteral("CREATE TRIGGER rechazar_cliente BEFORE INSERT ON clientes FOR EACH ROW "
                           "IF NEW.IdCliente = 'O''BR' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cliente rechazado'; END IF")});
  // The number in brackets is the sheet row, 2 for O'BR.
  const QString pregunta = QStringLiteral("Ocurrio un error insertando la fila [2]\r\ncliente rechazado\r\n\r\n¿Desea continuar con el resto del archivo?");
  // No: the row's third party undone with it, and the run ends before the goods.
  dialogos().answer(Answer::No, pregunta);
  Importar(LibroCompleto());
  EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM terceros WHERE IdTercero = 'O''BR'")), "0");
  EXPECT_EQ(Uno(QStringLiteral("SELECT Nombre FROM terceros WHERE IdTercero = 'C1'")), "Cliente Uno") << "the next row was not read";
  EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM productos_facturacion")), "0");
  // Yes: the row's other statement stays, the next rows and the goods go in.
  dialogos().answer(Answer::Yes, pregunta).answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  Importar(LibroCompleto());
  EXPECT_EQ(Uno(QStringLiteral("SELECT Nombre FROM terceros WHERE IdTercero = 'O''BR'")), "O'Brien");
  EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE IdCliente = 'O''BR'")), "0");
  EXPECT_EQ(Uno(QStringLiteral("SELECT Nombre FROM terceros WHERE IdTercero = 'C1'")), "Cliente Uno {X}");
  // Four goods rows less the one without a description.
  EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM productos_facturacion")), "3");
}

// The trigger refuses updates of PB alone, the product that sheet row 5 is matched to. The same
// failure is answered with Yes and then with No.
TEST_F(ImportacionLibro, UnProductoQueNoSeActualizaPreguntaPorSuFila) {
  Preparar({QStringLiteral("CREATE TRIGGER rechazar_producto BEFORE UPDATE ON productos FOR EACH ROW "
                           "IF OLD.IdProd = 'PB' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'producto bloqueado'; END IF")});
  const QString ruta = Libro({Resumen(), Subpartidas(), Costeo(CosteoBase())});
  // Yes leaves the row out and goes on; No ends the run there.
  dialogos().answer(Answer::Yes, QStringLiteral("250: producto bloqueado\r\n¿Desea continuar?"));
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado\r\nFilas de la hoja << Costeo >> no guardadas: 5"));
  ResultadoImportacion r = Importar(ruta);
  EXPECT_EQ(r.noGuardadas, QList<int>{5});
  // The title gives the sheet row and the product code, which here came from the description, as
  // the cell was empty.
  EXPECT_EQ(dialogos().prompts().first().title, "Error en Fila 5 << PB >>");
  EXPECT_EQ(Rs(QStringLiteral("SELECT IDITEM FROM productos_facturacion ORDER BY 1")), J({"4501-0002", "4501-0003"}));
  dialogos().reset();
  dialogos().choose(0).answer(Answer::No, QStringLiteral("producto bloqueado"));
  r = Importar(ruta);
  EXPECT_EQ(r.noGuardadas, QList<int>{5});
  // The two prompts are the choice about existing data and the question for row 5.
  EXPECT_EQ(dialogos().prompts().size(), 2) << "no closing message after No";
}

// Two books with the same goods are imported through two separate environments. Neither starts
// with a code for the drill, so the second import must find the product by description, brand and
// reference and reuse 4501-0003.
TEST_F(ImportacionLibro, OtroPuestoQueImportaLaMismaSalidaLaReemplazaSinDuplicarProductos) {
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  Importar(LibroCompleto(QStringLiteral("puesto1.xlsx")));
  const std::string primera = FilasTabla();
  // The second workstation's copy of the workbook carries no codes yet.
  auto otro = OtroEntorno();
  EstadoFacturacion estado;
  dialogos().choose(0).answer(Answer::Ok, QStringLiteral("Proceso terminado!!!"));
  // The options are left at their defaults, so this run has no status callback, unlike those made
  // through Importar().
  ImportarLibro(*otro, SesionActual(), estado, LibroCompleto(QStringLiteral("puesto2.xlsx")), {});
  EXPECT_EQ(FilasTabla(), primera);
  EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM productos WHERE NomProd LIKE 'Taladro%'")), "1");
}

}  // namespace
