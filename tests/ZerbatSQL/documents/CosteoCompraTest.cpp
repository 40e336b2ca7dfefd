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

namespace {

// An item bought without a price, with 100 held at a cost: each answer of
// the box, and the second box of a weighting at cost zero.
TEST_F(CosteoCompraTest, ItemSinPrecio) {
  const struct Caso {
    int boton;
    std::optional<Answer> confirmacion;
    bool resultado;
    const char* marcas;
    const char* base;
  } casos[] = {
      {0, {}, false, "0,0", "10.0000000"},              // Cancelar: nothing of the purchase
      {1, {}, true, "-1,-1", "10.9231000"},             // Ignorar: marked; its units join the stock at the cost held
      {2, Answer::Yes, true, "-1,-1", "10.5385000"},    // Ponderar at zero (9.5238), confirmed
      {2, Answer::No, false, "0,0", "10.0000000"},      // ... refused
      {3, {}, true, "0,-1", "10.9600000"},              // Dejar Pendiente: the other line commits alone
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.boton);
    Preparar({"DELETE FROM itemsentradas", "DELETE FROM documentosentrada",
              "UPDATE costos SET CostoBase = 10, Impuesto = 1.9, Gasto = 0.5, DescFN = 0.1, CostoVal = 0, CostoPP = 0, "
              "CostoUC = 0, CostoMA = NULL, CostoME = NULL, FechaUC = NULL WHERE CodProducto = 'P1'",
              "UPDATE productos SET IVA = 0 WHERE IdProd = 'P1'"});
    Compra("E6", {{"E6-1", 1, "P1", "5", "0"}, {"E6-2", 2, "P1", "25", "14.8"}});
    dialogos().type("SI").choose(c.boton, "No se digitó ValorUnitario para el producto: \r\n<< TORNILLO >>");
    if (c.confirmacion) dialogos().answer(*c.confirmacion, "CostoBaseCompra: ");
    EXPECT_EQ(Costear(ModoCosteo::Ponderar, "E6"), c.resultado);
    EXPECT_EQ(Marcas("E6"), c.marcas);
    EXPECT_EQ(Valor("SELECT CostoBase FROM costos WHERE CodProducto = 'P1'"), c.base);
  }
}

// The stops of the item loop, each rolling back every item and leaving the
// preparation: no price and no stock, no quantity, an imported product
// without foreign cost in an import purchase.
TEST_F(CosteoCompraTest, ParadasDelCosteo) {
  const struct Caso {
    Linea linea;
    const char* origen;
    int boton;  // -1: no box for an item without price
    const char* aviso;
  } casos[] = {
      {{"E7-2", 2, "NUEVO", "3", "0"}, "NAL", 2, "el item No. 2 es un producto Nacional y no tiene Costo en pesos\r\n<< BROCA >>"},
      {{"E7-2", 2, "P1", "0", "0"}, "NAL", 2, "el item No. 2 no tiene Cant\r\n<< TORNILLO >>"},
      {{"E7-2", 2, "IMP1", "3", "50"}, "IMP", -1, "el item No. 2 corresponde a un producto Importado y no tiene CostoUS"},
  };
  Preparar({"INSERT IGNORE INTO costos (CodProducto) SELECT IdProd FROM productos"});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aviso);
    Preparar({"DELETE FROM itemsentradas", "DELETE FROM documentosentrada"});
    Compra("E7", {{"E7-1", 1, "O'B{X}--", "4", "25"}, c.linea}, "8");
    const QString antes = Costos("O'B{X}--");
    dialogos().type("SI");
    if (c.boton >= 0) dialogos().choose(c.boton);
    dialogos().answer(Answer::Ok, c.aviso);
    EXPECT_FALSE(Costear(ModoCosteo::Ponderar, "E7", c.origen));
    EXPECT_EQ(Marcas("E7"), "0,0");
    EXPECT_EQ(Costos("O'B{X}--"), antes);
    // The preparation stays: the expenses were spread.
    EXPECT_NE(Valor("SELECT CostoFL FROM itemsentradas WHERE IdEntrada = 'E7-1'"), "0.0000000");
  }
}

