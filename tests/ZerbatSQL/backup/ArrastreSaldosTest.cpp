// Balances carried into the new year against real servers: a scratch company
// holding a year of documents and postings (2010) is closed into a new
// database (2011) made by the close itself; what arrives is compared with
// results the test computes in its own SQL from the closing year.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>

#include "ZerbatSQL/backup/CierreAnio.h"
#include "tests/ZerbatSQL/backup/PruebaCierre.h"

namespace zbt::test {
namespace {

using ui::Answer;

class ArrastreSaldos : public PruebaCierre {
 protected:
  QString etiqueta() const override { return QStringLiteral("saldos"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sesion& s = SesionActual();
    s.MesActivo = QStringLiteral("1012");
    s.MesCero = QStringLiteral("1000");
    s.SucursalActiva = 1;
    s.CajaActiva = 1;
    s.PrefijoDocumentos = QStringLiteral("a");
    LlenarAnio();
  }
  // The new database made and filled by the close's first two phases.
  std::unique_ptr<cCrearBD> Cierre(const ServerConfig& destino) {
    auto d = Driver(destino);
    dialogos().answer(Answer::Ok, QStringLiteral("Creado Correctamente"));
    d->CrearEstructura();
    EXPECT_FALSE(d->Cancelar) << d->Warnings.toStdString();
    EXPECT_TRUE(d->ExportarDatos(false, true)) << d->Warnings.toStdString();
    return d;
  }
  // Another driver on the same new database (a rerun on a later day).
  std::unique_ptr<cCrearBD> Driver(const ServerConfig& destino) { return PruebaCierre::Driver(destino, Nueva()); }

  // A year of a company with three branches: stock at three workstations,
  // postings of every kind, open and settled receivables. Values hold the
  // system's own markers, quotes and line breaks, and amounts at the columns'
  // extremes.
  void LlenarAnio() {
    Preparar({
        "INSERT INTO sucursales (IdSucursal, Nombre, Prefijo, Empresa) VALUES (2, 'Norte ''N''', '2', '01'), (3, 'Sur', '3', '01')",
        "INSERT INTO comprobantes_consec (Comprobante, Sucursal, ValorInicial, ValorActual) SELECT IdComprobante, s.IdSucursal, 1, 0 "
        "FROM comprobantes, sucursales s WHERE s.IdSucursal > 1",
        "INSERT INTO puestos (IdPuesto, Nombre, Sucursal, CentroCostos) VALUES (1, 'CAJA DOS', 1, 10), (2, 'BODEGA', 2, 10)",
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Origen, Gasto, CostoIMP) VALUES "
        "('P1', 'Tornillo', 'ACME', 'T1', 'NAL', 0, 0), ('P''2;--', 'O''Brien {X} [X]; --', 'M', 'R', 'IMP', 5, 7),"
        "('P3', 'Sin costo', '', '', 'NAL', 0, 0), ('P4', 'Agotado', '', '', 'NAL', 0, 0), ('P5', 'Grande', '', '', 'NAL', 0, 0)",
        "INSERT INTO costos (CodProducto, CostoBase, Impuesto, Gasto) VALUES ('P1', 1234.5678, 0, 0), ('P''2;--', 0.0001, 0, 1),"
        "('P4', 10, 0, 0), ('P5', 999999999999.9999, 0, 0)",
        // Earlier months left approved in existencias.
        "INSERT INTO existencias (Puesto, Mes, CodProducto, EntraPAP, SalidPAP) VALUES (0, '1005', 'P1', 10, 3), "
        "(0, '1011', 'P''2;--', 1.25, 0), (1, '1005', 'P1', 4, 0), (2, '1005', 'P4', 1, 1)",
        "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Mes, Puesto, PreAprobado) VALUES "
        "('E1', 'FC', '1', '1012', 0, 0), ('E2', 'FC', '2', '1005', 0, -1), ('E3', 'FC', '3', '1012', 0, -1), "
        "('E4', 'EB', '4', '1012', 0, 0), ('E5', 'FC', '5', '1012', 1, 0), ('E6', 'FC', '6', '1012', 0, 0)",
        "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant) VALUES "
        "('E1-1', 'E1', 'P1', 5), ('E1-2', 'E1', 'P''2;--', 2.5), ('E2-1', 'E2', 'P1', 100), ('E3-1', 'E3', 'P1', 0.0001), "
        "('E4-1', 'E4', 'P1', 1000), ('E5-1', 'E5', 'P1', 4), ('E1-3', 'E1', 'P4', 3), ('E6-1', 'E6', 'P5', 12345678.1234)",
        "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Mes, Puesto, PreAprobado) VALUES "
        "('S1', 'SA', '1', '1012', 0, 0), ('S2', 'SA', '2', '1012', 1, 0)",
        "INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant) VALUES "
        "('S1-1', 'S1', 'P3', 4), ('S1-2', 'S1', 'P4', 3), ('S2-1', 'S2', 'P1', 10)",
    });
    // The ledger: a foreign-currency account, a nature stored in another
    // case, balances around half a unit, transactions that do not count.
    Preparar({
        "INSERT INTO subcuentas (IdSubcuenta, Subcuenta, Naturaleza, ManejaSaldosIniciales, Moneda) VALUES "
        "('111010', 'BANCOS EXTERIOR', 'DEBITO', 0, 2), ('529595', 'DIVERSOS', 'DEBITO', NULL, 1)",
        "INSERT INTO puc (Codigo, Descripcion, Visible, NaturalezaCta, Resumen) VALUES "
        "('111010', 'BANCO USD', -1, 'DEBITO', 0), ('529595', 'DIVERSOS', -1, 'DEBITO', 0)",
        "UPDATE puc SET NaturalezaCta = 'Debito' WHERE Codigo = '143501'",
        "INSERT INTO terceros (IdTercero, Nombre, Apellido) VALUES ('C1', 'Ana', 'Uno'), ('C2', 'Luis', 'Dos'), "
        "('C3', 'Eva', 'Tres'), ('C9', 'Nadia', 'Nueve')",
        "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Sucursal, Mes, Ok) VALUES "
        "('T1', 'NC', '1', '2010-03-01', 1, '1003', -1), ('T2', 'NC', '2', '2010-04-01', 2, '1004', -1), "
        "('T3', 'NC', '3', '2010-05-01', 1, '1005', 0), ('T4', 'IN', '4', '2010-01-01', 1, '1000', 0), "
        "('T5', 'NC', '5', '2009-12-01', 1, '0912', -1), ('T6', 'NC', '6', '2010-06-01', 3, '1006', -1), "
        "('F1', 'FV', '101', '2010-02-10', 1, '1002', -1), ('R1', 'RC', '201', '2010-03-15', 1, '1003', -1), "
        "('F2', 'FV', '102', '2010-07-01', 2, '1007', -1), ('I1', 'IN', '9', '2010-01-01', 1, '1000', -1), "
        "('R2', 'RC', '202', '2010-08-01', 1, '1008', 0)",
        "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Sucursal, Mes, Ok, Anulado) VALUES "
        "('R3', 'RC', '203', '2010-09-01', 1, '1009', -1, -1)",
        "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Tercero, Debito, Credito, Cambio, Concepto, EsPrincipal, "
        "CruzarCon, Fecha, Plazo) VALUES "
        "('T1', 'L1', '110505', '', 100.25, 0, 1, '', 0, '', NULL, 0), ('T1', 'L2', '413536', '', 0, 0.5, 1, '', 0, '', NULL, 0),"
        "('T1', 'L3', '240801', '', 0, 0.4999, 1, '', 0, '', NULL, 0), ('T1', 'L4', '236540', '', 0.5, 0, 1, '', 0, '', NULL, 0),"
        "('T1', 'L5', '240802', '', 0, 0.4999, 1, '', 0, '', NULL, 0), ('T1', 'L6', '111010', '', 100, 0, 4000, '', 0, '', NULL, 0),"
        "('T1', 'L7', '111010', '', 50, 0, 4100, '', 0, '', NULL, 0), ('T2', 'L8', '111010', '', 30, 0, 3900, '', 0, '', NULL, 0),"
        "('T1', 'L9', '143501', '', 70, 0, 1, '', 0, '', NULL, 0), ('T2', 'L10', '110505', '', 0, 20, 1, '', 0, '', NULL, 0),"
        "('T3', 'L11', '110505', '', 5000, 0, 1, '', 0, '', NULL, 0), ('T4', 'L12', '310505', '', 0, 900, 1, '', 0, '', NULL, 0),"
        "('T5', 'L13', '110505', '', 7000, 0, 1, '', 0, '', NULL, 0), ('T6', 'L14', '110505', '', 0.2, 0, 1, '', 0, '', NULL, 0),"
        "('T1', 'L15', '529595', '', 12.5, 0, 1, '', 0, '', NULL, 0)",
        // Receivables: a settled invoice, one settled but for 0.99, one open by
        // 1.00, a line without third party nor date whose concept holds
        // quotes, markers and a line break, a line of another branch, one
        // paid by a payment not yet approved, and a cancelled payment.
        "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Tercero, Debito, Credito, Cambio, Concepto, EsPrincipal, "
        "CruzarCon, Fecha, Plazo) VALUES "
        "('F1', 'A1', '130505', 'C1', 1000, 0, 1, 'venta', -1, '', NULL, 30), ('R1', 'A2', '130505', 'C1', 0, 1000, 1, 'abono', -1, 'A1', NULL, 0),"
        "('F1', 'A3', '130505', 'C1', 500, 0, 1, 'venta', -1, '', NULL, 30), ('R1', 'A4', '130505', 'C1', 0, 499.01, 1, 'abono', 0, 'A3', NULL, 0),"
        "('F1', 'A5', '130505', 'C2', 300, 0, 1, 'venta', -1, '', NULL, 30), ('R1', 'A6', '130505', 'C2', 0, 299, 1, 'abono', 0, 'A5', NULL, 0),"
        "('I1', 'A7', '220505', NULL, 0, 250, 1, 'O''Brien {X} [X]; --\r\nsegunda', -1, NULL, NULL, NULL),"
        "('I1', 'A8', '220505', 'C9', 0, 40, 1, NULL, -1, '', '2010-01-01', 0),"
        "('F2', 'B1', '130505', 'C3', 77.7777, 0, 1, 'flete', 0, '', NULL, 15),"
        "('F1', 'A10', '130505', 'C1', 400, 0, 1, 'venta', -1, '', NULL, 30), ('R2', 'A11', '130505', 'C1', 0, 400, 1, 'abono', -1, 'A10', NULL, 0),"
        "('R3', 'A12', '130505', 'C2', 0, 1, 1, 'anulado', -1, 'A5', NULL, 0)",
    });
  }

