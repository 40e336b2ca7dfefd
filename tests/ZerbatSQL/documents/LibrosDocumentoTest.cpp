// The documents window's workbooks, through the real window and its panel
// buttons: the packing list of an entry (panel 2) read back with openpyxl,
// and a purchase's items read from sheets written by openpyxl and xlwt
// (panel 1), the items read back with the test's own SQL.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

#include "../../platform/workbook/PythonFixture.h"
#include "Pulsar.h"
#include "ScriptedDialogs.h"
#include "SesionEntradas.h"
#include "TodoONada.h"
#include "ZerbatSQL/controls/RejillaEsp.h"

using zbt::test::dumpWithOpenpyxl;
using zbt::test::runPython;
using zbt::ui::Answer;

namespace {

// A workbook of one sheet of items after a sheet of notes; the sheet's rows
// as "cell=value;cell=value" (numbers written as numbers).
const char* const kHoja = R"py(
import sys, openpyxl, xlwt
ruta, hoja, filas = sys.argv[1], sys.argv[2], sys.argv[3:]
def num(v):
    try: return float(v)
    except ValueError: return v
if ruta.endswith(".xls"):
    wb = xlwt.Workbook(); wb.add_sheet("Notas"); h = wb.add_sheet(hoja)
    from openpyxl.utils.cell import coordinate_from_string, column_index_from_string
    def put(ref, v):
        c, r = coordinate_from_string(ref); h.write(r - 1, column_index_from_string(c) - 1, num(v))
else:
    wb = openpyxl.Workbook(); wb.active.title = "Notas"; h = wb.create_sheet(hoja)
    def put(ref, v): h[ref] = num(v)
for f in filas:
    for par in f.split(";"):
        ref, v = par.split("=", 1)
        put(ref, v)
wb.save(ruta)
)py";

QString Celda(const QJsonObject& celdas, const QString& ref) {
  const QJsonValue v = celdas[ref].toArray().at(1);
  return v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString();
}

}  // namespace

class LibrosDocumento : public zbt::test::SesionEntradas {
 protected:
  QString etiqueta() const override { return QStringLiteral("lbd"); }
  void SetUp() override {
    SesionEntradas::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(carpeta_.isValid());
    Preparar({"DELETE FROM documentosentrada", "DELETE FROM itemsentradas",
              "REPLACE INTO unidadescom (IdUnidad, Descripcion) VALUES (1, 'UNIDAD'), (2, 'CAJA {X}')",
              "UPDATE productos SET UndComercial = 1, Marca = 'Acme; --', Referencia = '[X]', "
              "NombreEspMin = ' Uno | Dos |Tres| Cuatro' WHERE IdProd = 'P1'",
              "UPDATE productos SET UndComercial = 2, Marca = '', Referencia = 'R2', NombreEspMin = NULL WHERE IdProd = 'P2'",
              "UPDATE productos SET UndComercial = 1, Marca = NULL, Referencia = NULL, NombreEspMin = 'Solo' WHERE IdProd = 'P3'",
              "REPLACE INTO productos (IdProd, NomProd, UndComercial) VALUES ('P4', 'Sin unidad', 9)"});
  }
  QString Libro(const QString& nombre, const QString& hoja, const QStringList& filas) {
    const QString ruta = carpeta_.filePath(nombre);
    runPython(QString::fromUtf8(kHoja), QStringList{ruta, hoja} + filas);
    return ruta;
  }
  QStringList Items(const QString& doc) {
    return Filas("SELECT CONCAT_WS('|', CodProducto, Cant * 1e0, ValorUnit * 1e0, IdEntrada = CONCAT(DocRelacionado, '-', Orden), "
                 "IdEntrada) FROM itemsentradas WHERE DocRelacionado = " +
                 Texto(doc) + " ORDER BY Orden");
  }
  QTemporaryDir carpeta_;
};