// Imports: the products' foreign cost saved on the items first, averaged
// alone; a national product in an import purchase only noted; an imported
// one without foreign cost in a national purchase asked about.
TEST_F(CosteoCompraTest, Importaciones) {
  Preparar({"INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP) VALUES (0, '2603', 'IMP2', 10)",
            "INSERT INTO costos (CodProducto, CostoBase) VALUES ('IMP2', 80000)"});
  Compra("E8", {{"E8-1", 1, "IMP2", "10", "100000", "1000"}, {"E8-2", 2, "NUEVO", "1", "10"}}, "0", "0", "MANUAL");
  Preparar({"UPDATE itemsentradas SET CostoUS = 25 WHERE IdEntrada = 'E8-1'"});
  dialogos().type("SI");
  EXPECT_TRUE(Costear(ModoCosteo::Ponderar, "E8", "IMP", "FC", "MANUAL"));
  EXPECT_EQ(Valor("SELECT CONCAT_WS(' ', bk_CostoIMP, bk_GastoIMP) FROM itemsentradas WHERE IdEntrada = 'E8-1'"),
            "20.0000000 2.0000");
  EXPECT_EQ(Valor("SELECT CONCAT_WS(' ', CostoIMP, Gasto) FROM productos WHERE IdProd = 'IMP2'"), "22.5000000 501.0000000");
  EXPECT_EQ(Valor("SELECT CostoBase FROM costos WHERE CodProducto = 'IMP2'"), "90000.0000000");

  Compra("E9", {{"E9-1", 1, "IMP1", "2", "70"}});
  dialogos().type("SI").answer(Answer::Yes, "¿Desea continuar y ponderar solo el costo en pesos?");
  EXPECT_TRUE(Costear(ModoCosteo::Ponderar, "E9"));
  EXPECT_EQ(Valor("SELECT CONCAT_WS(' ', CostoIMP, Gasto) FROM productos WHERE IdProd = 'IMP1'"), "0.0000000 0.0000000");
  EXPECT_EQ(Valor("SELECT CostoBase FROM costos WHERE CodProducto = 'IMP1'"), "70.0000000");
}

// Before anything of the document is written: its date and month, the "SI".
TEST_F(CosteoCompraTest, ComprobacionesPrevias) {
  Compra("E10", {{"E10-1", 1, "NUEVO", "2", "10"}}, "4");
  dialogos().answer(Answer::Ok, "Este documento no tiene [Fecha]");
  EXPECT_FALSE(Costear(ModoCosteo::Ponderar, "E10", "NAL", "FC", "PORCENTAJE", ""));
  dialogos().answer(Answer::Ok, "Cambie la Fecha de Sesion a << 10/04/2026 >> para poder ponderar costos");
  EXPECT_FALSE(Costear(ModoCosteo::Ponderar, "E10", "NAL", "FC", "PORCENTAJE", "2026-04-10"));
  for (const char* respuesta : {"", "NO", "S I"}) {
    dialogos().type(respuesta);
    EXPECT_FALSE(Costear(ModoCosteo::Ponderar, "E10"));
  }
  EXPECT_EQ(Valor("SELECT CONCAT_WS(' ', CostoFL, AfectoCosto) FROM itemsentradas"), "0.0000000 0");
}

