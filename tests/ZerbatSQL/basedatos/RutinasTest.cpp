// The server routines of the company database: numbering, opening-stock
// items, costing, cubic measures of a container and the merge of third
// parties.
#include <gtest/gtest.h>

#include <QSet>
#include <thread>
#include <vector>

#include "Ayudas.h"
#include "CompanyDatabase.h"
#include "TestDatabase.h"

using namespace zbt::test;

// One company database serves the whole test, so numbers drawn early are still spent in the later
// checks; moving or adding a call changes what the ones after it get.
TEST(RutinasEmpresa, FnNuevoIdTdNumeraPorSucursalYPorResolucion) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("idtd"));
  TestConnection c(db.server(), db.name());
  // A second branch with its workstation and cash box; the first box has a
  // resolution of two numbers for sales invoices.
  EJECUTAR(c, "INSERT INTO sucursales (IdSucursal, Nombre, Empresa) VALUES (2, 'Norte', '01');"
              "INSERT INTO centroscostos (IdCenCos, Nombre, Sucursal) VALUES (20, 'Norte', 2);"
              "INSERT INTO puestos (IdPuesto, Nombre, Sucursal, CentroCostos) VALUES (1, 'NORTE', 2, 20);"
              "INSERT INTO cajas (IdCaja, Puesto) VALUES (2, 1);"
              "INSERT INTO resoluciones (Sucursal, TipDoc, NumeroRes, ConsecutivoIni, ConsecutivoFin) VALUES (1, 'FV', 'R1', 50, 51);"
              "INSERT INTO cajas_res (CodCaja, CodRes, TipDoc) VALUES (1, 1, 'FV')");
  // The order of the rows matters. RM gives 1 and 2 on branch 1, box 2 then draws a separate 1 for
  // branch 2, and box 1 goes on with 3 because it falls back on branch 1's counter.
  const struct {
    const char* llamada;
    const char* numero;  // empty: the call must fail
  } casos[] = {
      {"fnnuevoidtd('RM', -1)", "1"},  // no box: branch 1
      {"fnnuevoidtd('RM', -1)", "2"},
      {"fnnuevoidtd('RM', 2)", "1"},   // box 2 is in branch 2, numbered apart
      {"fnnuevoidtd('RM', 1)", "3"},   // box 1 has no resolution for RM: branch 1
      {"fnnuevoidtd('FV', 1)", "50"},  // box 1 numbers invoices from its resolution
      {"fnnuevoidtd('FV', 1)", "51"},
      {"fnnuevoidtd('FV', 1)", ""},    // the resolution is exhausted
      {"fnnuevoidtd('FV', -1)", "1"},  // without a box invoices use the branch
  };
  for (const auto& k : casos) {
    // The result is an optional, so the call that must fail can be checked here without ending the
    // loop.
    const auto numero = c.attemptScalar(QStringLiteral("SELECT %1").arg(QLatin1String(k.llamada)));
    if (*k.numero) {
      EXPECT_EQ(numero.value_or("<error>"), QLatin1String(k.numero)) << k.llamada << c.error().toStdString();
    } else {
      EXPECT_FALSE(numero.has_value()) << k.llamada;
    }
  }
  // A starting number set above the last one given is honoured.
  EJECUTAR(c, "UPDATE comprobantes_consec SET ValorInicial = 100 WHERE Comprobante = 'RM' AND Sucursal = 1");
  // Branch 1 had reached 3 for RM, so a start of 100 takes over and is itself the next number, not
  // 101.
  EXPECT_EQ(uno(c, "SELECT fnnuevoidtd('RM', -1)"), "100");
  // A type numbered by resolutions is refused for a box without one.
  EJECUTAR(c, "UPDATE comprobantes SET ManejaResoluciones = -1 WHERE IdComprobante = 'RM'");
  // Box 2 did get an RM number in the table above, so the refusal comes from the flag just set;
  // the only row in cajas_res is for box 1 and FV.
  EXPECT_FALSE(c.attemptScalar("SELECT fnnuevoidtd('RM', 2)").has_value());
  // Checking the text keeps an unrelated SQL error from passing as the refusal.
  EXPECT_TRUE(c.error().contains("resolucion")) << c.error().toStdString();
}