// The packing list: titles in row 10, the items in line order from row 11
// (the one whose product has no unit left out), the pieces of NombreEspMin
// trimmed (the fourth dropped), empty cells for Nulls, amounts to the last
// digit. An existing name brings the notice and a second dialog.
TEST_F(LibrosDocumento, ListaDeEmpaqueLeidaConOpenpyxl) {
  Preparar({"INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc) VALUES ('E''1', 'EN', '7')",
            "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, CantCajas, UndEmp, CostoUS) VALUES "
            "('E''1-3', 'E''1', 3, 'P1', 2, 5, 12345.6789), ('E''1-1', 'E''1', 1, 'P2', NULL, 1, 2.5), "
            "('E''1-2', 'E''1', 2, 'P3', 1, 4, NULL), ('E''1-4', 'E''1', 4, 'P4', 1, 1, 1)"});
  auto v = Abrir("FORMS01", "P0105");
  ASSERT_TRUE(v);
  ASSERT_EQ(v->Botones->IdRS.toString(), "E'1");
  const QString ocupado = carpeta_.filePath("ocupado.xlsx");
  QFile(ocupado).open(QIODevice::WriteOnly);
  const QString destino = carpeta_.filePath("lista; {X}.xls");
  dialogos().savePath(ocupado);
  dialogos().answer(Answer::Ok, "Ya existe otro archivo con el mismo nombre, por favor elija otro nombre.");
  dialogos().savePath(destino);
  dialogos().openWith();
  Clic(*v, "Bt5_1");
  EXPECT_FALSE(dialogos().pending());
  const zbt::test::Prompt& dialogo = dialogos().prompts().first();
  EXPECT_EQ(dialogo.title, "Exportando datos de Lista de Empaque a MS Excel");
  EXPECT_TRUE(dialogo.defaultValue.endsWith("/Excel/EB No 7.xlsx")) << dialogo.defaultValue.toStdString();
  const QString guardado = carpeta_.filePath("lista; {X}.xlsx");
  ASSERT_TRUE(QFileInfo::exists(guardado));
  EXPECT_EQ(QFileInfo(ocupado).size(), 0) << "the existing file is left alone";
  ASSERT_EQ(dialogos().openedWithProgram().size(), 1);
  EXPECT_TRUE(dialogos().openedWithProgram().first().endsWith("lista; {X}.xlsx"));

  const QJsonObject libro = dumpWithOpenpyxl(guardado);
  ASSERT_TRUE(libro.contains("FACTURA"));
  const QJsonObject c = libro["FACTURA"]["cells"].toObject();
  const QStringList titulos{"CANT", "UNDCOM", "MARCA", "REFERENCIA", "DESCRIPCION", "Vr.UNIT", "Vr. TOTAL", "MarcaPI", "ReferenciaPI",
                            "NombrePI", "IDENTRADA"};
  for (int i = 0; i < titulos.size(); ++i) EXPECT_EQ(Celda(c, QChar('A' + i) + QString("10")), titulos[i]);
  const struct {
    int fila;
    QStringList valores;  // A to K; "" an empty cell
  } filas[] = {
      {11, {"", "CAJA {X}", "", "R2", "Tuerca [X]; --", "2.5", "", "", "", "", "E'1-1"}},
      // openpyxl leaves the carriage return as the file escapes it.
      {12, {"4", "UNIDAD", "", "", "Linea_x000D_\nDos", "", "", "", "", "Solo", "E'1-2"}},
      {13, {"10", "UNIDAD", "Acme; --", "[X]", "Martillo '{X}'", "12345.6789", "123456.789", "Dos", "Tres", "Uno",
            "E'1-3"}},
  };
  for (const auto& f : filas)
    for (int i = 0; i < f.valores.size(); ++i)
      EXPECT_EQ(Celda(c, QChar('A' + i) + QString::number(f.fila)).toStdString(), f.valores[i].toStdString()) << f.fila << " " << i;
  for (const QString& ref : c.keys()) {
    const int fila = ref.mid(1).toInt();
    EXPECT_TRUE(fila >= 10 && fila <= 13) << ref.toStdString() << ": rows 1 to 9 and past the last item stay empty";
  }
}