  // The opening stock the test expects: per workstation and product, the
  // approved months plus unapproved documents of types counting for stock.
  QStringList InventarioEsperado() {
    return sql_->rows(QStringLiteral(
        "SELECT x.Puesto, x.CodProducto, CAST(SUM(x.q) AS DECIMAL(19,4)), CAST(IFNULL(c.CostoBase, 0) AS DECIMAL(19,4)) FROM ("
        " SELECT Puesto, CodProducto, EntraPAP - SalidPAP q FROM existencias WHERE Mes < '1012'"
        " UNION ALL SELECT d.Puesto, i.CodProducto, i.Cant FROM itemsentradas i JOIN documentosentrada d ON d.IdDocEnt = "
        "i.DocRelacionado JOIN comprobantes k ON k.IdComprobante = d.TipoDocumento WHERE k.IncluirVI <> 0 AND (d.PreAprobado = 0 "
        "OR d.Mes = '1012')"
        " UNION ALL SELECT d.Puesto, i.CodProducto, -i.Cant FROM itemssalidas i JOIN documentossalida d ON d.IdDocSal = "
        "i.DocRelacionado JOIN comprobantes k ON k.IdComprobante = d.TipoDocumento WHERE k.IncluirVI <> 0 AND (d.PreAprobado = 0 "
        "OR d.Mes = '1012')) x LEFT JOIN costos c ON c.CodProducto = x.CodProducto "
        "GROUP BY x.Puesto, x.CodProducto HAVING SUM(x.q) <> 0 ORDER BY 1, 2"));
  }
  static QString Items() {
    return QStringLiteral("SELECT d.Puesto, i.CodProducto, i.Cant, i.ValorUnit FROM itemsentradas i JOIN documentosentrada d "
                          "ON d.IdDocEnt = i.DocRelacionado WHERE d.TipoDocumento = 'II' ORDER BY 1, 2");
  }

