// "Importar FV" through the real window: the summary sheet prepared and
// opened, the numbers typed by openpyxl, the invoice sheets imported as
// sales documents of container FV7 and read back with the test's own SQL;
// the cell map beside the workbook or the built-in one; invoices of another
// year; a sheet that fails left whole out and tried again; an .xls input.
#include "PruebaFacturasLibro.h"
#include "ZerbatSQL/containers/HojaFactura.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/workbook/Sheet.h"
#include "tests/support/TodoONada.h"

namespace {

const QString kBasica = QStringLiteral("¿Desea usar una configuracion basica?");
const QString kCrear = QStringLiteral("No se encontro la Hoja Resumen, ¿Desea crearla ahora?");
const QString kTitulos = QStringLiteral("HOJA|MARCA|NUMERO|FECHA|ESTADO|CLIENTE|");

class FacturasLibro : public PruebaFacturasLibro {
 protected:
  void SetUp() override {
    PruebaFacturasLibro::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    salida_ = QStringLiteral("FV7");
    Bienes({{"FV7-1", "O'BR", "PA", "R-1", "5"},
            {"FV7-2", "O'BR", "PB", "R-1", "3"},
            {"FV7-3", "O'BR", "PB", "R;'X", "7"},
            {"FV7-6", "O'BR", "PC", "R;'X", "3.3"},
            {"FV7-4", "C1", "PA", "[X]", "1234567.89"},
            {"FV7-5", "ZZ", "PB", "Z", "2"}});
  }
  // The preparation pass on the built-in map: asked, saved and opened.
  void PrepararLibro(const QString& ruta) {
    Archivo(ruta).answer(Answer::Yes, kBasica).answer(Answer::Yes, kCrear).openWith();
    ImportarFV();
    EXPECT_EQ(dialogos().openedWithProgram(), QStringList{ruta});
  }
};

// Without ConfigFV.ini (Yes): "Resumen" first with a row per sheet; the typed
// numbers imported; a second run imports nothing more.
TEST_F(FacturasLibro, PreparaImportaYNoRepite) {
  const QString ruta = Libro(QStringLiteral("facturas.xlsx"),
                             {Hoja("O'BR 1", " fv7 - o'br ", "2024-03-12",
                                   {{3, "R-1"}, {3, "R-1"}, {3.3, "R;'X"}, {2, "NOEXISTE"}, {"fin", "R-1"}, {7, "R-1"}}),
                              Hoja("Vacía", QJsonValue(), "2024-03-12", {{1, "R-1"}}),
                              Hoja("C1", "FV7-C1", "2024-03-15", {{1234567.89, "[X]"}}),
                              Hoja("ZZ", "FV7-ZZ", "2024-03-20", {{2, "Z"}})});
  PrepararLibro(ruta);
  EXPECT_EQ(J(Resumen(ruta)), J({"Resumen,O'BR 1,Vacía,C1,ZZ", kTitulos + "",
                                        "O'BR 1|o'br||12/mar/2024|PREPARADO|Cliente O'Brien|",
                                        "Vacía||||ERROR|PARECE QUE ESTA HOJA NO ES UNA FACTURA|",
                                        "C1|C1||15/mar/2024|PREPARADO|Cliente Uno |", "ZZ|ZZ||20/mar/2024|ERROR|NO EXISTE|"}));
  EXPECT_TRUE(Documentos().isEmpty());

  // The user types the numbers; "preparado " in lower case and a brand with no third party set by hand.
  Teclear(ruta, {{"C2", "FV-101"}, {"C4", 1001}, {"E4", "preparado "}, {"C5", "FV-103"}, {"E5", "PREPARADA"}});
  dialogos().reset();
  Archivo(ruta).answer(Answer::Yes, kBasica).answer(Answer::Ok, "La siguiente Referencia no se encontró: \r\nNOEXISTE");
  ImportarFV();
  const QStringList documentos = Documentos();
  EXPECT_EQ(J(documentos),
            J({"FV|1001|2024-03-15|C1|1|2403|1|FV7|PA|1234567.8900|1500.2500|0.1900|FV7-4|1",
                         "FV|FV-101|2024-03-12|O'BR|1|2403|1|FV7|PB|3.0000|1500.2500|0.1900|FV7-2|1",
                         "FV|FV-101|2024-03-12|O'BR|1|2403|1|FV7|PA|3.0000|1500.2500|0.1900|FV7-1|1",
                         "FV|FV-101|2024-03-12|O'BR|1|2403|1|FV7|PC|3.3000|1500.2500|0.1900|FV7-6|1",
                         "FV|FV-103|2024-03-20|CV|1|2403|1|FV7|PB|2.0000|1500.2500|0.1900|FV7-5|1"}));
  EXPECT_EQ(Uno("SELECT MAX(i.Orden) - MIN(i.Orden) FROM itemssalidas i JOIN documentossalida d ON IdDocSal = DocRelacionado "
                "WHERE NumeroDoc = 'FV-101'"),
            "2")
      << "the line whose reference was not found keeps its place, the rows after the end are not read";
  EXPECT_EQ(J(Resumen(ruta)), J({"Resumen,O'BR 1,Vacía,C1,ZZ", kTitulos + "",
                                        "O'BR 1|o'br|FV-101|12/mar/2024|IMPORTADA|Cliente O'Brien|",
                                        "Vacía||||ERROR|PARECE QUE ESTA HOJA NO ES UNA FACTURA|",
                                        "C1|C1|1001|15/mar/2024|IMPORTADA|Cliente Uno |", "ZZ|ZZ|FV-103|20/mar/2024|IMPORTADA|NO EXISTE|"}));

  dialogos().reset();
  Archivo(ruta).answer(Answer::Yes, kBasica);
  ImportarFV();
  EXPECT_EQ(Documentos(), documentos);
  EXPECT_EQ(J(Avisos()), J({kBasica}));
}

// ConfigFV.ini beside the workbook, keys in any case, other cells: lines end
// at column A even when the quantities stand in B; a quantity that is no
// number refuses its sheet; a missing number or date is remarked.
TEST_F(FacturasLibro, MapaDelArchivoYHojasRechazadas) {
  archivo(QStringLiteral("ConfigFV.ini"), QStringLiteral("[VARIABLES]\r\nID = B2\r\nfecha=B3\r\n\tCANT\t = B6\r\n"
                                                         "referencia = C6\r\n[OTRA]\r\nId = J11\r\n"));
  const auto hoja = [](const char* nombre, const char* id, QJsonObject lineas) {
    lineas["B2"] = id;
    lineas["B3"] = QJsonObject{{"d", "2024-03-12"}};
    return QJsonArray{nombre, lineas};
  };
  const QString ruta = Libro(QStringLiteral("mapa.xlsx"),
                             {hoja("buena", "FV7-C1", {{"A6", 1}, {"B6", 2.5}, {"C6", "[X]"}, {"B7", 9}, {"C7", "[X]"}}),
                              hoja("mala", "FV7-O'BR", {{"A6", 1}, {"B6", 1}, {"C6", "R-1"}, {"A7", 2}, {"B7", "tres"}, {"C7", "R-1"}}),
                              hoja("sin numero", "FV7-O'BR", {{"A6", 1}, {"B6", 1}, {"C6", "R-1"}})});
  Archivo(ruta).answer(Answer::Yes, kCrear).openWith();
  ImportarFV();
  Teclear(ruta, {{"C2", "FV-1"}, {"C3", "FV-2"}});
  Archivo(ruta);
  ImportarFV();
  EXPECT_EQ(J(Documentos()), J({"FV|FV-1|2024-03-12|C1|1|2403|1|FV7|PA|2.5000|1500.2500|0.1900|FV7-4|1"}));
  const QStringList r = Resumen(ruta);
  ASSERT_EQ(r.size(), 5);
  EXPECT_EQ(r[2].toStdString(), "buena|C1|FV-1|12/mar/2024|IMPORTADA|Cliente Uno |");
  EXPECT_EQ(r[3].toStdString(), "mala|O'BR|FV-2|12/mar/2024|PREPARADO|ERROR|La cantidad de la fila 7 de la hoja [mala] no es un número: tres");
  EXPECT_EQ(r[4].toStdString(), "sin numero|O'BR||12/mar/2024|PREPARADO|FALTA NUMERO DE FACTURA|");
  EXPECT_EQ(J(Avisos()), J({kCrear}));
}

// A sheet of another container stops the preparation before anything is saved.
TEST_F(FacturasLibro, OtroContenedorNoGuardaNada) {
  const QString ruta = Libro(QStringLiteral("otro.xlsx"), {Hoja("A", "FV7-C1", "2024-03-12", {{1, "[X]"}}),
                                                           Hoja("B", "FV8-C1", "2024-03-12", {{1, "[X]"}})});
  const QByteArray antes = [&] { QFile f(ruta); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  Archivo(ruta).answer(Answer::Yes, kBasica).answer(Answer::Yes, kCrear);
  dialogos().answer(Answer::Ok, "La hoja [B] no Corresponde al Contenedor << FV7 >>");
  ImportarFV();
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), antes);
  EXPECT_TRUE(dialogos().openedWithProgram().isEmpty());

