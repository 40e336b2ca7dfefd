// The stock views every sales and stock screen shares, on a scratch company
// with its own stock rows: what a product has at one workstation and at all
// of them up to the working month, its price on the customer's list, the
// search list's filters and words, and codes that hold the system's own
// markers.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/vb/Decimal.h"

namespace {

using Valores = std::vector<std::pair<QString, QString>>;
using zbt::vb::Decimal;

// A column's value as expected: a number by its exact value, whatever
// trailing zeros the server's type writes; anything else as text.
void EsperarValor(const QVariant& v, const QString& esperado, const QString& columna) {
  const auto numero = Decimal::parse(esperado);
  if (numero && !v.isNull()) {
    const auto leido = Decimal::parse(v.toString());
    EXPECT_TRUE(leido && *leido == *numero) << columna.toStdString() << ": " << v.toString().toStdString();
    return;
  }
  EXPECT_EQ(v.isNull() ? QString() : v.toString(), esperado) << columna.toStdString();
}

class VistasExistencias : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("vex"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    vistas_.UsarSesion(SesionActual());
    if (IsSkipped() || HasFatalFailure()) return;
    SesionActual().MesActivo = QStringLiteral("2603");
    SesionActual().PuestoActivo = 0;
    // Two workstations; stock moves before, in and after the working month;
    // a code with a quote, a brace and a comment marker; a product on
    // clearance, one without stock and one withdrawn.
    Preparar({
        "INSERT INTO puestos (IdPuesto, Nombre, Sucursal) VALUES (1, 'BODEGA NORTE', 1)",
        "INSERT INTO categorias (IdCategoria, Descripcion, ManejaExistencias) VALUES ('SRV', 'SERVICIOS', 0), ('HER', 'HERRAMIENTAS', -1)",
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, Origen, IVA, Remate, Activo) VALUES "
        "('MAR-1', 'MARTILLO', 'STANLEY', '16 OZ', 'HER', 'IMP', 1, 0, -1), "
        "('O''B{X}--', 'CINTA \"AISLANTE\" [X];', 'TESA', '', 'HER', 'NAL', 2, -1, -1), "
        "('SIN', 'INSTALACION', '', '', 'SRV', 'NAL', 0, 0, -1), "
        "('VIEJO', 'MARTILLO VIEJO', '', '', 'HER', 'NAL', 1, -1, 0)",
        "INSERT INTO costos (CodProducto, CostoVal) VALUES ('MAR-1', 36500.1234567)",
        "INSERT INTO preciob (CodProducto, PrecioVenta01, PrecioVenta02, PrecioVenta05) VALUES "
        "('MAR-1', 59900, 52000, 99999999999999.9999), ('O''B{X}--', 4500.5, 4000, 0), ('VIEJO', 100, 90, 0)",
        "UPDATE monedas SET Cambio = 4000 WHERE IdMoneda = 2",
        "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES "
        "(0, '2600', 'MAR-1', 24, 0), (0, '2602', 'MAR-1', 0, 4.5), (0, '2604', 'MAR-1', 0, 10), "
        "(1, '2603', 'MAR-1', 60, 0), (1, '2512', 'MAR-1', 1000, 0), "
        "(0, '2601', 'O''B{X}--', 3, 3), (1, '2603', 'VIEJO', 5, 0)",
    });
  }

  // The view opened with those values; its rows, or nothing when it failed.
  zbt::recordset::RecordsetPtr Abrir(const QString& id, const Valores& valores) {
    auto v = vistas_.IdSql(ed_, id, QStringLiteral("VISTA"));
    EXPECT_TRUE(v) << id.toStdString();
    if (!v) return nullptr;
    for (const auto& [nombre, valor] : valores) {
      auto* p = v->ObtenerParametro(nombre);
      EXPECT_TRUE(p) << id.toStdString() << " declares " << nombre.toStdString();
      if (!p) return nullptr;
      p->setValor(valor);
      p->Ok = true;
    }
    EXPECT_TRUE(vistas_.ABRIR(ed_, v)) << id.toStdString() << ": " << ed_.LastErrorDesc().toStdString();
    return v->DataSet1();
  }

  ZbtVistas vistas_;
};

