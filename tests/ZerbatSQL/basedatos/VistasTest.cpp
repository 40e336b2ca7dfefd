// The views of the company database give the rows and columns their readers
// rely on.
#include <gtest/gtest.h>

#include "Ayudas.h"
#include "CompanyDatabase.h"
#include "TestDatabase.h"

using namespace zbt::test;

// The rows differ in what decides whether an entry is taken: T1 is marked Ok, T2 is not, and T3 is
// not either but is an IN voucher of month 2600.
TEST(VistasEmpresa, AsientosTomanLoBalanceadoYLosSaldosIniciales) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("asi"));
  TestConnection c(db.server(), db.name());
  EJECUTAR(c, "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes, Ok, Sucursal) VALUES"
              " ('T1', 'NC', '1', '2601', -1, 1), ('T2', 'NC', '2', '2601', 0, 1), ('T3', 'IN', '1', '2600', 0, 1);"
              "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito, Credito, Cambio, CentroCostos, Puesto) VALUES"
              " ('T1', 'T1-1', '110505', 100, 0, 2, NULL, 0),"
              " ('T1', 'T1-2', '220505', 0, 100, 2, 10, 0),"
              " ('T1', 'T1-3', '110505', 5, 0, 1, 10, 9),"
              " ('T2', 'T2-1', '110505', 7, 0, 1, 10, 0),"
              " ('T3', 'T3-1', '220505', 0, 50, 1, 20, 0)");
  // Amounts are multiplied by Cambio, so 100 at 2 gives 200. The missing cost centre of T1-1 comes
  // out as 10, and T1-3, posted at workstation 9, adds nothing: 110505 would otherwise show 205.
  // T2 is absent, while T3 appears through its type although its Ok is 0.
  EXPECT_EQ(c.rows("SELECT Cuenta, SubCuenta, Mayor, TC, ROUND(IniD, 2), ROUND(IniC, 2), CentroCostos, Sucursal FROM 06asientos "
                   "ORDER BY Mes, Cuenta"),
            (QStringList{"220505|220505|2205|IN|0.00|50.00|20|1",
                         "110505|110505|1105|NC|200.00|0.00|10|1",
                         "220505|220505|2205|NC|0.00|200.00|10|1"}));
}

TEST(VistasEmpresa, PlanDeCuentasYCuentasPostables) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("pla"));
  TestConnection c(db.server(), db.name());
  // Classes, groups and ledger accounts come from their own tables; the chart
  // adds only accounts longer than four characters.
  EJECUTAR(c, "INSERT INTO puc (Codigo, Descripcion, Visible, Resumen) VALUES ('1105', 'CAJA REPETIDA', -1, 0)");
  // The repeated 1105 in puc must neither add a second row nor change the name CAJA.
  EXPECT_EQ(c.rows("SELECT Codigo, Nombre, Resumen, Visible FROM 06plancuentas WHERE Codigo LIKE '1105%'"),
            (QStringList{"1105|CAJA|-1|0", "110505|CAJA GENERAL|0|-1"}));
  // The summary account 236570 is not postable; its auxiliary is, with its rate.
  EXPECT_EQ(c.rows("SELECT Codigo, Porcentaje FROM 06pca WHERE Codigo LIKE '23657%'"), QStringList{"23657005|0.0030"});
  // The names come from the levels above the code: 2 gives the class, 2365 the ledger account and
  // 236570 the subaccount.
  EXPECT_EQ(c.rows("SELECT Codigo, NaturalezaCta, Clase, Mayor, SubCuenta, Porcentaje FROM 06cuentas WHERE Codigo = '23657005'"),
            QStringList{"23657005|CREDITO|PASIVO|RETENCION EN LA FUENTE|RETENCION CREE|0.0030"});
  // Codes sort as text, so 236570 comes before the longer 23657005 and the "No" belongs to the
  // summary account.
  EXPECT_EQ(c.rows("SELECT Mostrar FROM 06puc WHERE Codigo IN ('236570', '23657005') ORDER BY Codigo"),
            (QStringList{"No", "Si"}));
}

TEST(VistasEmpresa, NombresDeTercerosYSuNit) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("ter"));
  TestConnection c(db.server(), db.name());
  // The two people cover both paths: 900123A is linked to a contributor and a municipality, while
  // JP has neither and only a city typed by hand.
  EJECUTAR(c, "INSERT INTO municipios (Codigo, Municipio, Departamento) VALUES ('05001', 'MEDELLIN', 'ANTIOQUIA');"
              "INSERT INTO contribuyentes (NumeroDocu, DV, Nombre, Apellido, CodMunicipio) VALUES ('900123', '7', 'ACME', 'SAS', '05001');"
              "INSERT INTO terceros (IdTercero, Nombre, Apellido, CodigoContrib, CodMunicipio, Ciudad) VALUES"
              " ('900123A', 'ACME', NULL, '900123', '05001', ''), ('JP', 'JUAN', 'PEREZ', NULL, NULL, 'CALI');"
              "INSERT INTO clientes (IdCliente) VALUES ('900123A'), ('JP');"
              "INSERT INTO proveedores (IdProveedor) VALUES ('900123A')");
  // CV is a client the new company already holds, so it is filtered out. The Nit here has no check
  // digit and is empty for JP, and a null surname leaves no trailing space after ACME.
  EXPECT_EQ(c.rows("SELECT Codigo, NombreClt, Nit FROM v_clientes WHERE Codigo <> 'CV'"),
            (QStringList{"900123A|ACME|900123", "JP|JUAN PEREZ|"}));
  EXPECT_EQ(c.rows("SELECT Codigo, NombreProv FROM v_proveedores"), QStringList{"900123A|ACME"});
  // This view differs from v_clientes: it adds the check digit, takes the contributor's full name
  // ACME SAS and, lacking a contributor, uses the person's own code as Nit. The city is the
  // municipality's name when there is one, otherwise the typed CALI.
  EXPECT_EQ(c.rows("SELECT IdTercero, Nit, NombreClt, Ciudad FROM personas WHERE IdTercero <> 'CV' ORDER BY IdTercero"),
            (QStringList{"900123A|900123-7|ACME SAS|MEDELLIN", "JP|JP|JUAN PEREZ|CALI"}));
  // Ciuidad is how the view spells its column, so the query has to use the same spelling.
  EXPECT_EQ(c.rows("SELECT Codigo, Ciuidad, Items FROM v_municipios"), QStringList{"05001|MEDELLIN - ANTIOQUIA|1"});
}