  // No to the built-in map, a cancelled file dialog: nothing at all.
  dialogos().reset();
  Archivo(ruta).answer(Answer::No, kBasica).answer(Answer::Ok, "Debe crear el Archivo ConfigFV.ini");
  ImportarFV();
  dialogos().cancelFile();
  QTest::mouseClick(ventana_->ChameleonBtn1(), Qt::LeftButton);
  EXPECT_EQ(Avisos().size(), 2) << J(Avisos());
}

// Invoices of another year: remarked with a database per year, otherwise
// asked; the month code follows the invoice's date.
TEST_F(FacturasLibro, OtroAnio) {
  const struct {
    const char* caso;
    bool porAnio;
    std::optional<Answer> respuesta;
    QStringList documentos;
    const char* cliente;
  } casos[] = {
      {"one database per year", true, std::nullopt, {}, "ESTA FACTURA PERTENECE A UN AÑO DIFERENTE"},
      {"asked, No", false, Answer::No, {}, "Cliente Uno "},
      {"asked, Yes", false, Answer::Yes, {"FV|FV-9|2012-03-05|C1|1|1203|1|FV7|PA|1.0000|1500.2500|0.1900|FV7-4|1"}, "Cliente Uno "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    dialogos().reset();
    Programa().BDPorAnio = c.porAnio;
    const QString ruta = Libro(QStringLiteral("anio-%1.xlsx").arg(c.porAnio), {Hoja("C1", "FV7-C1", "2012-03-05", {{1, "[X]"}})});
    PrepararLibro(ruta);
    Teclear(ruta, {{"C2", "FV-9"}});
    Archivo(ruta).answer(Answer::Yes, kBasica);
    if (c.respuesta)
      dialogos().answer(*c.respuesta, "ESTA FACTURA PERTENECE A UN AÑO DIFERENTE\r\n¿Desea importarla de todas maneras?");
    ImportarFV();
    EXPECT_EQ(J(Documentos()), J(c.documentos));
    EXPECT_EQ(Resumen(ruta).value(2).section(u'|', 5, 5).toStdString(), c.cliente) << J(Resumen(ruta));
  }
  Programa().BDPorAnio = false;
}

// A failing second item leaves nothing of the sheet and marks its row; the
// next run imports it. Then a connection killed before each statement.
TEST_F(FacturasLibro, TodoONadaPorHoja) {
  const QString ruta = Libro(QStringLiteral("todo.xlsx"), {Hoja("O'BR", "FV7-O'BR", "2024-03-12", {{3, "R-1"}, {3.3, "R;'X"}})});
  PrepararLibro(ruta);
  Teclear(ruta, {{"C2", "FV-7"}});
  const QString inicial = carpeta_.filePath(QStringLiteral("todo-inicial.xlsx"));
  ASSERT_TRUE(QFile::copy(ruta, inicial));
  const auto estado = [this] {
    return Documentos() + sql_->rows("SELECT COUNT(*) FROM itemssalidas") +
           sql_->rows("SELECT COUNT(*) FROM documentos WHERE Tabla = 'documentossalida'");
  };
  const QStringList nada = estado();

  Preparar({"CREATE TRIGGER falla_item BEFORE INSERT ON itemssalidas FOR EACH ROW "
            "IF NEW.CodProducto = 'PC' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'item rechazado'; END IF"});
  Archivo(ruta).answer(Answer::Yes, kBasica).answer(Answer::Ok, "item rechazado");
  ImportarFV();
  EXPECT_EQ(estado(), nada);
  const QString fila = Resumen(ruta).value(2);
  EXPECT_TRUE(fila.startsWith("O'BR|O'BR|FV-7|12/mar/2024|PREPARADO|ERROR|Ocurrio el error ")) << fila.toStdString();
  EXPECT_TRUE(fila.endsWith("item rechazado")) << fila.toStdString();
  Preparar({"DROP TRIGGER falla_item"});
  Archivo(ruta).answer(Answer::Yes, kBasica);
  ImportarFV();
  EXPECT_EQ(Documentos().size(), 2);
  EXPECT_EQ(Resumen(ruta).value(2).section(u'|', 4, 4), "IMPORTADA");

  zbt::test::TodoONada(*sql_, {.inicio =
                                   [&] {
                                     Preparar({"DELETE FROM itemssalidas", "DELETE FROM documentossalida",
                                               "DELETE FROM documentos WHERE Tabla = 'documentossalida'"});
                                     QFile::remove(ruta);
                                     QFile::copy(inicial, ruta);
                                   },
                               .estado = estado,
                               .correr =
                                   [&](int k, const zbt::test::Cortar& cortar) {
                                     cortar(ed_);
                                     Archivo(ruta).answer(Answer::Yes, kBasica);
                                     if (k > 0) dialogos().answer(Answer::Ok, "Ocurrio el error");
                                     ImportarFV();
                                   }});
}

// An .xls is read, its summary saved as an .xlsx beside it (told), which the
// next run imports.
TEST_F(FacturasLibro, UnXlsSigueEnSuXlsx) {
  const QString xls = carpeta_.filePath(QStringLiteral("viejas.xls"));
  zbt::test::runPython(QStringLiteral("import sys, datetime, xlwt\nwb = xlwt.Workbook()\nh = wb.add_sheet('C1')\n"
                                      "h.write(10, 9, 'FV7-C1')\n"
                                      "h.write(14, 3, datetime.datetime(2024, 3, 12), xlwt.easyxf(num_format_str='DD/MM/YYYY'))\n"
                                      "h.write(17, 0, 4)\nh.write(17, 3, '[X]')\nwb.save(sys.argv[1])"),
                       {xls});
  const QString xlsx = carpeta_.filePath(QStringLiteral("viejas.xlsx"));
  Archivo(xls).answer(Answer::Yes, kBasica).answer(Answer::Yes, kCrear);
  dialogos().answer(Answer::Ok, "se guardó como viejas.xlsx").openWith();
  ImportarFV();
  EXPECT_EQ(dialogos().openedWithProgram(), QStringList{xlsx});
  Teclear(xlsx, {{"C2", "FV-4"}});
  Archivo(xlsx).answer(Answer::Yes, kBasica);
  ImportarFV();
  EXPECT_EQ(J(Documentos()), J({"FV|FV-4|2024-03-12|C1|1|2403|1|FV7|PA|4.0000|1500.2500|0.1900|FV7-4|1"}));
}

// Two workstations import sheets of the same container: each document gets
// its own id and orders, and the goods row serves both.
TEST_F(FacturasLibro, DosPuestos) {
  zbt::basic::ZbtDividirSeccion mapa;
  mapa.ConfigSeccion(zbt::basic::ZbtCadenas::MidSeccion(MapaCeldasBasico(), QStringLiteral("VARIABLES")));
  zbt::workbook::Sheet hoja(QStringLiteral("C1"));
  hoja.setValue(11, 10, QStringLiteral("FV7-C1"));
  hoja.setValue(18, 1, 2.0);
  hoja.setValue(18, 4, QStringLiteral("[X]"));
  const auto otro = OtroEntorno();
  for (zbt::ado::ZbtADO* ed : {&ed_, otro.get(), &ed_}) {
    QString msg;
    const EntornoHojaFV entorno{*ed, SesionActual(), ventana_->Estado(), {}};
    EXPECT_TRUE(ImportarHojaFactura(entorno, hoja, {QStringLiteral("C1"), QStringLiteral("FV-2"), QDate(2024, 3, 12)}, msg, &mapa))
        << msg.toStdString();
  }
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', COUNT(DISTINCT IdDocSal), COUNT(DISTINCT Orden)) FROM documentossalida"), "3|3");
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', COUNT(DISTINCT Orden), COUNT(DISTINCT IdSalida), SUM(Cant)) FROM itemssalidas"),
            "3|3|6.0000");
}

}  // namespace