// The document's month against the session's, by year and month, in both
// ways of costing: another month is refused before anything is written
// (not even the missing cost rows), told with the date as the user reads
// it; any day of the working month goes on to the confirmation.
TEST_F(CosteoCompraTest, ElMesDelDocumento) {
  SesionActual().NivelUsuario = 5;
  Compra("E16", {{"E16-1", 1, "NUEVO", "2", "10"}}, "4");
  const struct Caso {
    ModoCosteo modo;
    const char* fecha;
    const char* dicha;  // the date told; nullptr: the month is the session's
  } casos[] = {
      {ModoCosteo::Ponderar, "2025-03-10", "10/03/2025"},  // the same month, a year before
      {ModoCosteo::Ponderar, "2026-02-28", "28/02/2026"},
      {ModoCosteo::Ponderar, "2026-04-01", "01/04/2026"},
      {ModoCosteo::Establecer, "2027-03-31", "31/03/2027"},
      {ModoCosteo::Ponderar, "2026-03-01", nullptr},
      {ModoCosteo::Establecer, "2026-03-31", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.fecha);
    Preparar({"DELETE FROM costos WHERE CodProducto = 'NUEVO'"});
    if (c.dicha)
      dialogos().answer(Answer::Ok, QStringLiteral("Este documento no pertenece a este mes. Cambie la Fecha de Sesion a << %1 "
                                                   ">> para poder ponderar costos").arg(c.dicha));
    else
      dialogos().type("no", "Si / No ");
    EXPECT_FALSE(Costear(c.modo, "E16", "NAL", "FC", "PORCENTAJE", c.fecha));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM costos WHERE CodProducto = 'NUEVO'"), c.dicha ? "0" : "1");
    EXPECT_EQ(Valor("SELECT CONCAT_WS(' ', CostoFL, AfectoCosto) FROM itemsentradas"), "0.0000000 0");
  }
}

// A cost-setting document takes the purchase's costs whatever the stock and
// leaves the date of the last purchase alone.
TEST_F(CosteoCompraTest, DocumentoDeAjusteDeCosto) {
  Preparar({"UPDATE costos SET FechaUC = '2025-12-01' WHERE CodProducto = 'P1'",
            "UPDATE productos SET IVA = 0 WHERE IdProd = 'P1'"});
  Compra("E11", {{"E11-1", 1, "P1", "1", "7"}}, "0", "0", "PORCENTAJE", "AC");
  dialogos().type("SI");
  EXPECT_TRUE(Costear(ModoCosteo::Ponderar, "E11", "NAL", "ac"));
  EXPECT_EQ(Costos("P1"), "7.0000000 0.0000000 0.0000000 0.0000000 7.0000000 7.0000000 7.0000000 7.0000000 7.0000000 2025-12-01");
}

// A stock and a quantity that add up to nothing cannot be averaged: inside
// the transaction the prompt offers only retrying or abandoning, and
// abandoning leaves nothing of the loop.
TEST_F(CosteoCompraTest, ErrorInesperadoSoloReintentarOAbandonar) {
  Compra("E12", {{"E12-1", 1, "NUEVO", "1", "10"}, {"E12-2", 2, "P1", "-100", "13"}});
  dialogos().type("SI").answer(Answer::Retry, "División por cero").answer(Answer::Cancel, "División por cero");
  EXPECT_FALSE(Costear(ModoCosteo::Ponderar, "E12"));
  EXPECT_EQ(dialogos().prompts().back().buttons, "RetryCancel");
  EXPECT_EQ(Marcas("E12"), "0,0");
  EXPECT_EQ(Valor("SELECT CostoBase FROM costos WHERE CodProducto = 'NUEVO'"), "0.0000000");
}

// A transaction already open on the connection is someone else's work: the
// costing does not run inside it.
TEST_F(CosteoCompraTest, NoCorreDentroDeOtraTransaccion) {
  Compra("E13", {{"E13-1", 1, "NUEVO", "1", "10"}});
  ASSERT_TRUE(ed_.BEGIN());
  dialogos().type("SI").answer(Answer::Ok, "No se pudo inciar una nueva transaccion en el Servidor");
  EXPECT_FALSE(Costear(ModoCosteo::Ponderar, "E13"));
  ASSERT_TRUE(ed_.ROLLBACK());
  EXPECT_EQ(Marcas("E13"), "0");
}