// Several workstations drawing numbers at once never get the same one.
TEST(RutinasEmpresa, LasFuncionesDeNumeracionNoRepitenEntrePuestos) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("conc"));
  const char* llamadas[] = {"SELECT fnnuevoconsec('transacciones')", "SELECT fnnuevoidtd('FV', -1)"};
  constexpr int kPuestos = 4, kNumeros = 60;
  for (const char* llamada : llamadas) {
    // Sized before the threads start: each one appends only to its own slot, so no lock is needed
    // and the vector never moves.
    std::vector<QStringList> dados(kPuestos);
    std::vector<std::thread> hilos;
    for (int p = 0; p < kPuestos; ++p) {
      // p is copied because the loop goes on changing it; the rest is held by reference and
      // outlives the threads, which are joined below.
      hilos.emplace_back([&, p] {
        // Each thread opens its own connection, as a workstation would, so the calls really
        // compete on the server.
        TestConnection c(db.server(), db.name());
        for (int i = 0; i < kNumeros; ++i) dados[p] << c.scalar(QString::fromLatin1(llamada)).value_or("<error>");
      });
    }
    // The lists may be read only after every thread has ended.
    for (auto& h : hilos) h.join();
    QSet<QString> todos;
    for (const auto& d : dados) {
      for (const auto& n : d) todos.insert(n);
    }
    // The set drops repeats, so 4 × 60 = 240 draws must leave 240 entries; one number given twice
    // would leave 239.
    EXPECT_EQ(todos.size(), kPuestos * kNumeros) << llamada;
    EXPECT_FALSE(todos.contains("<error>")) << llamada;
    // A counter that starts at 1 and skips nothing ends at 240, so that value must have been
    // drawn.
    EXPECT_TRUE(todos.contains(QString::number(kPuestos * kNumeros))) << llamada;
  }
}

// Only the opening stock of workstation 0 should become entry items: B has a quantity of zero, and
// the 9 units of A belong to workstation 1.
TEST(RutinasEmpresa, ItemsDeInventarioInicialYMesInicial) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("ii"));
  TestConnection c(db.server(), db.name());
  EJECUTAR(c, "INSERT INTO productos (IdProd, NomProd) VALUES ('A', 'UNO'), ('B', 'DOS'), ('C', 'TRES');"
              "INSERT INTO costos (CodProducto, CostoVal) VALUES ('A', 1500);"
              "INSERT INTO existencias (Puesto, Mes, CodProducto, InvInicial, Llave) VALUES"
              " (0, '2600', 'A', 5, '0-2600-A'), (0, '2600', 'B', 0, '0-2600-B'), (0, '2600', 'C', 2.5, '0-2600-C'),"
              " (1, '2600', 'A', 9, '1-2600-A')");
  EJECUTAR(c, "CALL 01_itemsii(0, 'DOC1')");
  // C has no row in costos and so enters at a value of 0. IdEntrada is compared inside the query,
  // where 1 means it equals the document, a hyphen and the item's Orden.
  EXPECT_EQ(c.rows("SELECT CodProducto, Cant, ValorUnit, DocRelacionado, IdEntrada = CONCAT('DOC1-', Orden) "
                   "FROM itemsentradas ORDER BY CodProducto"),
            (QStringList{"A|5.0000|1500.0000|DOC1|1", "C|2.5000|0.0000|DOC1|1"}));
  EXPECT_EQ(uno(c, "SELECT COUNT(*) FROM logsp"), "2");
  EXPECT_EQ(uno(c, "SELECT 04_fn_MesIni() = (SELECT Valor FROM parametros WHERE Variable = 'MesInicial')"), "1");
  // Four characters, the same form as the month '2600' used in existencias.
  EXPECT_EQ(uno(c, "SELECT LENGTH(04_fn_MesIni())"), "4");
}

