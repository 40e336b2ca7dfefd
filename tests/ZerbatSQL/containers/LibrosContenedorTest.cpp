// The container's workbooks on files written by openpyxl and xlwt and read
// back by openpyxl: the costing workbook linked to the container's shipment
// items, the export workbook, and the costing rows imported into
// productos_facturacion (read back with the test's own SQL).
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "../../platform/workbook/PythonFixture.h"
#include "PruebaContenedores.h"
#include "ZerbatSQL/containers/LibrosContenedor.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "platform/workbook/Sheet.h"
#include "platform/workbook/Workbook.h"

using zbt::test::dumpWithOpenpyxl;
using zbt::test::runPython;
using zbt::ui::Answer;

namespace {

// A costing sheet of 18 columns (A to R) after a sheet of notes, active;
// rows from 3 on (row 2 is a note the link never touches). Rows given as
// "row|client|reference|name|brand" on the command line.
const char* const kCosteo = R"py(
import sys, openpyxl, xlwt
ruta, filas = sys.argv[1], sys.argv[2:]
cols = 18 if not ruta.endswith("-corto.xlsx") else 4
if ruta.endswith(".xls"):
    wb = xlwt.Workbook(); notas = wb.add_sheet("Notas"); c = wb.add_sheet("COSTEO")
    put = lambda h, r, k, v: h.write(r - 1, k - 1, v)
else:
    wb = openpyxl.Workbook(); notas = wb.active; notas.title = "Notas"; c = wb.create_sheet("COSTEO")
    put = lambda h, r, k, v: h.cell(row=r, column=k, value=v)
put(notas, 1, 1, "No tocar; -- {X}")
for k in range(1, cols + 1):
    put(c, 1, k, "COL%d" % k)
put(c, 2, 1, "nota de la fila 2")
for f in filas:
    fila, cliente, ref, nombre, marca = f.split("|")
    r = int(fila)
    for k, v in ((3, cliente), (4, ref), (6, nombre), (7, marca)):
        if v != "":
            put(c, r, k, v)
    if cols >= 8:
        put(c, r, 8, 2.5)
wb.save(ruta)
)py";

QByteArray Huella(const QString& ruta) {
  QFile f(ruta);
  f.open(QIODevice::ReadOnly);
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

QJsonObject Celdas(const QJsonObject& libro, const QString& hoja) { return libro[hoja][QStringLiteral("cells")].toObject(); }
QString V(const QJsonObject& celdas, const QString& ref) {
  const QJsonValue v = celdas[ref].toArray().at(1);
  return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
}

}  // namespace

class LibrosContenedor : public PruebaContenedores {
 protected:
  void SetUp() override {
    PruebaContenedores::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // An SB item of the container, a catalogue product no shipment carries.
    Preparar({QStringLiteral("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, UndComercial, UndEmpaque, "
                             "Med1, Med2, Med3) VALUES ('PQ', 'Taladro O''Brien', 'Acme; --', '[X]', 'CT1', 2, 0, 0, 0, 0), "
                             "('PK', 'Cable {X}', 'Luz', 'K-1', 'CT1', 3, 0, 0, 0, 0)")});
    Contenedor(QStringLiteral("C-07"), QStringLiteral("COMPLETO"));
    Salida(QStringLiteral("SB01"), QStringLiteral("C-07"), QStringLiteral("C1"), 2, 10, QStringLiteral("PQ"));
  }
  QString Costeo(const QString& nombre, const QStringList& filas) {
    const QString ruta = carpeta_.filePath(nombre);
    runPython(QString::fromUtf8(kCosteo), QStringList{ruta} + filas);
    return ruta;
  }
  QString Vincular(const QString& ruta) {
    return VincularLibroCosteo(ed_, QStringLiteral("C-07"), QStringLiteral("C-07"), ruta, [this](const QString& t) { estado_ << t; });
  }
};