  // The opening ledger: per branch and account, the balance towards the
  // nature (any case), approved or opening transactions of the year, accounts
  // not carried item by item; the rate of foreign accounts over all branches.
  QStringList BalanceEsperado() {
    return sql_->rows(QStringLiteral(
        "SELECT b.Sucursal, b.Cuenta, IF(b.Deb, b.Saldo, 0), IF(b.Deb, 0, b.Saldo), "
        "       CAST(IF(b.Moneda = 1, 1, (SELECT ROUND(SUM(d2.Debito * d2.Cambio - d2.Credito * d2.Cambio) / "
        "SUM(d2.Debito - d2.Credito), 4) FROM diario d2 JOIN transacciones t2 ON t2.IdTransaccion = d2.CodTransaccion WHERE "
        "d2.Cuenta = b.Cuenta AND (t2.Ok <> 0 OR t2.TipoComprobante = 'IN') AND t2.Mes >= '1000')) AS DECIMAL(19,6)) FROM ("
        " SELECT t.Sucursal, d.Cuenta, UPPER(p.NaturalezaCta) = 'DEBITO' Deb, s.Moneda,"
        "  CAST(SUM(IF(UPPER(p.NaturalezaCta) = 'DEBITO', d.Debito - d.Credito, d.Credito - d.Debito)) AS DECIMAL(19,4)) Saldo"
        "  FROM diario d JOIN transacciones t ON t.IdTransaccion = d.CodTransaccion JOIN puc p ON p.Codigo = d.Cuenta"
        "  JOIN subcuentas s ON s.IdSubcuenta = LEFT(d.Cuenta, 6)"
        " WHERE IFNULL(s.ManejaSaldosIniciales, 0) = 0 AND (t.Ok <> 0 OR t.TipoComprobante = 'IN') AND t.Mes >= '1000'"
        " GROUP BY t.Sucursal, d.Cuenta) b WHERE ABS(b.Saldo) >= 0.5 ORDER BY 1, 2"));
  }
  static QString Balance() {
    return QStringLiteral("SELECT t.Sucursal, d.Cuenta, d.Debito, d.Credito, d.Cambio FROM diario d JOIN transacciones t ON "
                          "t.IdTransaccion = d.CodTransaccion WHERE t.Concepto = 'BALANCE INICIAL' ORDER BY 1, 2");
  }

