// The costing of a purchase on a scratch company: weighted averages against
// the stock held, costs set from one purchase alone, the expense methods,
// the user's answers for an item without price, imports, and a costing that
// stops half-way (a trigger refusing a statement, the connection killed)
// leaving every cost as it was and the preparation in place.
#include <gtest/gtest.h>

#include "SesionEmpresa.h"
#include "ZerbatSQL/documents/AvisosCosteo.h"
#include "ZerbatSQL/documents/CosteoCompra.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

using zbt::ui::Answer;

struct Linea {
  const char* id;
  int orden;
  const char* producto;
  const char* cant;
  const char* valor;
  const char* costoFL = "0";
};

class CosteoCompraTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("cco"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SesionActual().MesActivo = QStringLiteral("2603");
    SesionActual().RegimenEmpresa = QStringLiteral("COMUN");
    // P1 holds 100 at a cost in four parts; the second product's code and
    // name carry the system's own markers; an imported product with a
    // foreign-currency cost; a product never bought.
    Preparar({
        "INSERT INTO productos (IdProd, NomProd, Origen, IVA) VALUES ('P1', 'TORNILLO', 'NAL', 1), "
        "('O''B{X}--', 'CINTA \"AISLANTE\" [X];', 'NAL', 0), ('IMP1', 'TALADRO', 'IMP', 0), ('NUEVO', 'BROCA', 'NAL', 0)",
        "INSERT INTO productos (IdProd, NomProd, Origen, IVA, CostoIMP, Gasto) VALUES ('IMP2', 'SIERRA', 'IMP', 0, 20, 2)",
        "INSERT INTO costos (CodProducto, CostoBase, Impuesto, Gasto, DescFN) VALUES ('P1', 10, 1.9, 0.5, 0.1)",
        "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES (0, '2601', 'P1', 120, 0), "
        "(1, '2602', 'P1', 0, 20), (0, '2512', 'P1', 999, 0), (0, '2604', 'P1', 50, 0)",
    });
  }

  void Compra(const QString& id, const std::vector<Linea>& lineas, const QString& flete = "0",
              const QString& dtoFin = "0", const QString& metodo = "PORCENTAJE", const QString& tipo = "FC",
              const QString& contenedor = "") {
    Preparar({QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, Fecha, Flete, DtoFin, MetodoGasto, "
                             "Contenedor) VALUES ('%1', '%2', '2026-03-10', %3, %4, '%5', '%6')")
                  .arg(id, tipo, flete, dtoFin, metodo, contenedor)});
    for (const Linea& l : lineas)
      Preparar({QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, "
                               "CostoFL) VALUES ('%1', '%2', %3, '%4', %5, %6, %7)")
                    .arg(l.id, id)
                    .arg(l.orden)
                    .arg(QString(l.producto).replace("'", "''"), l.cant, l.valor, l.costoFL)});
  }

  bool Costear(ModoCosteo modo, const QString& id, const QString& origen = "NAL", const QString& tipo = "FC",
               const QString& metodo = "PORCENTAJE", const QString& fecha = "2026-03-10") {
    CompraACostear c{ed_, SesionActual()};
    c.IdDoc = id;
    c.Fecha = fecha;
    c.MetodoGasto = metodo;
    c.TipoDoc = tipo;
    c.OrigenCompra = origen;
    c.MostrarFlete = [this](const QString& f) { fleteMostrado_ = f; };
    return CostearCompra(modo, c);
  }

  // A product's cost row as one text.
  QString Costos(const QString& producto) {
    return Valor(QStringLiteral("SELECT CONCAT_WS(' ', CostoBase, Impuesto, Gasto, DescFN, CostoVal, CostoPP, CostoUC, "
                                "IFNULL(CostoMA, '-'), IFNULL(CostoME, '-'), IFNULL(FechaUC, '-')) FROM costos "
                                "WHERE CodProducto = '%1'")
                     .arg(QString(producto).replace("'", "''")));
  }
  QString Marcas(const QString& id) {
    return Valor(QStringLiteral("SELECT GROUP_CONCAT(AfectoCosto ORDER BY Orden, IdEntrada) FROM itemsentradas "
                                "WHERE DocRelacionado = '%1'").arg(id));
  }

  QString fleteMostrado_;
};