// The three ways a row is tied, the reference sheets, the summary, and
// nothing else of the workbook changed; a second run changes nothing.
TEST_F(LibrosContenedor, VinculaElCosteoConLosItemsDelContenedor) {
  const QString ruta = Costeo(QStringLiteral("costeo.xlsx"),
                              {QStringLiteral("3|CU1|[X]|Taladro O'Brien|Acme; --"),  // the SB item
                               QStringLiteral("4|cu1|[x]|TALADRO o'brien  |ACME; --"),  // the same, folded
                               QStringLiteral("5|ZZ|K-1|Cable {X}|Luz"),              // only the catalogue
                               QStringLiteral("6|CU1|R|   |Acme"),                    // no name: untouched
                               QStringLiteral("15|CU1|--|Nada 'x'\nde dos líneas|;")});  // neither
  const QJsonObject antes = dumpWithOpenpyxl(ruta);
  EXPECT_EQ(Vincular(ruta), ruta);
  const QJsonObject libro = dumpWithOpenpyxl(ruta);
  EXPECT_EQ(libro["_order"].toVariant().toStringList(),
            QStringList({"UnidadesCom", "Categorias", "Resumen", "Notas", "COSTEO"}));
  for (const char* hoja : {"UnidadesCom", "Categorias"}) EXPECT_EQ(libro[hoja]["state"].toString(), "hidden") << hoja;
  EXPECT_EQ(libro["Resumen"]["state"].toString(), "visible");
  const QJsonObject r = Celdas(libro, QStringLiteral("Resumen"));
  EXPECT_EQ(QStringList({V(r, "A1"), V(r, "B1"), V(r, "A2"), V(r, "B2"), V(r, "A3"), V(r, "B3")}),
            QStringList({"SALIDA: ", "C-07", "TasaCambio: ", "0", "CampoLlave: ", "IdSalida"}));
  const QJsonObject cat = Celdas(libro, QStringLiteral("Categorias"));
  EXPECT_EQ(QStringList({V(cat, "A1"), V(cat, "B1"), V(cat, "C1")}), QStringList({"IdCategoria", "Descripcion", "ManejaExistencias"}));
  EXPECT_EQ(V(cat, "A2"), sql_->scalar("SELECT IdCategoria FROM categorias ORDER BY IdCategoria LIMIT 1").value_or(""));

  const QJsonObject c = Celdas(libro, QStringLiteral("COSTEO"));
  EXPECT_EQ(QStringList({V(c, "S1"), V(c, "T1"), V(c, "U1"), V(c, "V1"), V(c, "W1")}),
            QStringList({"IDITEM", "CODIGO", "CATEGORIA", "UNDCOMER", "IDSB"}));
  const struct {
    int fila;
    QStringList enlace;
  } casos[] = {
      {3, {"C-07-0003", "PQ", "CT1", "2", "SB01-1"}},
      {4, {"C-07-0004", "PQ", "CT1", "2", "SB01-1"}},
      {5, {"C-07-0005", "PK", "CT1", "3", ""}},
      {6, {"", "", "", "", ""}},
      {15, {"C-07-0015", "C-07-0015", "1000", "1", ""}},
  };
  for (const auto& k : casos) {
    QStringList enlace;
    for (const char* col : {"S", "T", "U", "V", "W"}) enlace << V(c, QString::fromLatin1(col) + QString::number(k.fila));
    EXPECT_EQ(enlace, k.enlace) << k.fila;
  }
  // Every cell the workbook had keeps its value.
  for (const QString& hoja : {QStringLiteral("Notas"), QStringLiteral("COSTEO")}) {
    const QJsonObject previas = Celdas(antes, hoja), ahora = Celdas(libro, hoja);
    for (auto it = previas.begin(); it != previas.end(); ++it) EXPECT_EQ(ahora[it.key()], it.value()) << hoja.toStdString() << it.key().toStdString();
  }
  EXPECT_TRUE(estado_.contains(QStringLiteral(
      "Fila: 3  -  MarcaClt = 'CU1' AND NomProd = 'Taladro O'Brien' AND Marca = 'Acme; --' AND Referencia = '[X]'")));

  const QByteArray huella = Huella(ruta);
  EXPECT_EQ(Vincular(ruta), ruta);
  EXPECT_EQ(Huella(ruta), huella) << "a linked workbook is left as it is";
}