  // The open receivables: lines of approved or opening transactions, never
  // cancelled ones, of accounts carried item by item, whose item (the line it
  // opens or settles) is not left under one unit by those same transactions.
  QStringList CarteraEsperada(bool cruzando = true) {
    const QString cuenta = QStringLiteral(
        "SELECT t.Sucursal, d.Asiento, d.Cuenta, IFNULL(d.Tercero, '<null>'), d.Debito, d.Credito, d.Cambio, "
        "IFNULL(d.CruzarCon, '<null>') FROM diario d JOIN transacciones t ON t.IdTransaccion = d.CodTransaccion "
        "JOIN subcuentas s ON s.IdSubcuenta = LEFT(d.Cuenta, 6) AND s.ManejaSaldosIniciales <> 0 "
        "WHERE (t.Ok <> 0 OR t.TipoComprobante = 'IN') AND t.Anulado = 0 ");
    if (!cruzando) return sql_->rows(cuenta + QStringLiteral("ORDER BY 2"));
    return sql_->rows(cuenta + QStringLiteral(
        "AND (SELECT ABS(SUM(IF(p.NaturalezaCta = 'DEBITO', x.Debito - x.Credito, x.Credito - x.Debito))) FROM diario x JOIN "
        "transacciones y ON y.IdTransaccion = x.CodTransaccion JOIN puc p ON p.Codigo = x.Cuenta WHERE (y.Ok <> 0 OR "
        "y.TipoComprobante = 'IN') AND y.Anulado = 0 AND IF(IFNULL(x.CruzarCon, '') = '', x.Asiento, x.CruzarCon) = "
        "IF(IFNULL(d.CruzarCon, '') = '', d.Asiento, d.CruzarCon) AND x.Tercero <=> d.Tercero) >= 1 ORDER BY 2"));
  }
  static QString Cartera() {
    return QStringLiteral("SELECT t.Sucursal, d.Asiento, d.Cuenta, IFNULL(d.Tercero, '<null>'), d.Debito, d.Credito, d.Cambio, "
                          "IFNULL(d.CruzarCon, '<null>') FROM diario d JOIN transacciones t ON t.IdTransaccion = "
                          "d.CodTransaccion WHERE t.Concepto = 'Saldos Iniciales de Cartera' ORDER BY 2");
  }
};

// Each module on a fresh close, checked against the closing year.
TEST_F(ArrastreSaldos, InventarioLlevaLasExistenciasConSusCostos) {
  auto d = Cierre(*server_);
  TestConnection c(*server_, Nueva());
  const QString consec = QStringLiteral("SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = 'II' AND Sucursal = 1");
  const int antes = c.scalar(consec)->toInt();
  ASSERT_TRUE(SeguirTrasSaldos(*d, "INVENTARIO", "Errores - Cerrando Inventario", true));
  EXPECT_EQ(d->Warnings, QString());
  const QStringList esperado = InventarioEsperado();
  EXPECT_EQ(c.rows(Items()).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
  // A negative stock is carried; a product without cost carries 0; zero stock is left out.
  EXPECT_TRUE(esperado.contains(QStringLiteral("0|P3|-4.0000|0.0000")));
  EXPECT_TRUE(esperado.contains(QStringLiteral("0|P5|12345678.1234|999999999999.9999")));
  EXPECT_FALSE(esperado.join(u'\n').contains(QStringLiteral("P4")));
  // Two movement sets giving the same row both count (an approved month and a document of 4 each).
  EXPECT_TRUE(esperado.contains(QStringLiteral("1|P1|-2.0000|1234.5678")));
  // One document per workstation with stock, dated 1 January, month 1100,
  // each with its own number of the new database's counter.
  EXPECT_EQ(c.rows(QStringLiteral("SELECT Puesto, TipoDocumento, Fecha, CodTercero, FormaPago, Mes FROM documentosentrada "
                                  "ORDER BY Puesto")),
            (QStringList{QStringLiteral("0|II|2011-01-01 00:00:00|PV|1|1100"),
                         QStringLiteral("1|II|2011-01-01 00:00:00|PV|1|1100")}));
  EXPECT_EQ(c.scalar(consec)->toInt(), antes + 2);
  EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT NumeroDoc) FROM documentosentrada WHERE NumeroDoc <> ''")),
            QStringLiteral("2"));
  EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM itemsentradas WHERE IdEntrada <> CONCAT(DocRelacionado, '-', Orden)")),
            QStringLiteral("0"));
}