TEST(VistasEmpresa, DisponibleDeLosItemsDeEntradaYListasDePrecios) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("dis"));
  TestConnection c(db.server(), db.name());
  EJECUTAR(c, "INSERT INTO productos (IdProd, NomProd) VALUES ('P', 'PRODUCTO');"
              "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Contenedor) VALUES ('E1', 'EB', '1', 'C1');"
              "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, CantCajas) VALUES ('E1-1', 'E1', 1, 'P', 10, 5);"
              "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Anulado) VALUES ('S1', 'SB', '1', 0), ('S2', 'SB', '2', -1);"
              "INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant, CantCajas, IdEnt) VALUES"
              " ('S1-1', 'S1', 'P', 3, 1, 'E1-1'), ('S2-1', 'S2', 'P', 4, 2, 'E1-1')");
  // Ten units less the 3 of S1 leave 7, and 5 boxes less 1 leave 4. The exit S2 is annulled, so
  // its 4 units and 2 boxes are not taken off.
  EXPECT_EQ(c.rows("SELECT IdEB, Contenedor, Llave, codproducto, Disp, DispF FROM 05_eb_sb_det"),
            QStringList{"E1|C1|E1-1|P|7.0000|4.00"});
  EXPECT_EQ(c.rows("SELECT Lista, Descripcion FROM v_listas_base"),
            (QStringList{"1|Consumidor", "2|Distribuidor", "6|CostoProm", "7|Esta Compra"}));
  // The same lists as above without 7, the purchase at hand.
  EXPECT_EQ(c.rows("SELECT Lista FROM v_listas_base_lp"), (QStringList{"1", "2", "6"}));
  EJECUTAR(c, "UPDATE tiposcliente SET CalcularAuto = -1 WHERE IdTipoCliente = 2");
  // List 2 is now calculated automatically, which leaves 1 as the only one kept by hand.
  EXPECT_EQ(c.rows("SELECT IdLista, Descripcion FROM v_listas_manuales"), QStringList{"1|Consumidor"});
}

TEST(VistasEmpresa, InformeDeSalidasConIvaIncluidoYVencimiento) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("inf"));
  TestConnection c(db.server(), db.name());
  // The three invoices share a date so that only customer, payment form and term can move the due
  // date; S2 has a term of 30 days but payment form 1.
  EJECUTAR(c, "INSERT INTO terceros (IdTercero, Nombre, Excento) VALUES ('EX', 'EXENTO', -1), ('GR', 'GRAVADO', 0);"
              "INSERT INTO productos (IdProd, NomProd) VALUES ('P', 'PRODUCTO');"
              "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, CodTercero, FormaPago, Plazo, Orden) VALUES"
              " ('S1', 'FV', '1', '2026-03-05', 'GR', 2, 30, 1), ('S2', 'FV', '2', '2026-03-05', 'EX', 1, 30, 2),"
              " ('S3', 'FV', '3', '2026-03-05', 'CV', 1, 0, 3);"
              "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, IVA, DtoDir) VALUES"
              " ('S1-1', 'S1', 1, 'P', 2, 119, 0.19, 0), ('S2-1', 'S2', 1, 'P', 2, 119, 0.19, 0), ('S3-1', 'S3', 1, 'P', 1, 10, 0, 0)");
  // S1's price includes the tax, so 119 / 1.19 = 100, and its 30 days from 5 March end on 4 April.
  // The exempt customer of S2 keeps the full 119, twice that in total, and payment form 1 makes it
  // due the same day despite its term. S3 has a zero rate, so 10 stays 10, and CV shows an empty
  // name.
  EXPECT_EQ(c.rows("SELECT IdDocSal, ROUND(VrUnit, 2), ROUND(TotPar, 2), DATE(FechaVenc), FechaDoc, NomTercero FROM infsalidas"),
            (QStringList{"S1|100.00|200.00|2026-04-04|Fecha: 05-03-2026|GRAVADO",
                         "S2|119.00|238.00|2026-03-05|Fecha: 05-03-2026|EXENTO",
                         "S3|10.00|10.00|2026-03-05|Fecha: 05-03-2026|"}));
}