// The connection killed while the items statement waits on the server (the
// items table locked by another session): the read reconnects and runs it
// again, and the workbook is linked as a clean run links it.
TEST_F(LibrosContenedor, ConexionCortadaConLosItemsEnCamino) {
  const QStringList filas = {QStringLiteral("3|CU1|[X]|Taladro O'Brien|Acme; --"), QStringLiteral("5|ZZ|K-1|Cable {X}|Luz"),
                             QStringLiteral("15|CU1|--|Nada 'x'\nde dos líneas|;")};
  const QString limpio = Costeo(QStringLiteral("limpio.xlsx"), filas), cortado = Costeo(QStringLiteral("cortado.xlsx"), filas);
  EXPECT_EQ(Vincular(limpio), limpio);

  zbt::test::TestConnection bloqueo(*server_);
  ASSERT_TRUE(bloqueo.exec(QStringLiteral("LOCK TABLES `%1`.itemssalidas WRITE").arg(db_->name())));
  const QString id = ValorSesion("CONNECTION_ID()");
  int lecturas = 0, reconexiones = 0;
  const auto alLeer = QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString&) {
    if (++lecturas != 1) return;
    zbt::test::TestConnection otra(*server_);
    EXPECT_TRUE(otra.exec(QStringLiteral("KILL ") + id));
    EXPECT_TRUE(bloqueo.exec(QStringLiteral("UNLOCK TABLES")));
  });
  const auto alReconectar = QObject::connect(&ed_, &zbt::ado::ZbtADO::Reconexion, [&](zbt::ado::ConexionPtr) { ++reconexiones; });
  EXPECT_EQ(Vincular(cortado), cortado);
  QObject::disconnect(alLeer);
  QObject::disconnect(alReconectar);
  EXPECT_EQ(reconexiones, 1);
  const QJsonObject a = dumpWithOpenpyxl(limpio), b = dumpWithOpenpyxl(cortado);
  for (const QString& hoja : {QStringLiteral("COSTEO"), QStringLiteral("Categorias"), QStringLiteral("UnidadesCom")})
    EXPECT_EQ(Celdas(b, hoja), Celdas(a, hoja)) << hoja.toStdString();
  EXPECT_EQ(V(Celdas(b, QStringLiteral("COSTEO")), "W3"), QStringLiteral("SB01-1"));
}

// An .xls is read, and what is saved goes to an .xlsx beside it, told.
TEST_F(LibrosContenedor, UnXlsQuedaComoXlsxAlLado) {
  const QString ruta = Costeo(QStringLiteral("viejo.xls"), {QStringLiteral("3|CU1|[X]|Taladro O'Brien|Acme; --")});
  const QByteArray huella = Huella(ruta);
  dialogos().answer(Answer::Ok, QStringLiteral("se guardó como viejo.xlsx"));
  const QString nuevo = Vincular(ruta);
  EXPECT_EQ(QFileInfo(nuevo).fileName(), QStringLiteral("viejo.xlsx"));
  EXPECT_EQ(Huella(ruta), huella);
  const QJsonObject c = Celdas(dumpWithOpenpyxl(nuevo), QStringLiteral("COSTEO"));
  EXPECT_EQ(V(c, "S3") + V(c, "T3") + V(c, "W3"), QStringLiteral("C-07-0003PQSB01-1"));
}

// A costing sheet that ends before column E is refused and nothing is
// written; a workbook without one gets its reference sheets all the same.
TEST_F(LibrosContenedor, CosteoCortoORausente) {
  const QString corto = Costeo(QStringLiteral("c-corto.xlsx"), {});
  const QByteArray huella = Huella(corto);
  dialogos().answer(Answer::Ok, QStringLiteral("llega solo hasta la columna D"));
  EXPECT_EQ(Vincular(corto), QString());
  EXPECT_EQ(Huella(corto), huella);

  const QString sin = carpeta_.filePath(QStringLiteral("sin.xlsx"));
  runPython(QStringLiteral("import sys, openpyxl\nwb = openpyxl.Workbook()\nwb.active.title = 'Otra'\nwb.save(sys.argv[1])\n"), {sin});
  dialogos().answer(Answer::Ok, QStringLiteral("No existe una Hoja  llamada << COSTEO >>"));
  EXPECT_EQ(Vincular(sin), sin);
  EXPECT_EQ(dumpWithOpenpyxl(sin)["_order"].toVariant().toStringList(), QStringList({"UnidadesCom", "Categorias", "Resumen", "Otra"}));
}