TEST_F(ArrastreSaldos, ContabilidadAbreCadaSucursalPorNaturaleza) {
  auto d = Cierre(*server_);
  ASSERT_TRUE(SeguirTrasSaldos(*d, "contabilidad", "Errores - Cerrando Contabilidad", true));
  EXPECT_EQ(d->Warnings, QString());
  TestConnection c(*server_, Nueva());
  const QStringList esperado = BalanceEsperado();
  EXPECT_EQ(c.rows(Balance()).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
  const struct {
    const char* fila;
    bool lleva;
  } casos[] = {
      {"1|110505|100.2500|0.0000|1.000000", true},       // debit nature
      {"1|143501|70.0000|0.0000|1.000000", true},        // nature stored "Debito"
      {"1|413536|0.0000|0.5000|1.000000", true},         // 0.5 is carried
      {"1|236540|0.0000|-0.5000|1.000000", true},        // -0.5 too, the side never switches
      {"1|111010|150.0000|0.0000|4011.111100", true},    // rate of every branch's balance
      {"2|111010|30.0000|0.0000|4011.111100", true},
      {"1|310505|0.0000|900.0000|1.000000", true},       // an unapproved opening counts
      {"1|529595|12.5000|0.0000|1.000000", true},        // a sub-account never flagged is the ledger's
      {"2|110505|-20.0000|0.0000|1.000000", true},
      {"1|240801", false},                               // 0.4999
      {"1|240802", false},                               // -0.4999
      {"1|130505", false},                               // carried item by item
  };
  const QString todo = esperado.join(u'\n');
  for (const auto& caso : casos) EXPECT_EQ(todo.contains(QLatin1String(caso.fila)), caso.lleva) << caso.fila;
  // One header per branch with balances; branch 3 only has one under 0.5.
  EXPECT_EQ(c.rows(QStringLiteral("SELECT Sucursal, TipoComprobante, Fecha, Mes, Ok, (SELECT COUNT(*) FROM diario WHERE "
                                  "CodTransaccion = IdTransaccion) FROM transacciones ORDER BY Sucursal")),
            (QStringList{QStringLiteral("1|IN|2011-01-01 00:00:00|1100|-1|7"), QStringLiteral("2|IN|2011-01-01 00:00:00|1100|-1|2"),
                         QStringLiteral("3|IN|2011-01-01 00:00:00|1100|-1|0")}));
}

TEST_F(ArrastreSaldos, CarteraLlevaLasPartidasAbiertasYCruzaLasSaldadas) {
  auto d = Cierre(*server_);
  dialogos().answer(Answer::Yes, QStringLiteral("¿Desea Cruzar los documentos completamente cancelados?"));
  ASSERT_TRUE(SeguirTrasSaldos(*d, "CARTERA", "Errores - Cerrando Cartera", false));
  EXPECT_EQ(d->Warnings, QString());
  TestConnection c(*server_, Nueva());
  EXPECT_EQ(c.rows(Cartera()).join(u'\n').toStdString(), CarteraEsperada().join(u'\n').toStdString());
  // Settled items (0.99 left counts as settled) are crossed in the closing year.
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT Asiento FROM diario WHERE Cruzado = -1 ORDER BY Asiento")),
            (QStringList{"A1", "A2", "A3", "A4"}));
  // An invoice whose only payment is not approved stays open, alone; a
  // cancelled payment neither settles its item nor travels.
  EXPECT_EQ(c.rows(QStringLiteral("SELECT Asiento FROM diario WHERE Asiento IN ('A5', 'A10', 'A11', 'A12') ORDER BY Asiento")),
            (QStringList{"A10", "A5"}));
  const struct {
    const char* asiento;
    const char* fila;  // Concepto, Tercero, Fecha, Plazo, Cruzado, EsPrincipal, Puesto, Revisado
  } casos[] = {
      {"A5", "FV: 101|C2|2010-02-10 00:00:00|30|0|-1|0|-1"},
      {"A6", "RC: 201 => abono|C2|2010-03-15 00:00:00|0|0|0|0|-1"},
      {"A7", "O'Brien {X} [X]; --\r\nsegunda|<null>|2010-01-01 00:00:00|0|0|-1|0|-1"},
      {"A8", "<null>|C9|2010-01-01 00:00:00|0|0|-1|0|-1"},
      {"B1", "FV: 102 => flete|C3|2010-07-01 00:00:00|15|0|0|0|-1"},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CONCAT_WS('|', IFNULL(Concepto, '<null>'), IFNULL(Tercero, '<null>'), Fecha, "
                                      "Plazo, Cruzado, EsPrincipal, Puesto, Revisado) FROM diario WHERE Asiento = '%1'")
                           .arg(QLatin1String(caso.asiento))),
              QString::fromUtf8(caso.fila))
        << caso.asiento;
  EXPECT_EQ(c.rows(QStringLiteral("SELECT Sucursal, TipoComprobante, Concepto, Modulo, Mes, Auto, Ok FROM transacciones ORDER BY 1")),
            (QStringList{"1|IN|Saldos Iniciales de Cartera|4|1100|-1|-1", "2|IN|Saldos Iniciales de Cartera|4|1100|-1|-1",
                         "3|IN|Saldos Iniciales de Cartera|4|1100|-1|-1"}));
}