// Weighted-average costing of a purchase against the stock held before it.
TEST(RutinasEmpresa, ActCosPromediaElCostoYMarcaLosItems) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("cos"));
  TestConnection c(db.server(), db.name());
  EJECUTAR(c, "INSERT INTO productos (IdProd, NomProd) VALUES ('P', 'PRODUCTO'), ('Q', 'OTRO');"
              "INSERT INTO costos (CodProducto, CostoBase, Impuesto, CostoVal) VALUES ('P', 100, 0, 100);"
              "INSERT INTO preciob (CodProducto, PrecioVenta01, PrecioVenta02) VALUES ('P', 150, 140), ('Q', 90, 80);"
              "INSERT INTO existencias (Puesto, Mes, CodProducto, EntraPAP, SalidPAP, Llave) VALUES (0, '2601', 'P', 12, 2, '0-2601-P');"
              "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha) VALUES ('E1', 'FC', '7', '2026-01-15');"
              "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, CostoIN, CostoIM, Costo, PreVe, AfectoCosto) VALUES"
              " ('E1-1', 'E1', 1, 'P', 10, 200, 38, 238, 300, 0),"
              " ('E1-2', 'E1', 2, 'Q', 4, 50, 0, 50, 0, 0),"
              " ('E1-3', 'E1', 3, 'Q', 4, 999, 0, 999, 0, -1)");
  // Item 3 comes in already marked with AfectoCosto = -1; its cost of 999 would show up in Q's
  // figures if the routine took it again.
  EJECUTAR(c, "CALL 01_Act_Cos('E1', 0, 2)");
  // P held 12 - 2 = 10 units at 100 and buys 10 at 200: (1000 + 2000) / 20 = 150. The tax averages
  // to (0 + 380) / 20 = 19, which makes 169, while CostoUC keeps the purchase's own 238. Q had
  // neither stock nor a cost row, so it takes the purchase cost of 50.
  EXPECT_EQ(c.rows("SELECT CodProducto, CostoBase, Impuesto, CostoVal, CostoUC, DATE(FechaUC) FROM costos ORDER BY 1"),
            (QStringList{"P|150.0000000|19.0000000|169.0000000|238.0000000|2026-01-15",
                         "Q|50.0000000|0.0000000|50.0000000|50.0000000|2026-01-15"}));
  // P's item carries a sale price of 300, which replaces the first price only; Q's carries 0,
  // which leaves its prices alone.
  EXPECT_EQ(c.rows("SELECT CodProducto, PrecioVenta01, PrecioVenta02 FROM preciob ORDER BY 1"),
            (QStringList{"P|300.0000|140.0000", "Q|90.0000|80.0000"}));
  EXPECT_EQ(uno(c, "SELECT COUNT(*) FROM itemsentradas WHERE AfectoCosto = -1"), "3");
  // A second run finds every item costed and changes nothing.
  EJECUTAR(c, "CALL 01_Act_Cos('E1', 0, 2)");
  // Averaging the purchase in again over the same ten units would give (1690 + 2380) / 20 = 203.5.
  EXPECT_EQ(uno(c, "SELECT CostoVal FROM costos WHERE CodProducto = 'P'"), "169.0000000");
}