// The export: three sheets in order, the groups of consecutive client and
// supplier pairs, the item columns, P empty without PaisOrigen.
TEST_F(LibrosContenedor, ExportaFacturaRelacionEInformacion) {
  const QString filas =
      QStringLiteral("SELECT %1 IdCliente, 'PR' IdProveedor, %2 NomCliente, 'Proveedor; --' Proveedor, 'C-07' Contenedor, "
                     "DATE('2024-03-05') FechaSal, 'M1' MarcaCliente, %3 Referencia, %4 CantCajas, 12.0 UndEmp, 'UND' UnidadComercial, "
                     "'  fiscal {x} ' NombreFiscal, 'Acme' Marca, 8.5 CostoUS, 10 M1, 20 M2, 30 M3, ' taladro ' NomProd, "
                     "'pq' codproducto, NULL Piezas, %5 IdSalida");
  const QString sql = filas.arg("'A'", "'Cliente ''A'''", "'R-1'", "0", "NULL") + " UNION ALL " +
                      filas.arg("'A'", "'Cliente ''A'''", "'R-2'", "2", "'SB01-1'") + " UNION ALL " +
                      filas.arg("'B'", "'Cliente B'", "'R-3'", "3", "'X'") + " UNION ALL " +
                      filas.arg("'A'", "'Cliente ''A'''", "'R-4'", "1", "'Y'");
  DatosExportacion d;
  for (int i = 0; i < 10; ++i) d.texto[size_t(i)] = QStringLiteral("campo%1").arg(i);
  d.texto[0] = QStringLiteral("C-07");
  d.descripcionCompania = QStringLiteral("Compañía [X]");
  d.detalle = ed_.OpenRS(sql, 1, 3);
  ASSERT_TRUE(d.detalle);
  const auto libro = PrepararExportacion(ed_, d);
  ASSERT_TRUE(libro);
  const QString ruta = carpeta_.filePath(NombreExportacion(QStringLiteral("../C/07..x")));
  EXPECT_EQ(QFileInfo(ruta).fileName(), QStringLiteral("Salida ._C_07.x.xlsx"));
  ASSERT_TRUE(libro->GuardarComo(ruta)) << libro->Error().toStdString();
  const QJsonObject l = dumpWithOpenpyxl(ruta);
  EXPECT_EQ(l["_order"].toVariant().toStringList(), QStringList({"FACTURA", "Relacion de Mcia", "Informacion Gral"}));
  const QJsonObject f = Celdas(l, QStringLiteral("FACTURA"));
  EXPECT_EQ(V(f, "A1"), QStringLiteral("FACTURA COMERCIAL No. C-07"));
  EXPECT_EQ(V(f, "A2"), QStringLiteral("Compañía [X]"));
  EXPECT_EQ(QStringList({V(f, "B14"), V(f, "C14"), V(f, "B15"), V(f, "B16"), V(f, "B17"), V(f, "B18"), V(f, "C18")}),
            QStringList({"CLIENTE:", "Cliente 'A'", "COMPAÑIA:", "CONTENEDOR:", "FACTURA:", "FECHA:", "05/03/2024"}));
  EXPECT_EQ(V(f, "A19") + V(f, "P19") + V(f, "S19"), QStringLiteral("MARCAPaìsOrigenCantNac"));
  // Item rows: the first group (A) on 20 and 21, B from 26 (header) to 32, A again from 37.
  const struct {
    int fila;
    QStringList valores;  // B, C, E, H, L, M, N, O, P, Q, R, S
  } casos[] = {
      {20, {"R-1", "12", "FISCAL {X}", "0", "0", "TALADRO", "PQ", "0", "", "0", "12", "12"}},
      {21, {"R-2", "24", "FISCAL {X}", "2", "12000", "TALADRO", "PQ", "0", "", "SB01-1", "12", "24"}},
      {32, {"R-3", "36", "FISCAL {X}", "3", "18000", "TALADRO", "PQ", "0", "", "X", "12", "36"}},
      {43, {"R-4", "12", "FISCAL {X}", "1", "6000", "TALADRO", "PQ", "0", "", "Y", "12", "12"}},
  };
  for (const auto& k : casos) {
    QStringList v;
    for (const char* col : {"B", "C", "E", "H", "L", "M", "N", "O", "P", "Q", "R", "S"}) v << V(f, QString::fromLatin1(col) + QString::number(k.fila));
    EXPECT_EQ(v, k.valores) << k.fila;
  }
  EXPECT_EQ(V(f, "B26") + V(f, "C26") + V(f, "B37"), QStringLiteral("CLIENTE:Cliente BCLIENTE:"));
  EXPECT_TRUE(f[QStringLiteral("B14")].toArray().at(3).toBool()) << "the group's labels are bold";
  const QJsonObject rel = Celdas(l, QStringLiteral("Relacion de Mcia"));
  EXPECT_EQ(V(rel, "A1"), QStringLiteral("RELACIÓN DE MERCANCÍA FACTURA No. C-07"));
  EXPECT_FALSE(V(rel, "A11").isEmpty()) << "the view's column names";
  const QJsonObject g = Celdas(l, QStringLiteral("Informacion Gral"));
  EXPECT_EQ(QStringList({V(g, "A1"), V(g, "B1"), V(g, "B2"), V(g, "A3"), V(g, "B3"), V(g, "C3")}),
            QStringList({"SALIDA: ", "C-07", "campo1", "Compañia: ", "campo2", "Compañía [X]"}));

  d.detalle = ed_.OpenRS(sql + " LIMIT 0", 1, 3);
  dialogos().answer(Answer::Ok, QStringLiteral("No Hay Registros"));
  EXPECT_FALSE(PrepararExportacion(ed_, d));
}