TEST_F(VistasExistencias, UnProductoParaVenderTraeSuPrecioCostoIvaYExistenciasHastaElMesDeTrabajo) {
  const struct {
    const char* codigo;
    const char* tc;
    Valores esperado;
  } casos[] = {
      {"MAR-1", "1",
       {{"NombreProd", "MARTILLO STANLEY 16 OZ"}, {"Origen", "IMP"}, {"CostoVal", "36500.1234567"}, {"PorIVA", "0.19"},
        {"Remate", "0"}, {"ExisLocal", "19.5"}, {"ExisGlobal", "79.5"}, {"Existencia", "79.5"},
        {"ManejaExistencias", "-1"}, {"PrecioVenta", "59900"}, {"PrecioVentaME", "14.975"}}},
      {"MAR-1", "2", {{"PrecioVenta", "52000"}, {"PrecioVentaME", "13"}}},
      {"MAR-1", "5", {{"PrecioVenta", "99999999999999.9999"}}},
      // A list outside 1 to 5 is the first.
      {"MAR-1", "0", {{"PrecioVenta", "59900"}}},
      {"MAR-1", "9", {{"PrecioVenta", "59900"}}},
      {"O'B{X}--", "1",
       {{"NombreProd", "CINTA \"AISLANTE\" [X]; TESA"}, {"Remate", "-1"}, {"PorIVA", "0.05"}, {"ExisLocal", "0"},
        {"ExisGlobal", "0"}, {"CostoVal", "0"}, {"PrecioVenta", "4500.5"}}},
      // Without price or cost rows, in a category without stock.
      {"SIN", "1", {{"ManejaExistencias", "0"}, {"CostoVal", "0"}, {"PrecioVenta", ""}, {"ExisGlobal", "0"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + " TC " + c.tc);
    const auto rs = Abrir(QStringLiteral("03ExistenciasGlbVentasCodigo"), {{"CODIGO", c.codigo}, {"TC", c.tc}});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->recordCount(), 1);
    for (const auto& [columna, valor] : c.esperado) EsperarValor(rs->value(columna), valor, columna);
  }
  const auto ninguno = Abrir(QStringLiteral("03ExistenciasGlbVentasCodigo"), {{"CODIGO", "NO EXISTE' OR '1'='1"}, {"TC", "1"}});
  ASSERT_TRUE(ninguno);
  EXPECT_EQ(ninguno->recordCount(), 0) << "an unknown code finds no product";
}

// The line of a purchase or an entry offers, where the sales line offers the
// list price, the product's average base cost (before the tax and the
// expenses the costing adds on top), else the catalogue's cost, else 0.
TEST_F(VistasExistencias, UnProductoParaComprarOfreceSuCostoBasePromedio) {
  Preparar({"UPDATE costos SET CostoBase = 30000.1234567, Impuesto = 5700, Gasto = 800 WHERE CodProducto = 'MAR-1'",
            "UPDATE productos SET CostoNAL = 99999 WHERE IdProd = 'MAR-1'",
            "INSERT INTO costos (CodProducto) VALUES ('O''B{X}--')",
            "UPDATE productos SET CostoNAL = 4100.5 WHERE IdProd = 'O''B{X}--'",
            "UPDATE productos SET CostoNAL = NULL WHERE IdProd = 'SIN'"});
  const struct {
    const char* codigo;
    Valores esperado;
  } casos[] = {
      {"MAR-1",
       {{"NombreProd", "MARTILLO STANLEY 16 OZ"}, {"PorIVA", "0.19"}, {"ExisLocal", "19.5"}, {"Existencia", "79.5"},
        {"PrecioVenta", "30000.1234567"}}},
      // A cost row the costing never weighted: the catalogue's cost.
      {"O'B{X}--", {{"NombreProd", "CINTA \"AISLANTE\" [X]; TESA"}, {"PrecioVenta", "4100.5"}}},
      // No cost anywhere.
      {"SIN", {{"ManejaExistencias", "0"}, {"PrecioVenta", "0"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    const auto rs = Abrir(QStringLiteral("01ExistenciasGlbEntradasCodigo"), {{"CODIGO", c.codigo}});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->recordCount(), 1);
    for (const auto& [columna, valor] : c.esperado) EsperarValor(rs->value(columna), valor, columna);
  }
}

TEST_F(VistasExistencias, LaExistenciaDeUnPuestoEsLaDelActivoSalvoQueSeNombreOtro) {
  const struct {
    const char* codigo;
    const char* puesto;  // "" leaves the session's workstation
    double existencia;
  } casos[] = {{"MAR-1", "", 19.5}, {"MAR-1", "1", 60}, {"O'B{X}--", "", 0}, {"SIN", "1", 0}, {"VIEJO", "1", 5}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + " @" + c.puesto);
    Valores valores{{"CODIGO", c.codigo}, {"TC", "1"}};
    if (*c.puesto) valores.push_back({"PtoACT", c.puesto});
    const auto rs = Abrir(QStringLiteral("01ExistenciasPtoCodigo"), valores);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->recordCount(), 1) << "a product without stock rows still has its row";
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("Existencia")).toDouble(), c.existencia);
  }
}