// Nothing to list writes nothing and asks nothing; a cancel at either
// dialog leaves no file and opens nothing.
TEST_F(LibrosDocumento, SinItemsOCanceladoNoDejaArchivo) {
  Preparar({"INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc) VALUES ('E-0', 'EN', '1'), ('E-1', 'EN', '2')",
            "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, CantCajas, UndEmp, CostoUS) VALUES "
            "('E-0-1', 'E-0', 1, 'P4', 1, 1, 1), ('E-1-1', 'E-1', 1, 'P1', 1, 1, 1)"});
  auto v = Abrir("FORMS01", "P0105");
  ASSERT_TRUE(v);
  ASSERT_EQ(v->Botones->IdRS.toString(), "E-0");
  dialogos().answer(Answer::Ok, "No Hay Registros");
  Clic(*v, "Bt5_1");
  Preparar({"DELETE FROM documentosentrada WHERE IdDocEnt = 'E-0'"});
  v = Abrir("FORMS01", "P0105");
  ASSERT_TRUE(v);
  ASSERT_EQ(v->Botones->IdRS.toString(), "E-1");
  const QString ocupado = carpeta_.filePath("ocupado.xlsx");
  QFile(ocupado).open(QIODevice::WriteOnly);
  dialogos().cancelFile(zbt::ui::PromptKind::SaveFile);
  Clic(*v, "Bt5_1");
  dialogos().savePath(ocupado);
  dialogos().answer(Answer::Ok, "Ya existe otro archivo");
  dialogos().cancelFile(zbt::ui::PromptKind::SaveFile);
  Clic(*v, "Bt5_1");
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(QDir(carpeta_.path()).entryList(QDir::Files), QStringList{"ocupado.xlsx"});
  EXPECT_TRUE(dialogos().openedWithProgram().isEmpty());
}

// A purchase's items from the sheet named after its type and number in
// another case, the range starting at C5, headers in another case and
// unknown ones, the reserved columns never read: each item numbered from the
// counter. In an .xls too.
TEST_F(LibrosDocumento, ImportaLaHojaDelDocumento) {
  Preparar({"INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc) VALUES ('F''1', 'FC', '7')",
            "REPLACE INTO consecutivos (tabla, Consecutivo) VALUES ('itemsentradas', 40)"});
  const QStringList filas{"C5=codproducto;D5=CANT;E5=No es campo;F5=valorunit;G5=Orden;H5=DocRelacionado",
                          "C6=P1;D6=2.5;E6=x;F6=10.25;G6=99;H6=OTRO", "C7=P2;D7=1;F7=0.0001", "C8=P3;D8=3;E8=y;F8=7"};
  for (const char* nombre : {"compras.xlsx", "compras.xls"}) {
    SCOPED_TRACE(nombre);
    Preparar({"DELETE FROM itemsentradas"});
    const QString ruta = Libro(nombre, "fc7", filas);
    auto v = Abrir("FORMS02", "P0205");
    ASSERT_TRUE(v);
    ASSERT_EQ(v->Botones->IdRS.toString(), "F'1");
    dialogos().openPath(ruta);
    Clic(*v, "cmdImpFC");
    EXPECT_FALSE(dialogos().pending());
    const QStringList items = Items("F'1");
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0].startsWith("P1|2.5|10.25|1|F'1-")) << items[0].toStdString();
    EXPECT_TRUE(items[1].startsWith("P2|1|0.0001|1|")) << items[1].toStdString();
    EXPECT_TRUE(items[2].startsWith("P3|3|7|1|")) << items[2].toStdString();
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM itemsentradas WHERE Orden = 99 OR DocRelacionado = 'OTRO'"), "0");
  }
}