namespace {

// A linked costing workbook whose link columns sit after a column of notes
// (T to X, not S to W), sheet names in other cases. Rows from argv:
// "row|name|cost|undcomer|category|code|item".
const char* const kVinculado = R"py(
import sys, openpyxl
ruta, tasa, filas = sys.argv[1], sys.argv[2], sys.argv[3:]
wb = openpyxl.Workbook()
r = wb.active; r.title = "resumen"
r["A1"] = "SALIDA: "; r["B1"] = "C-07"; r["A2"] = "TasaCambio: "; r["B2"] = float(tasa) if tasa[0].isdigit() else tasa
c = wb.create_sheet("costeo")
for k in range(1, 19):
    c.cell(row=1, column=k, value="COL%d" % k)
for k, t in enumerate(["NOTA", "UNDCOMER", "IDITEM", "CODIGO", "IDSB", "CATEGORIA"]):
    c.cell(row=1, column=19 + k, value=t)
for f in filas:
    fila, nombre, costo, und, cat, cod, item = f.split("|")
    n = int(fila)
    valores = {1: "0001.10", 2: "UND", 3: "CU1", 4: "R-'%d'" % n, 6: nombre, 7: "Acme; --", 8: 2, 15: 10.5, 17: 0.19,
               19: "nota", 20: und, 21: item, 22: cod, 23: "", 24: cat}
    for k, v in valores.items():
        if k == 9:
            continue
        c.cell(row=n, column=k, value=(int(v) if k == 20 and v.isdigit() else v))
    c.cell(row=n, column=9, value=float(costo) if costo.replace(".", "").isdigit() else costo)
wb.save(ruta)
)py";

}  // namespace

class ImportacionCosteo : public LibrosContenedor {
 protected:
  QString Libro(const QString& tasa, const QStringList& filas) {
    const QString ruta = carpeta_.filePath(QStringLiteral("vinculado.xlsx"));
    runPython(QString::fromUtf8(kVinculado), QStringList{ruta, tasa} + filas);
    return ruta;
  }
  QString Tabla() {
    return sql_->rows(QStringLiteral("SELECT IDITEM, Salida, TasaCambio, MarcaClt, CodProducto, NomProd, Marca, Referencia, IdUnd, "
                                     "UnidadCom, IdCategoria, IVA, Cant, CostoUS, PrecioVenta, POSICION FROM productos_facturacion "
                                     "ORDER BY IDITEM"))
        .join(QLatin1Char('\n'));
  }
  const QStringList kFilas = {QStringLiteral("2|Taladro O'Brien|5.678,25|2|CT1|PQ|C-07-0002"),
                              QStringLiteral("3|   |1|1|CT1|PQ|C-07-0003"),  // no name: skipped
                              QStringLiteral("4|FALLA|3|1|CT1|PQ|C-07-0004"),
                              QStringLiteral("5|Cable {X}\nmultilínea|7.25|dos|CT1|PK|C-07-0005"),
                              QStringLiteral("6|Cable [X]\n-- dos líneas|1234.567891|3|CT1|PK|C-07-0006"),
                              QStringLiteral("7|Sin producto|1|1||NO-EXISTE|C-07-0007")};
};