// A rerun asks once per workstation or branch and leaves no duplicates; No
// rolls the module back.
TEST_F(ArrastreSaldos, ReprocesoPreguntaUnaVezYNoDuplica) {
  auto d = Cierre(*server_);
  dialogos().answer(Answer::No, QStringLiteral("Cruzar"));
  d->ArrastrarSaldos(QStringLiteral("INVENTARIO"));
  d->ArrastrarSaldos(QStringLiteral("CONTABILIDAD"));
  d->ArrastrarSaldos(QStringLiteral("CARTERA"));
  ASSERT_EQ(d->Warnings, QString());
  TestConnection c(*server_, Nueva());
  const QStringList items = c.rows(Items()), balance = c.rows(Balance()), cartera = c.rows(Cartera());
  const QString cabeceras = QStringLiteral("SELECT GROUP_CONCAT(IdDocEnt, NumeroDoc ORDER BY IdDocEnt) FROM documentosentrada");

  // The closing year changes meanwhile.
  Preparar({"UPDATE itemsentradas SET Cant = Cant + 1 WHERE IdEntrada = 'E1-1'",
            "UPDATE diario SET Debito = Debito + 1 WHERE Asiento = 'L1'"});
  const auto otra = Driver(*server_);
  dialogos()
      .answer(Answer::No, QStringLiteral("Parece que ya hay un Cierre Previo ¿desea reprocesarlo?"))
      .answer(Answer::No, QStringLiteral("Parece que ya hay un Cierre Previo para la Sucursal  [Sucursal01]"));
  otra->ArrastrarSaldos(QStringLiteral("INVENTARIO"));
  otra->ArrastrarSaldos(QStringLiteral("CONTABILIDAD"));
  EXPECT_EQ(c.rows(Items()), items);
  EXPECT_EQ(c.rows(Balance()), balance);

  const QString docs = *c.scalar(cabeceras);
  dialogos()
      .answer(Answer::Yes, QStringLiteral("Parece que ya hay un Cierre Previo"))
      .answer(Answer::Yes, QStringLiteral("Parece que ya hay un Cierre Previo"))
      .answer(Answer::Yes, QStringLiteral("[Sucursal01]"))
      .answer(Answer::Yes, QStringLiteral("[Norte 'N']"))
      .answer(Answer::Yes, QStringLiteral("[Sur]"))
      .answer(Answer::No, QStringLiteral("Cruzar"));
  otra->ArrastrarSaldos(QStringLiteral("INVENTARIO"));
  otra->ArrastrarSaldos(QStringLiteral("CONTABILIDAD"));
  otra->ArrastrarSaldos(QStringLiteral("CARTERA"));
  EXPECT_EQ(otra->Warnings, QString());
  EXPECT_EQ(c.rows(Items()).join(u'\n').toStdString(), InventarioEsperado().join(u'\n').toStdString());
  EXPECT_EQ(c.rows(Balance()).join(u'\n').toStdString(), BalanceEsperado().join(u'\n').toStdString());
  EXPECT_EQ(c.rows(Cartera()), cartera);
  EXPECT_EQ(*c.scalar(cabeceras), docs);
  EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM transacciones")), QStringLiteral("6"));

  // A module nobody defined is told and leaves no warning.
  dialogos().answer(Answer::Ok, QStringLiteral("No se han definido parametros para el modulo << VENTAS >>"));
  otra->ArrastrarSaldos(QStringLiteral("Ventas"));
  EXPECT_EQ(otra->Warnings, QString());
}