// Existing items: the three-way question, then what each road leaves. An
// unknown product fails its row: Yes leaves only it out, No rolls back the
// whole import, the delete included. An "IdEntrada" column left of "Orden"
// still gives the key of the row's own number, whatever the cells hold. A cancelled dialog or a missing sheet after
// "Borrar/Importar" keeps the items; "Comparar" ends at once.
TEST_F(LibrosDocumento, LosCaminosDeUnaImportacionSobreItems) {
  Preparar({"INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc) VALUES ('F''1', 'FC', '7')",
            "REPLACE INTO consecutivos (tabla, Consecutivo) VALUES ('itemsentradas', 40)"});
  const QString ruta = Libro("fallo.xlsx", "FC7", {"A1=CodProducto;B1=Cant", "A2=P1;B2=1", "A3=P99;B3=2", "A4=P3;B4=3"});
  const QString guion = Libro("guion.xlsx", "FC7", {"A1=CodProducto;B1=IdEntrada;C1=Orden", "A2=P2;B2=xx;C2=77"});
  const QString otra = Libro("otra.xlsx", "FC8", {"A1=CodProducto", "A2=P1"});
  const QString pregunta = "Este documento ya tiene Items. \rPuede: \r1. Borrar los items actuales e Importar\r2. Dejarlos e "
                           "Importar\r3. Comparar\r¿Que Desea hacer?";
  const QString fila3 = "Ocurrio un error insertando la fila [3]";
  using Paso = std::function<void(zbt::test::ScriptedDialogs&)>;
  const struct {
    const char* nombre;
    Paso respuestas;
    QStringList items;  // CodProducto|IdEntrada
  } casos[] = {
      {"Comparar", [&](auto& d) { d.choose(2, pregunta); }, {"P9|F'1-1"}},
      {"cerrado", [&](auto& d) { d.closeBox(pregunta); }, {"P9|F'1-1"}},
      {"borrar y cancelar", [&](auto& d) { d.choose(0).cancelFile(); }, {"P9|F'1-1"}},
      {"borrar, otra hoja", [&](auto& d) {
         d.choose(0).openPath(otra);
         d.answer(Answer::Ok, "No existe una hoja llamada [FC7]");
       }, {"P9|F'1-1"}},
      {"borrar, fila fallida, No", [&](auto& d) { d.choose(0).openPath(ruta).answer(Answer::No, fila3); }, {"P9|F'1-1"}},
      {"borrar, fila fallida, Si", [&](auto& d) { d.choose(0).openPath(ruta).answer(Answer::Yes, fila3); }, {"P1", "P3"}},
      {"importar, IdEntrada antes de Orden", [&](auto& d) { d.choose(1).openPath(guion); }, {"P2", "P9|F'1-1"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Preparar({"DELETE FROM itemsentradas", "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant) VALUES "
                                           "('F''1-1', 'F''1', 1, 'P9', 1)"});
    auto v = Abrir("FORMS02", "P0205");
    ASSERT_TRUE(v);
    c.respuestas(dialogos());
    Clic(*v, "cmdImpFC");
    EXPECT_FALSE(dialogos().pending());
    // Keys drawn from the counter are shown as the product alone.
    EXPECT_EQ(Filas("SELECT CONCAT_WS('|', CodProducto, IF(IdEntrada = CONCAT('F''1-', Orden) AND Orden > 1, NULL, IdEntrada)) "
                    "FROM itemsentradas WHERE DocRelacionado = 'F''1' ORDER BY CodProducto"),
              c.items);
  }
}

// A purchase approved or pre-approved by another workstation takes no
// import: refused with the edit's own message before anything is asked or
// read, also when the approval lands while this workstation picks its file
// (the rows' transaction reads the purchase again, its row taken). Its items
// and the stock figures stay as they were.
TEST_F(LibrosDocumento, UnDocumentoAprobadoNoRecibeImportacion) {
  Preparar({"INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc) VALUES ('F''1', 'FC', '7')"});
  const QString ruta = Libro("aprobado.xlsx", "FC7", {"A1=CodProducto;B1=Cant;C1=ValorUnit", "A2=P1;B2=1;C2=1"});
  const QString pregunta = "Este documento ya tiene Items.";
  struct AlElegir : zbt::test::ScriptedDialogs {
    std::function<void()> antes;
    zbt::ui::FileResult openFile(const zbt::ui::FileRequest& r) override {
      if (antes) antes();
      return ScriptedDialogs::openFile(r);
    }
  } dialogo;
  zbt::ui::installDialogs(&dialogo);
  const std::shared_ptr<void> devolver(nullptr, [](void*) { zbt::ui::installDialogs(&zbt::test::scriptedDialogs()); });
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  const auto marcar = [&](const char* columna) {
    ASSERT_TRUE(otro->ExecuteSQL(QStringLiteral("UPDATE documentosentrada SET %1 = -1 WHERE IdDocEnt = 'F''1'").arg(columna)))
        << otro->LastErrorDesc().toStdString();
  };
  const struct {
    const char* caso;
    const char* columna;
    bool alElegir;  // the mark lands while the file is picked
    QString aviso;
  } casos[] = {
      {"approved", "Aprobado", false, "Este Documento Ya Fue APROBADO no se puede Modoficar"},
      {"pre-approved", "PreAprobado", false, "Este Documento ya fue PREAPROBADO"},
      {"approved while the file is picked", "Aprobado", true, "Este Documento Ya Fue APROBADO no se puede Modoficar"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar({"UPDATE documentosentrada SET Aprobado = 0, PreAprobado = 0", "DELETE FROM itemsentradas",
              "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant) VALUES ('F''1-1', 'F''1', 1, 'P9', 1)"});
    const QStringList antes = Items("F'1") + Filas("SELECT * FROM existencias ORDER BY 1, 2, 3");
    auto v = Abrir("FORMS02", "P0205");
    ASSERT_TRUE(v);
    dialogo.antes = nullptr;
    if (c.alElegir) {
      dialogo.antes = [&] { marcar(c.columna); };
      dialogo.choose(0, pregunta).openPath(ruta);
    } else {
      marcar(c.columna);
    }
    dialogo.answer(Answer::Ok, c.aviso);
    Clic(*v, "cmdImpFC");
    EXPECT_FALSE(dialogo.pending());
    EXPECT_EQ(dialogo.prompts().last().title, "Importar datos XLS");
    EXPECT_EQ(Items("F'1") + Filas("SELECT * FROM existencias ORDER BY 1, 2, 3"), antes);
  }
}

// A sale's items pressed in through the grid's own import button keep the
// item save's rules that ask nothing. Each line takes its product's VAT
// rate, whatever the sheet says (none in the simplified regime). On a
// ticket, whose item dialog is the counter-sales one, a line under the
// lowest price that dialog allows (the customer's list less the customer
// type's discount; a clearance product's list price; the cost without a
// list price) is told by its row and column, naming the product and that
// price; "Omitir" leaves it out, the others are written and the end counts
// both. A quantity of 0, which that dialog only asks about, is written. On
// an invoice, whose dialog keeps no lowest price, a low price is written and
// a negative price or a quantity of 0 is refused.
TEST_F(LibrosDocumento, LosItemsImportadosSiguenLasReglasDelGuardadoDeItems) {
  Preparar({"REPLACE INTO comprobantes (IdComprobante, Descripcion, Modulo, SubModulo, ManejaIVA) VALUES ('TV', 'TIQUETE', 2, 'SALIDAS', -1)",
            "REPLACE INTO tarifas (IdTar, Descripcion, PorIVA) VALUES (0, 'EXCLUIDO', 0), (3, 'GENERAL', 0.19)",
            "UPDATE productos SET IVA = 3, Origen = 'NAL', Remate = 0 WHERE IdProd = 'P1'",
            "UPDATE productos SET IVA = 0, Origen = 'NAL', Remate = -1 WHERE IdProd = 'P2'",
            "UPDATE productos SET IVA = 3, Origen = 'IMP', Remate = 0 WHERE IdProd = 'P3'",
            "REPLACE INTO productos (IdProd, NomProd, IVA, Origen, Remate) VALUES ('P15', 'QUINCE CIFRAS', 3, 'NAL', 0)",
            "REPLACE INTO preciob (CodProducto, PrecioVenta01, PrecioVenta02) VALUES ('P1', 10000, 9000), ('P2', 6000, 5000), "
            "('P3', 0, 0), ('P15', 0, 123456789012305)",
            "REPLACE INTO costos (CodProducto, CostoVal) VALUES ('P1', 6000), ('P2', 4000), ('P3', 300), ('P15', 1)",
            "REPLACE INTO tiposcliente (IdTipoCliente, TipoCliente, Descuento) VALUES (2, 'MAYORISTA', 0.2)",
            "REPLACE INTO terceros (IdTercero, Nombre) VALUES ('C''{X}', 'CLIENTE ''MAYOR''; --')",
            "REPLACE INTO clientes (IdCliente, TipoCliente) VALUES ('C''{X}', 2)",
            "DELETE FROM itemssalidas",
            "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago) VALUES "
            "('T''1', 'TV', '7', 'C''{X}', 1), ('F''1', 'FV', '8', 'C''{X}', 1)"});
  auto& parametros = SesionActual().ParametrosApp;
  if (!parametros.Existe("MaxDesNal")) parametros.Add("MaxDesNal", "Numero");
  parametros.Item("MaxDesNal").setValor(0.1);
  const QString columnas = "A1=CodProducto;B1=Cant;C1=ValorUnit;D1=DtoDir;E1=IVA";
  const QString omitir = "Ocurrio el error 13: ";
  const struct {
    const char* caso;
    const char *carpeta, *codigo, *tipo, *doc, *regimen;
    QStringList filas;
    QStringList omitidas;  // the refusals answered "Omitir", in row order
    QStringList items;     // CodProducto|Cant|ValorUnit|DtoDir|IVA written
  } casos[] = {
      {"ticket",
       "FORMS03",
       "P0315",
       "TV",
       "T'1",
       "",
       {columnas, "A2=P1;B2=1;C2=7200;D2=0;E2=0.5", "A3=P1;B3=1;C3=7199.99;D3=0", "A4=P1;B4=2;C4=9000;D4=0.25",
        "A5=P2;B5=1;C5=4999;D5=0", "A6=P2;B6=1;C6=5000;D6=0", "A7=P3;B7=1;C7=299;D7=0", "A8=P3;B8=0;C8=300;D8=0",
        // Fifteen digits less 20 %: 98765431209844 on every digit (a double gives 98765431209843.9936,
        // whose whole part lets a peso less pass).
        "A9=P15;B9=1;C9=98765431209844;D9=0", "A10=P15;B10=1;C10=98765431209843;D10=0"},
       {"El precio mínimo de << P1 >> es: $ 7,200.00 Se está intentando vender en: $ 7,199.00 (fila 3, columna C: ValorUnit)",
        "El precio mínimo de << P1 >> es: $ 7,200.00 Se está intentando vender en: $ 6,750.00 (fila 4, columna C: ValorUnit)",
        "El producto << P2 >> está en << REMATE >>: su precio mínimo es: $ 5,000.00 Se está intentando vender en: $ 4,999.00 (fila 5",
        "El precio mínimo de << P3 >> es: $ 300.00 Se está intentando vender en: $ 299.00 (fila 7, columna C: ValorUnit)",
        "El precio mínimo de << P15 >> es: $ 98,765,431,209,844.00 Se está intentando vender en: $ 98,765,431,209,843.00 (fila 10, "
        "columna C: ValorUnit)"},
       {"P1|1|7200|0|0.19", "P2|1|5000|0|0", "P3|0|300|0|0.19", "P15|1|98765431209844|0|0.19"}},
      {"invoice, simplified regime",
       "FORMS03",
       "P0310",
       "FV",
       "F'1",
       "SIMPLIFICADO",
       {columnas, "A2=P1;B2=1;C2=1;D2=0;E2=0.19", "A3=P1;B3=1;C3=-5;D3=0", "A4=P3;B4=0;C4=10;D4=0"},
       {"<< P1 >>: El precio mínimo es: $ 0.00 (fila 3, columna C: ValorUnit)",
        "<< P3 >>: La cantidad debe ser mayor que <<  0  >> (fila 4, columna B: Cant)"},
       {"P1|1|1|0|0"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SesionActual().RegimenEmpresa = QString::fromLatin1(c.regimen);
    const QString ruta = Libro(QString::fromLatin1(c.tipo) + ".xlsx", QString::fromLatin1(c.tipo) + (c.tipo[0] == 'T' ? "7" : "8"), c.filas);
    auto v = Abrir(c.carpeta, c.codigo);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->Botones->IdRS.toString(), QString::fromLatin1(c.doc));
    dialogos().openPath(ruta);
    if (v->Rejilla->TD.isEmpty()) dialogos().type(QString::fromLatin1(c.tipo), "Digite el tipo de comprobante");
    for (const QString& o : c.omitidas) dialogos().answer(Answer::Ignore, omitir + o);
    dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado...\r\nFilas escritas: %1\r\nFilas omitidas: %2")
                                      .arg(c.items.size())
                                      .arg(c.omitidas.size()));
    ASSERT_TRUE(zbt::test::Pulsar(v->Rejilla->BtImp()));
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Filas("SELECT CONCAT_WS('|', CodProducto, Cant + 0e0, ValorUnit + 0e0, DtoDir + 0e0, IVA + 0e0) FROM itemssalidas "
                    "WHERE DocRelacionado = " + Texto(c.doc) + " ORDER BY Orden"),
              c.items);
  }
  SesionActual().RegimenEmpresa.clear();
}

// The connection killed before each statement of the import's transaction
// (the delete, the rows, the commit): the items stay as they were, or all
// are replaced, and each cut run tells its own failure, once: the lost
// connection where a statement of the import was cut, the unfinished
// transaction where the commit was.
TEST_F(LibrosDocumento, UnaConexionPerdidaDejaLosItemsComoEstaban) {
  // Every message box of a run is recorded and acknowledged; the next
  // window's question to reconnect is answered Yes.
  struct Cortes : zbt::test::ScriptedDialogs {
    QStringList textos;
    Answer message(const zbt::ui::MessageRequest& r) override {
      textos << r.title + " | " + r.text;
      return r.text.contains("reconectar") ? Answer::Yes : Answer::Ok;
    }
  } cortes;
  zbt::ui::installDialogs(&cortes);
  const std::shared_ptr<void> devolver(nullptr, [](void*) { zbt::ui::installDialogs(&zbt::test::scriptedDialogs()); });
  Preparar({"INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc) VALUES ('F''1', 'FC', '7')"});
  const QString ruta = Libro("kill.xlsx", "FC7", {"A1=CodProducto;B1=Cant", "A2=P1;B2=1", "A3=P2;B3=2"});
  QMap<int, QStringList> dichos;  // what each run told, by its k
  const int sentencias = zbt::test::TodoONada(
      *sql_, {.inicio =
                  [&] {
                    Preparar({"DELETE FROM itemsentradas", "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, "
                                                           "Cant) VALUES ('F''1-1', 'F''1', 1, 'P9', 1)"});
                  },
              .estado = [&] { return Filas("SELECT CodProducto FROM itemsentradas WHERE DocRelacionado = 'F''1' ORDER BY CodProducto"); },
              .correr =
                  [&](int k, const zbt::test::Cortar& cortar) {
                    auto v = Abrir("FORMS02", "P0205");
                    ASSERT_TRUE(v);
                    cortar(ed_);
                    cortes.choose(0).openPath(ruta);
                    cortes.textos.clear();
                    Clic(*v, "cmdImpFC");
                    dichos[k] = cortes.textos;
                  }});
  EXPECT_GE(sentencias, 3) << "the delete, the rows and the commit";
  EXPECT_EQ(dichos.value(0).join(" || ").toStdString(), "") << "the import that went through tells nothing";
  for (int k = 1; k <= sentencias; ++k)
    EXPECT_EQ(dichos.value(k).join(" || ").toStdString(),
              k < sentencias ? "Importar datos XLS | Ocurrio el error 101: Se perdió la conexión con el servidor durante la consulta"
                             : " | Ocurrió un error finalizando la Transacción")
        << "cut before statement " << k << " of " << sentencias;
}