TEST_F(VistasExistencias, LaListaDeBusquedaFiltraPorPalabrasDestacadosYAgotados) {
  const auto clausula = [](const QString& palabras, const QString& columna, const QString& modo) {
    const QString c = ArmarWhereBusqueda(palabras, columna, modo).trimmed();
    return c.startsWith(QLatin1String("WHERE")) ? c.mid(5) : QStringLiteral("-1");
  };
  const struct {
    const char* nombre;
    Valores valores;
    QStringList codigos;
  } casos[] = {
      {"sin palabras", {}, {"O'B{X}--", "SIN", "MAR-1"}},
      {"palabras del nombre", {{"ClausulaSW", clausula("martillo 16", "NombreProd", "CONTIENE")}}, {"MAR-1"}},
      {"marcas del sistema en lo buscado",
       {{"ClausulaSW", clausula("\"AISLANTE\" [X];", "NombreProd", "CONTIENE")}}, {"O'B{X}--"}},
      {"comienzo del codigo", {{"ClausulaSW", clausula("o'b", "CodProducto", "COMIENZAPOR")}}, {"O'B{X}--"}},
      {"solo destacados", {{"SoloDestacados", "-1"}}, {"O'B{X}--"}},
      {"solo destacados marcado con 1", {{"SoloDestacados", "1"}}, {"O'B{X}--"}},
      {"sin agotados", {{"OcultarAgotados", "-1"}}, {"MAR-1"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Every parameter the view declares is given, as the search lists do.
    Valores valores{{"SoloDestacados", "0"}, {"OcultarAgotados", "0"}, {"ClausulaSW", "-1"}, {"ClausulaCW", ""},
                    {"ClausWHERE", ""}, {"TC", "2"}};
    for (const auto& [nombre, valor] : c.valores)
      for (auto& v : valores)
        if (v.first == nombre) v.second = valor;
    const auto rs = Abrir(QStringLiteral("03ExistenciasGlbVentasCD"), valores);
    ASSERT_TRUE(rs);
    QStringList codigos;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) codigos << rs->value(0).toString();
    EXPECT_EQ(codigos, c.codigos);
    if (codigos.contains("MAR-1") && rs->recordCount() > 0) {
      rs->moveFirst();
      EXPECT_EQ(rs->fields().at(1).name, "NombreProd");
      EXPECT_GE(rs->fieldIndex(u"PrecioVenta"), 0);
    }
  }
}

}  // namespace