// The destination's connection killed in the middle of a module.
TEST_F(ArrastreSaldos, ConexionPerdidaNoDejaNadaDelModulo) {
  const struct {
    const char* modulo;
    const char* estado;  // progress text at which the connection goes
    const char* aviso;
    const char* titulo;
    const char* tabla;  // rows of the module
  } casos[] = {
      {"INVENTARIO", "Inventario Inicial << CAJA DOS >>", "Ocurrió un error insertando un Item en el Inventario Inicial",
       "Errores - Cerrando Inventario", "documentosentrada"},
      {"CONTABILIDAD", "Balance Inicial << Norte 'N' >>", "Ocurrio un error consultando transaccion de Saldos Iniciales...",
       "Errores - Cerrando Contabilidad", "transacciones"},
  };
  auto d = Cierre(*server_);
  TestConnection c(*server_, Nueva());
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.modulo);
    const QString numeros = c.rows(QStringLiteral("SELECT * FROM comprobantes_consec ORDER BY 1, 2")).join(u';');
    TestConnection raiz(*server_);
    const auto matar = QObject::connect(d.get(), &cCrearBD::MsgStatus, [&](const QString& msg) {
      if (msg.startsWith(QLatin1String(caso.estado))) raiz.exec(QStringLiteral("KILL ") + d->ED_Destino->ConectionID());
    });
    dialogos()
        .answer(Answer::Ok, QString::fromUtf8(caso.aviso))
        .answer(Answer::No, QStringLiteral("¿Desea Continuar?"));
    EXPECT_FALSE(SeguirTrasSaldos(*d, caso.modulo, caso.titulo, true));
    QObject::disconnect(matar);
    EXPECT_TRUE(d->Warnings.startsWith(QString::fromUtf8(caso.aviso))) << d->Warnings.toStdString();
    const auto& pregunta = scriptedDialogs().prompts().last();
    EXPECT_EQ(pregunta.title, QLatin1String(caso.titulo));
    EXPECT_EQ(pregunta.text, d->Warnings + QStringLiteral("\r\n¿Desea Continuar?"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(caso.tabla))), QStringLiteral("0"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM documentos")), QStringLiteral("0"));
    // The legal numbers drawn were given back.
    EXPECT_EQ(c.rows(QStringLiteral("SELECT * FROM comprobantes_consec ORDER BY 1, 2")).join(u';'), numeros);
  }
  EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM itemsentradas")), QStringLiteral("0"));
  EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM diario")), QStringLiteral("0"));
}

TEST_F(ArrastreSaldos, ConexionPerdidaEnCarteraLaCompletaOtraCorrida) {
  auto d = Cierre(*server_);
  TestConnection c(*server_, Nueva());
  TestConnection raiz(*server_);
  QObject::connect(d.get(), &cCrearBD::MsgStatus, [&](const QString& msg) {
    if (msg == QLatin1String("Insertando ... Registro 2 de 9")) raiz.exec(QStringLiteral("KILL ") + d->ED_Destino->ConectionID());
  });
  dialogos()
      .answer(Answer::No, QStringLiteral("Cruzar"))
      .answer(Answer::Ok, QStringLiteral("Errores ocurridos durante el proceso de Arrastrar Saldos"))
      .answer(Answer::Ok, QStringLiteral("Se perdio la conexion"));
  EXPECT_TRUE(SeguirTrasSaldos(*d, "CARTERA", "Errores - Cerrando Cartera", false));
  EXPECT_TRUE(d->Warnings.contains(QStringLiteral("No se ejecuto la sentencia REPLACE INTO diario"))) << d->Warnings.toStdString();
  EXPECT_NE(c.rows(Cartera()), CarteraEsperada(false));

  auto otra = Driver(*server_);
  dialogos().answer(Answer::No, QStringLiteral("Cruzar"));
  otra->ArrastrarSaldos(QStringLiteral("CARTERA"));
  EXPECT_EQ(otra->Warnings, QString());
  EXPECT_EQ(c.rows(Cartera()).join(u'\n').toStdString(), CarteraEsperada(false).join(u'\n').toStdString());
}