TEST(RutinasEmpresa, ActCubLiquidaElCubicajeDelContenedor) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("cub"));
  TestConnection c(db.server(), db.name());
  // Of the four ledger lines only G1-1 counts, 1000 at a rate of 3. The others each differ in one
  // thing: the account, the voucher type (NC instead of GC) or the container.
  EJECUTAR(c, "INSERT INTO contenedores (Salida, Tipo, Estado) VALUES ('C1', 'COMPLETO', 'PROCESO'), ('C2', 'COMPLETO', 'PROCESO');"
              "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Contenedor) VALUES ('E1', 'EM', '1', 'C1');"
              "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CantCajas, M1, M2, M3) VALUES ('E1-1', 'E1', 10, 100, 100, 100),"
              " ('E1-2', 'E1', 20, 100, 100, 100);"
              "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp) VALUES ('G1', 'GC', '1'), ('G2', 'NC', '1');"
              "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito, Cambio, Conte) VALUES"
              " ('G1', 'G1-1', '620550', 1000, 3, 'C1'), ('G1', 'G1-2', '110505', 500, 1, 'C1'),"
              " ('G2', 'G2-1', '620550', 700, 1, 'C1'), ('G1', 'G1-3', '620550', 800, 1, 'C2');"
              "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Contenedor) VALUES ('S1', 'SB', '1', 'C1');"
              "INSERT INTO itemssalidas (IdSalida, DocRelacionado, M1, M2, M3) VALUES ('S1-1', 'S1', 50, 40, 30)");
  EJECUTAR(c, "CALL 05_ActCub('C1')");
  // 3000 of expenses over 30,000,000 cubic centimetres.
  EXPECT_EQ(uno(c, "SELECT VrCmCub FROM contenedores WHERE Salida = 'C1'"), "0.0001");
  // 50 × 40 × 30 = 60,000 cubic centimetres at 0.0001 each; the item is reached through its
  // document's container.
  EXPECT_EQ(uno(c, "SELECT VrCM FROM itemssalidas WHERE IdSalida = 'S1-1'"), "6.0000");
  // C2 has an expense of 800 on the ledger, yet keeps zero because the call named only C1.
  EXPECT_EQ(uno(c, "SELECT VrCmCub FROM contenedores WHERE Salida = 'C2'"), "0.0000");
}

// The first argument is the code that stays, the second the repeated one that disappears.
TEST(RutinasEmpresa, CambiarClientePasaLosMovimientosAlCodigoCorrecto) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("cli"));
  TestConnection c(db.server(), db.name());
  EJECUTAR(c, "INSERT INTO terceros (IdTercero, Nombre) VALUES ('A', 'BUENO'), ('B', 'REPETIDO');"
              "INSERT INTO clientes (IdCliente) VALUES ('A'), ('B');"
              "INSERT INTO proveedores (IdProveedor) VALUES ('B');"
              "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero) VALUES ('S1', 'FV', '1', 'B');"
              "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, Tercero2) VALUES ('E1', 'FC', '1', 'B', 'B');"
              "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp) VALUES ('T1', 'FV', '1');"
              "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Tercero, Vendedor) VALUES ('T1', 'T1-1', '130505', 'B', 'B')");
  // An unknown correct code is refused and nothing moves.
  EXPECT_FALSE(c.attempt("CALL CambiarCliente('Z', 'B')"));
  // A, B and one third party that a new company already holds.
  EXPECT_EQ(uno(c, "SELECT COUNT(*) FROM terceros"), "3");
  EJECUTAR(c, "CALL CambiarCliente('A', 'B')");
  EXPECT_EQ(c.rows("SELECT IdTercero FROM terceros WHERE IdTercero IN ('A', 'B')"), QStringList{"A"});
  // Both codes were clients, so B's row has to go; A must not be listed twice.
  EXPECT_EQ(c.rows("SELECT IdCliente FROM clientes WHERE IdCliente IN ('A', 'B')"), QStringList{"A"});
  // Only B was a supplier, so here the row survives under A's code.
  EXPECT_EQ(c.rows("SELECT IdProveedor FROM proveedores"), QStringList{"A"});
  // Each of the three tables holds one row, so the unconditioned join gives a single line, with
  // one letter for each of the five columns that held B.
  EXPECT_EQ(c.rows("SELECT CONCAT(s.CodTercero, e.CodTercero, e.Tercero2, d.Tercero, d.Vendedor) FROM documentossalida s, "
                   "documentosentrada e, diario d"),
            QStringList{"AAAAA"});
  // The routine must leave no transaction open on the caller's connection, or later statements
  // would join it.
  EXPECT_EQ(uno(c, "SELECT @@in_transaction"), "0");
}