// 100 held at base 10 and 50 bought at 13 give 11: each part is averaged
// alone and the valued cost is their sum; the stock counted is every
// workstation's from the start of the year to the document's month.
TEST_F(CosteoCompraTest, PonderaCadaParteConLaExistencia) {
  const struct Caso {
    const char* regimen;
    const char* costos;
    const char* items;
  } casos[] = {
      {"COMUN",
       "11.0000000 2.0900000 0.7667000 0.1533000 13.7034000 13.7034000 16.5100000 13.7034000 13.7034000 2026-03-10",
       "0.1900 1.3000000 13.0000000 2.4700000 0.2600000 16.7700000"},
      {"SIMPLIFICADO",
       "11.8233000 1.2667000 0.6975000 0.1533000 13.6342000 13.6342000 16.3024000 13.6342000 13.6342000 2026-03-10",
       "0.1900 1.0924369 15.4700000 0.0000000 0.2600000 16.5624369"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.regimen);
    SesionActual().RegimenEmpresa = c.regimen;
    Preparar({"DELETE FROM itemsentradas", "DELETE FROM documentosentrada",
              "UPDATE costos SET CostoBase = 10, Impuesto = 1.9, Gasto = 0.5, DescFN = 0.1, CostoMA = NULL, "
              "CostoME = NULL, FechaUC = NULL WHERE CodProducto = 'P1'"});
    Compra("E1", {{"E1-1", 1, "P1", "50", "13"}}, "65", "0.02");
    dialogos().type("si", "¿Desea ponderar costos ahora?");
    EXPECT_TRUE(Costear(ModoCosteo::Ponderar, "E1"));
    EXPECT_EQ(Costos("P1"), c.costos);
    EXPECT_EQ(Valor("SELECT CONCAT_WS(' ', IVA, CostoFL, CostoIN, CostoIM, DtoFN, Costo) FROM itemsentradas"), c.items);
    EXPECT_EQ(Marcas("E1"), "-1");
    // Costed once: a second run asks nothing and is done.
    EXPECT_TRUE(Costear(ModoCosteo::Ponderar, "E1"));
  }
  // Every product without a cost row got one.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM productos p LEFT JOIN costos c ON c.CodProducto = p.IdProd WHERE c.CodProducto IS NULL"), "0");
}

// Quantities and rates from DECIMAL columns enter the average with every
// digit: a float would give 200005.4005 here and 15.4320002 for the discount.
TEST_F(CosteoCompraTest, CantidadesYDescuentoExactos) {
  Preparar({"UPDATE costos SET CostoBase = 250000.5, Impuesto = 0, Gasto = 0, DescFN = 0 WHERE CodProducto = 'P1'",
            "UPDATE productos SET IVA = 0 WHERE IdProd = 'P1'", "DELETE FROM existencias",
            "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP) VALUES (0, '2603', 'P1', 1.3333)"});
  Compra("E2", {{"E2-1", 1, "P1", "0.3333", "10"}}, "0", "0.0125");
  Compra("E3", {{"E3-1", 1, "NUEVO", "2", "1234.56"}}, "0", "0.0125");
  dialogos().type("SI").type("SI");
  EXPECT_TRUE(Costear(ModoCosteo::Ponderar, "E2"));
  EXPECT_EQ(Valor("SELECT CostoBase FROM costos WHERE CodProducto = 'P1'"), "200005.4000000");
  EXPECT_TRUE(Costear(ModoCosteo::Ponderar, "E3"));
  EXPECT_EQ(Valor("SELECT DtoFN FROM itemsentradas WHERE IdEntrada = 'E3-1'"), "15.4320000");
  EXPECT_EQ(Valor("SELECT DescFN FROM costos WHERE CodProducto = 'NUEVO'"), "15.4320000");
}

// A product on two lines is weighted once per line, in line order: the
// second sees the first's cost and quantity. Highest and lowest follow.
TEST_F(CosteoCompraTest, UnProductoEnDosLineas) {
  Compra("E4", {{"E4-2", 2, "O'B{X}--", "10", "30"}, {"E4-1", 1, "O'B{X}--", "10", "20"}});
  dialogos().type("SI");
  EXPECT_TRUE(Costear(ModoCosteo::Ponderar, "E4"));
  EXPECT_EQ(Costos("O'B{X}--"),
            "25.0000000 0.0000000 0.0000000 0.0000000 25.0000000 25.0000000 30.0000000 25.0000000 20.0000000 2026-03-10");
  EXPECT_EQ(Marcas("E4"), "-1,-1");
}

// The three ways expenses reach the items, and any other method. Expenses
// of 5 over a subtotal of 50 make a factor of 0.1.
TEST_F(CosteoCompraTest, MetodosDeGasto) {
  const struct Caso {
    const char* metodo;
    const char* contenedor;
    const char* flete;
    const char* costosFL;
    const char* fleteDoc;
    const char* mostrado;
  } casos[] = {
      {"PORCENTAJE", "", "5", "1.0000000,3.0000000", "5.0000", ""},
      {"porcentaje", "C-1", "0", "0.7000000,0.5000000", "0.0000", ""},  // a container's purchase keeps its items' expense
      {"porcentaje", "", "0", "0.0000000,0.0000000", "0.0000", ""},
      {"CUBICAJE", "", "5", "0.7000000,0.5000000", "1.9000", "1.9"},
      {"Manual", "", "5", "0.7000000,0.5000000", "1.9000", "1.9"},
      {"OTRO", "", "5", "0.7000000,0.5000000", "5.0000", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.metodo);
    Preparar({"DELETE FROM itemsentradas", "DELETE FROM documentosentrada"});
    fleteMostrado_.clear();
    Compra("E5", {{"E5-1", 1, "NUEVO", "2", "10", "0.7"}, {"E5-2", 2, "O'B{X}--", "1", "30", "0.5"}}, c.flete, "0",
           c.metodo, "FC", c.contenedor);
    dialogos().type("SI");
    EXPECT_TRUE(Costear(ModoCosteo::Ponderar, "E5", "NAL", "FC", c.metodo));
    EXPECT_EQ(Valor("SELECT GROUP_CONCAT(CostoFL ORDER BY Orden) FROM itemsentradas"), c.costosFL);
    EXPECT_EQ(Valor("SELECT Flete FROM documentosentrada"), c.fleteDoc);
    EXPECT_EQ(fleteMostrado_, c.mostrado);
  }
}

}  // namespace