// What the new year already holds is respected: an entry of another type's
// transaction is skipped when the user goes on, an entry of another opening
// transaction is rewritten there (only that one), a refused line is named
// with its statement, and a missing third party is asked about.
TEST_F(ArrastreSaldos, CarteraRespetaLoQueYaHayEnElAnioNuevo) {
  auto d = Cierre(*server_);
  TestConnection c(*server_, Nueva());
  for (const char* s :
       {"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Sucursal, Mes, Concepto) VALUES "
        "('X1', 'NC', '77', 1, '1101', 'ajena'), ('X2', 'IN', '78', 1, '1100', 'Apertura manual')",
        "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Tercero, Debito, Concepto) VALUES "
        "('X1', 'A5', '110505', 'C2', 9, 'ajeno'), ('X2', 'A6', '130505', 'C2', 1, 'manual')",
        "CREATE TRIGGER tri_prueba_bi BEFORE INSERT ON diario FOR EACH ROW BEGIN IF NEW.Asiento = 'A8' THEN "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'linea rechazada'; END IF; END",
        "DELETE FROM terceros WHERE IdTercero = 'C3'",
        "ALTER TABLE diario ADD CONSTRAINT prueba_terceros_fky FOREIGN KEY (Tercero) REFERENCES terceros (IdTercero)"})
    ASSERT_TRUE(c.exec(QLatin1String(s))) << s << c.error().toStdString();
  dialogos()
      .answer(Answer::No, QStringLiteral("Cruzar"))
      .answer(Answer::No, QStringLiteral("El ID del Asiento A5 ya esta en uso por otra transaccion en la Base de Datos de 2011"))
      .answer(Answer::Yes, QStringLiteral("No ha podido insertar este Registro porque el Tercero [ C3 - Eva Tres ] No existe"))
      .answer(Answer::Ok, QStringLiteral("Errores ocurridos durante el proceso de Arrastrar Saldos"));
  d->ArrastrarSaldos(QStringLiteral("Cartera"));
  EXPECT_EQ(c.rows(QStringLiteral("SELECT Asiento, CodTransaccion, IFNULL(Concepto, '<null>') FROM diario WHERE Asiento IN "
                                  "('A5', 'A6', 'A7', 'A8', 'B1') ORDER BY 1")),
            (QStringList{QStringLiteral("A5|X1|ajeno"), QStringLiteral("A6|X2|RC: 201 => abono"),
                         QStringLiteral("A7|%1|O'Brien {X} [X]; --\r\nsegunda")
                             .arg(*c.scalar(QStringLiteral("SELECT IdTransaccion FROM transacciones WHERE Sucursal = 1 AND "
                                                           "Concepto = 'Saldos Iniciales de Cartera'")))}));
  const QStringList avisos = d->Warnings.split(QStringLiteral("\r\n"));
  const struct {
    const char* inicio;
    const char* contiene;
  } casos[] = {
      {"No se arrastro el Asiento A5", "X1"},
      {"No se ejecuto la sentencia REPLACE INTO diario", "'A8'"},
      {"No se ejecuto la sentencia REPLACE INTO diario", "'B1'"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.contiene);
    EXPECT_TRUE(std::any_of(avisos.begin(), avisos.end(), [&](const QString& a) {
      return a.startsWith(QLatin1String(caso.inicio)) && a.contains(QLatin1String(caso.contiene));
    })) << d->Warnings.toStdString();
  }
}

TEST_F(ArrastreSaldos, OtroServidorRecibeLasMismasFilas) {
  ZBT_REQUIRE_SECOND_SERVER(otro);
  auto d = Cierre(otro);
  dialogos().answer(Answer::Yes, QStringLiteral("Cruzar"));
  for (const char* m : {"INVENTARIO", "CONTABILIDAD", "CARTERA"}) {
    d->ArrastrarSaldos(QLatin1String(m));
    EXPECT_EQ(d->Warnings, QString()) << m;
  }
  TestConnection c(otro, Nueva());
  EXPECT_EQ(c.rows(Items()).join(u'\n').toStdString(), InventarioEsperado().join(u'\n').toStdString());
  EXPECT_EQ(c.rows(Balance()).join(u'\n').toStdString(), BalanceEsperado().join(u'\n').toStdString());
  EXPECT_EQ(c.rows(Cartera()).join(u'\n').toStdString(), CarteraEsperada().join(u'\n').toStdString());
}

}  // namespace
}  // namespace zbt::test
