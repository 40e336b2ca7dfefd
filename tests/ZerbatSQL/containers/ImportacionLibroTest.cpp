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

const QJsonArray kTitulos = {"IDITEM", "CODIGO", "DESCRIPCION", "MARCAPROD", "REFERENCIA", "CLIENTE", "POSICION", "UNIDAD",
                             "UNDCOMERCIAL", "CATEGORIA", "IVA", "CODIGO_IVA", "CANT", "COSTOUS", "COSTOBASE", "GASTO",
                             "PRECIOVENTA"};

// The goods of container 4501 as the preparation leaves them: an existing
// product by its code, a new one with the system's markers in its texts and
// amounts typed with a decimal comma, a row without description, and an
// existing product found by its trimmed description, brand and reference.
Filas CosteoBase() {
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
  void SetUp() override {
    PruebaContenedores::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({QStringLiteral("UPDATE subpartidas SET Sinc = 'S' WHERE Codigo = '0001'"),
              QStringLiteral("UPDATE productos SET Origen = 'NAL'")});
  }

  // A workbook of the given sheets, each a list of rows.
  QString Libro(const QList<QPair<QString, Filas>>& hojas, const QString& nombre = QStringLiteral("4501.xlsx")) {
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
  static QPair<QString, Filas> Resumen(const QJsonValue& salida = "4501", const QJsonValue& tasa = 3950.5) {
    return {QStringLiteral("Resumen"), {{"SALIDA: ", salida}, {"TasaCambio: ", tasa}}};
  }
  static QPair<QString, Filas> Costeo(Filas filas, const QJsonArray& titulos = kTitulos) {
    filas.prepend(titulos);
    return {QStringLiteral("COSTEO"), filas};
  }
  static QPair<QString, Filas> Subpartidas() {
    return {QStringLiteral("SubPartidas"),
            {{"CODIGO", "GRUPO", "ARANCEL", "IVA"}, {"0500", "Herramientas 'pesadas'", 0.05, 0.19}, {"0001", "GENERAL; --", 0, "0,19"},
             {"  ", "nada", 1, 1}}};
  }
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

  ResultadoImportacion Importar(const QString& ruta) {
    OpcionesImportacion o;
    o.estado = [this](const QString& t) { estado_ << t; };
    return ImportarLibro(ed_, SesionActual(), estadoFac_, ruta, o);
  }
  std::string FilasTabla() {
    return Rs(QStringLiteral("SELECT IDITEM, Salida, TasaCambio, MarcaClt, CodProducto, NomProd, Marca, Referencia, "
                                     "IdUnd, UnidadCom, IdCategoria, IVA, Cant, CostoUS, CostoBase, Gasto, PrecioVenta, IdSB, "
                                     "POSICION, CantCajas, UndEmp FROM productos_facturacion ORDER BY IDITEM"));
  }
  QString Codigo(const QJsonObject& libro, int fila) {
    return libro[QStringLiteral("COSTEO")][QStringLiteral("cells")][QStringLiteral("B%1").arg(fila)].toArray().at(1).toString();
  }

  // Rows read back, one a line, columns joined by "|".
  static std::string J(const QStringList& filas) { return filas.join(u'\n').toStdString(); }
  std::string Rs(const QString& sql) { return J(sql_->rows(sql)); }

  EstadoFacturacion estadoFac_;
};

TEST_F(ImportacionLibro, EscribeSubpartidasTercerosFilasYProductos) {
  const QString ruta = LibroCompleto();
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  const ResultadoImportacion r = Importar(ruta);
  EXPECT_EQ(Textos().last(), "Proceso terminado");
  EXPECT_EQ(estadoFac_.SalidaActiva, "4501");
  EXPECT_EQ(estadoFac_.TasaCambioSalida.toString(), "3950.5");
  ASSERT_TRUE(r.filas);
  EXPECT_EQ(r.filas->recordCount(), 0) << "the grid shows the rows as they stood before the run";
  EXPECT_TRUE(r.noGuardadas.isEmpty());

  EXPECT_EQ(Rs(QStringLiteral("SELECT Codigo, Grupo, Arancel, Iva, Sinc FROM subpartidas ORDER BY Codigo")),
            J({"0001|GENERAL; --|0.0000000|0.1900000|M", "0500|Herramientas 'pesadas'|0.0500000|0.1900000|N"}));
  EXPECT_EQ(Rs(QStringLiteral("SELECT IdTercero, Nombre, Apellido, CodMunicipio, Direccion, Barrio, Telefono, TipoTercero "
                                      "FROM terceros WHERE IdTercero IN ('O''BR', 'C1') ORDER BY 1")),
            J({"C1|Cliente Uno {X}|Segundo\nrenglón|05001||||1",
                         "O'BR|O'Brien|Bogotá|11001|Calle 1 # 2-3; --|Bogotá|555 [X]|1"}));
  EXPECT_EQ(Rs(QStringLiteral("SELECT IdCliente, TipoCliente FROM clientes ORDER BY 1")),
            J({"C1|3", "C2|9", "CV|1", "O'BR|1"}));

  EXPECT_EQ(FilasTabla(), J({
                         "4501-0002|4501|3950.5000|C1|PA|Producto A renombrado|Marca; --|[X]|1|UND|GEN|0.19000|10.00|12.345600|"
                         "1000.5000000|20.2500000|55000.0000||0001|0.00|1.0000",
                         "4501-0003|4501|3950.5000|O'BR|4501-0003|Taladro 'Pro'\nmultilínea|O'Brien|{X}|2|CJA|SER|19.00000|3.50|"
                         "7.250000|0.0000000|0.0000000|1250.5000||0500|0.00|1.0000",
                         "4501-0005|4501|3950.5000|C2|PB|Producto B|||1|UND|GEN|0.00000|2.00|99999999.999900|0.0000000|0.0000000|"
                         "0.0000||0001|0.00|1.0000",
                     }));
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

  const QJsonObject libro = dumpWithOpenpyxl(ruta);
  EXPECT_EQ(Codigo(libro, 2), "PA");
  EXPECT_EQ(Codigo(libro, 3), "4501-0003");
  EXPECT_EQ(Codigo(libro, 4), "") << "a row without description is left alone";
  EXPECT_EQ(Codigo(libro, 5), "PB");
  EXPECT_TRUE(estado_.contains(QStringLiteral("ITEM # 3:  Taladro 'Pro'\nmultilínea - O'Brien - {X}")));
}

}  // namespace