// All or nothing: a trigger refusing the k-th statement of the loop, and
// the connection killed before each of its statements, the commit included,
// leave every mark and cost as before and the preparation in place.
TEST_F(CosteoCompraTest, TodoONada) {
  Compra("E14", {{"E14-1", 1, "NUEVO", "2", "10"}, {"E14-2", 2, "O'B{X}--", "1", "30"}, {"E14-3", 3, "P1", "3", "12"}}, "5");
  const auto estado = [this] {
    return Marcas("E14") + "|" + Costos("NUEVO") + "|" + Costos("O'B{X}--") + "|" + Costos("P1") + "|" +
           Valor("SELECT GROUP_CONCAT(CostoIMP) FROM productos");
  };
  Preparar({"INSERT IGNORE INTO costos (CodProducto) SELECT IdProd FROM productos"});
  const QString antes = estado();
  Preparar({"CREATE TRIGGER costos_falla BEFORE UPDATE ON costos FOR EACH ROW "
            "BEGIN IF NEW.CodProducto = 'P1' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'costo bloqueado'; END IF; END"});
  dialogos().type("SI").answer(Answer::Ok, "ponderar costos para el item No. 3\r\n<< TORNILLO >>");
  EXPECT_FALSE(Costear(ModoCosteo::Ponderar, "E14"));
  EXPECT_EQ(estado(), antes);
  EXPECT_EQ(Valor("SELECT CostoFL FROM itemsentradas WHERE IdEntrada = 'E14-2'"), "1.7441859");
  Preparar({"DROP TRIGGER costos_falla"});

  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    const QString id = ValorSesion("CONNECTION_ID()");
    int enTransaccion = 0;
    bool matado = false, commit = false;
    const auto conexion =
        QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& sql) {
          if (!ed_.TransaccionIniciada() || sql.startsWith(QLatin1String("BEGIN")) || matado) return;
          if (++enTransaccion == k) {
            zbt::test::TestConnection otra(*server_);
            ASSERT_TRUE(otra.exec(QStringLiteral("KILL ") + id));
            matado = true;
            commit = sql.startsWith(QLatin1String("COMMIT"));
          }
        });
    dialogos().type("SI").answer(Answer::Ok);
    const bool costeado = Costear(ModoCosteo::Ponderar, "E14");
    QObject::disconnect(conexion);
    ASSERT_TRUE(matado) << "the loop ran out of statements before the commit";
    EXPECT_FALSE(costeado);
    EXPECT_EQ(estado(), antes);
    if (commit) {
      EXPECT_TRUE(Textos().back().contains("El servidor no confirmó el costeo de la compra")) << Textos().back().toStdString();
      break;
    }
  }
}

// Setting costs from one purchase: asked permission, "si" in any case, the
// last line of a product wins, stock ignored.
TEST_F(CosteoCompraTest, EstablecerCostos) {
  SesionActual().NivelUsuario = 5;
  Preparar({"UPDATE productos SET IVA = 0 WHERE IdProd = 'P1'"});
  Compra("E15", {{"E15-1", 1, "P1", "5", "12"}, {"E15-2", 2, "P1", "1", "9"}});
  dialogos().type("Si", "ignorando la existencia y el Costo anterior");
  EXPECT_TRUE(Costear(ModoCosteo::Establecer, "E15"));
  EXPECT_EQ(Costos("P1"), "9.0000000 0.0000000 0.0000000 0.0000000 9.0000000 9.0000000 9.0000000 12.0000000 9.0000000 2026-03-10");
  EXPECT_EQ(Valor("SELECT CONCAT(@RegimenEmp, ' ', @DocumGra)"), "<null>");  // another connection sees none
  EXPECT_EQ(Variable("DocumGra"), "-1");
  // Costed already: told to revert first.
  dialogos().answer(Answer::Ok, "Esta compra ya << Ponderó Costos >>");
  EXPECT_FALSE(Costear(ModoCosteo::Establecer, "E15"));
}

}  // namespace