// The rows stored by item identifier; the ones the server or the cells
// refuse are listed with their reason, the others stored.
TEST_F(ImportacionCosteo, GuardaCadaFilaYNombraLasQueNo) {
  Preparar({QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON productos_facturacion FOR EACH ROW "
                           "IF NEW.NomProd = 'FALLA' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fila rechazada'; END IF")});
  const QString ruta = Libro(QStringLiteral("3950.12346"), kFilas);
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  const ResultadoImportacionCosteo r = ImportarDatosCosteo(ed_, ruta);
  EXPECT_EQ(r.guardadas, 2);
  QList<int> fallidas;
  for (const auto& f : r.fallidas) fallidas << f.fila;
  EXPECT_EQ(fallidas, QList<int>({4, 5, 7}));
  const QString aviso = dialogos().prompts().last().text;
  EXPECT_TRUE(aviso.contains(QStringLiteral("Fila 4: fila rechazada"))) << aviso.toStdString();
  EXPECT_TRUE(aviso.contains(QStringLiteral("Fila 5: Hoja << costeo >>, fila 5, celda T5"))) << aviso.toStdString();
  EXPECT_TRUE(aviso.contains(QStringLiteral("Fila 7: "))) << aviso.toStdString();
  EXPECT_EQ(Tabla().toStdString(), QStringLiteral("C-07-0002|C-07|3950.1235|CU1|PQ|Taladro O'Brien|Acme; --|R-'2'|2|UND|CT1|0.19000|2.00|5678.250000|10.5000|0001.10\n"
                                    "C-07-0006|C-07|3950.1235|CU1|PK|Cable [X]\n-- dos líneas|Acme; --|R-'6'|3|UND|CT1|0.19000|2.00|1234.567891|10.5000|0001.10").toStdString());
}

// The summary refused before anything is asked or written; a prior import
// asks before replacing, and No leaves the table as it was.
TEST_F(ImportacionCosteo, ResumenYReimportacion) {
  for (const QString& tasa : {QStringLiteral("0"), QStringLiteral("cero")}) {
    dialogos().answer(Answer::Ok, tasa == "0" ? QStringLiteral("Los datos de la Hoja Resumen estan incorrectos") : QStringLiteral("no es un valor"));
    EXPECT_FALSE(ImportarDatosCosteo(ed_, Libro(tasa, kFilas)).corrio);
  }
  EXPECT_EQ(Tabla(), QString());
  const QString ruta = Libro(QStringLiteral("3950"), kFilas);
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  ImportarDatosCosteo(ed_, ruta);
  const QString importada = Tabla();
  Preparar({"UPDATE productos_facturacion SET PrecioVenta = 1"});
  const QString cambiada = Tabla();
  dialogos().answer(Answer::No, QStringLiteral("Parece que ya importo los datos de esta Salida. \n¿Desea reprocesarla?"));
  EXPECT_FALSE(ImportarDatosCosteo(ed_, ruta).corrio);
  EXPECT_EQ(Tabla(), cambiada);
  dialogos().answer(Answer::Yes, QStringLiteral("Desea reprocesarla")).answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  ImportarDatosCosteo(ed_, ruta);
  EXPECT_EQ(Tabla(), importada);
}

// The connection killed before the second REPLACE: it and the rows after it are
// listed as not tried, and a rerun leaves the table as a clean import does.
TEST_F(ImportacionCosteo, ConexionPerdidaYNuevaCorrida) {
  const QString ruta = Libro(QStringLiteral("3950"), kFilas);
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  ImportarDatosCosteo(ed_, ruta);
  const QString limpia = Tabla();
  Preparar({"DELETE FROM productos_facturacion"});

  const QString id = ValorSesion("CONNECTION_ID()");
  int reemplazos = 0;
  const auto conexion = QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString&) {
    if (++reemplazos == 3) {  // after the look-up of earlier rows and the first REPLACE
      zbt::test::TestConnection otra(*server_);
      ASSERT_TRUE(otra.exec(QStringLiteral("KILL ") + id));
    }
  });
  dialogos().answer(Answer::Ok, QStringLiteral("se perdió la conexión"));
  const ResultadoImportacionCosteo r = ImportarDatosCosteo(ed_, ruta);
  QObject::disconnect(conexion);
  EXPECT_EQ(r.guardadas, 1);
  EXPECT_NE(Tabla(), limpia);
  dialogos().answer(Answer::Yes, QStringLiteral("Desea reprocesarla")).answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  ImportarDatosCosteo(ed_, ruta);
  EXPECT_EQ(Tabla(), limpia);
}
