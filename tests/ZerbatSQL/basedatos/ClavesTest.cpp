// Keys, foreign-key rules and triggers of the company database, on a new
// company's database.
#include <gtest/gtest.h>

#include "Ayudas.h"
#include "CompanyDatabase.h"
#include "TestDatabase.h"

using namespace zbt::test;

// Exercises the triggers, cascades and unique keys that the server itself applies, using plain SQL
// with no program code in between. Each test asks for a company database under its own short tag,
// opens one connection to it, writes rows and reads back what the server made of them. Statements
// the server must refuse go through attempt(), whose false result is the expected outcome. The two
// product tests share the table kDeProducto, which pairs a sample row with the effect of deleting
// its product. Several checks read a whole table without a WHERE, so they count on a new company
// having no rows there.
TEST(ClavesEmpresa, LosDisparadoresDePucMantienenLaSubcuenta) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("puc"));
  TestConnection c(db.server(), db.name());
  EJECUTAR(c, "INSERT INTO puc (Codigo, Descripcion) VALUES ('11050501', 'CAJA MENOR'), ('1105', 'CAJA')");
  // The subaccount is the first six digits of the code: 11050501 gives 110505. A code shorter than
  // that, such as 1105, is kept whole.
  EXPECT_EQ(uno(c, "SELECT SubCta FROM puc WHERE Codigo = '11050501'"), "110505");
  EXPECT_EQ(uno(c, "SELECT SubCta FROM puc WHERE Codigo = '1105'"), "1105");
  // The UPDATE supplies its own SubCta on purpose: the trigger must overwrite 'xx' with the value
  // derived from the new code, 130505.
  EJECUTAR(c, "UPDATE puc SET Codigo = '13050599', SubCta = 'xx' WHERE Codigo = '11050501'");
  EXPECT_EQ(uno(c, "SELECT SubCta FROM puc WHERE Codigo = '13050599'"), "130505");
}

TEST(ClavesEmpresa, ElDisparadorDeSubpartidasLlevaLaMarcaDeSincronizacion) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("sub"));
  TestConnection c(db.server(), db.name());
  // Each case is one row's life: its Sinc on insertion, one assignment, and the Sinc expected
  // afterwards. Writing 'Z' ends as 'S' from any of the three starting marks. Any other change to
  // an 'S' row leaves 'M', even one that asks for 'N', while an 'N' row stays 'N' when its Grupo
  // changes.
  const struct {
    const char* antes;
    // A complete SET assignment, pasted into the UPDATE as SQL and therefore carrying its own
    // quotes.
    const char* cambio;
    const char* despues;
  } casos[] = {
      {"S", "Grupo = 'OTRO'", "M"}, {"S", "Sinc = 'Z'", "S"}, {"S", "Sinc = 'N'", "M"},
      {"N", "Grupo = 'OTRO'", "N"}, {"N", "Sinc = 'Z'", "S"}, {"M", "Sinc = 'Z'", "S"},
  };
  int n = 0;
  for (const auto& k : casos) {
    // The counter rises before use, giving K1 to K6, so every case works on a fresh row and none
    // inherits the mark left by another.
    const QString codigo = QStringLiteral("K%1").arg(++n);
    EJECUTAR(c, QStringLiteral("INSERT INTO subpartidas (Codigo, Grupo, Sinc) VALUES ('%1', 'G', '%2')").arg(codigo, k.antes));
    EJECUTAR(c, QStringLiteral("UPDATE subpartidas SET %1 WHERE Codigo = '%2'").arg(k.cambio, codigo));
    EXPECT_EQ(uno(c, QStringLiteral("SELECT Sinc FROM subpartidas WHERE Codigo = '%1'").arg(codigo)), k.despues)
        << k.antes << " / " << k.cambio;
  }
}

namespace {

// Every table that refers to a product, with its product column.
const struct {
  const char* tabla;
  const char* columna;
  const char* fila;  // an INSERT of one row for product 'P1'
  // True where deleting the product succeeds and takes this row along; false where this row makes
  // the server refuse the deletion.
  bool borraConElProducto;
} kDeProducto[] = {
    {"costos", "CodProducto", "INSERT INTO costos (CodProducto) VALUES ('P1')", false},
    {"preciob", "CodProducto", "INSERT INTO preciob (CodProducto) VALUES ('P1')", false},
    {"existencias", "CodProducto", "INSERT INTO existencias (Puesto, Mes, CodProducto, Llave) VALUES (0, '2601', 'P1', '0-2601-P1')", false},
    {"itemssalidas", "CodProducto", "INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto) VALUES ('S1', 'D1', 'P1')", false},
    {"itemsentradas", "CodProducto", "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto) VALUES ('E1', 'D2', 'P1')", false},
    {"productos_facturacion", "CodProducto", "INSERT INTO productos_facturacion (IDITEM, CodProducto) VALUES ('C1-1', 'P1')", false},
    {"basepedidos", "CodProducto", "INSERT INTO basepedidos (CodProducto) VALUES ('P1')", true},
    {"baseconteo", "CodProducto", "INSERT INTO baseconteo (CodProducto, Puesto, Mes) VALUES ('P1', 0, '2601')", true},
    {"estadisticas_inv", "CodProducto", "INSERT INTO estadisticas_inv (CodProducto) VALUES ('P1')", true},
    {"medidas", "IdProducto", "INSERT INTO medidas (IdProducto) VALUES ('P1')", true},
};

}  // namespace

// Puts one row in every listed table before renaming the product once, so a single UPDATE has to
// reach all of them together. This includes the tables whose rows block a deletion: renaming
// cascades everywhere, deleting does not.
TEST(ClavesEmpresa, ElCambioDeCodigoDeUnProductoLlegaATodasSusTablas) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("prd"));
  TestConnection c(db.server(), db.name());
  EJECUTAR(c, "INSERT INTO productos (IdProd, NomProd, Marca, Referencia) VALUES ('P1', 'TORNILLO', 'ACME', 'T1')");
  // These rows refer to P1, so the product has to be inserted first.
  for (const auto& k : kDeProducto) EJECUTAR(c, k.fila);
  EJECUTAR(c, "UPDATE productos SET IdProd = 'P2' WHERE IdProd = 'P1'");
  for (const auto& k : kDeProducto) {
    // GROUP_CONCAT joins every value in the column, so "P2" alone means one row, already renamed.
    // A row left behind would show up as P1, and an extra one as a longer list.
    EXPECT_EQ(uno(c, QStringLiteral("SELECT GROUP_CONCAT(%1) FROM %2").arg(QLatin1String(k.columna), QLatin1String(k.tabla))), "P2")
        << k.tabla;
  }
}

// Tries the tables one at a time, so that whether the deletion is accepted or refused can only be
// due to the single row then present.
TEST(ClavesEmpresa, BorrarUnProductoArrastraSusTablasDeApoyoYLoImpidenSusMovimientos) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("bor"));
  TestConnection c(db.server(), db.name());
  for (const auto& k : kDeProducto) {
    EJECUTAR(c, "INSERT INTO productos (IdProd, NomProd, Marca, Referencia) VALUES ('P1', 'TORNILLO', 'ACME', 'T1')");
    EJECUTAR(c, k.fila);
    EXPECT_EQ(c.attempt("DELETE FROM productos WHERE IdProd = 'P1'"), k.borraConElProducto) << k.tabla;
    // The count confirms the outcome from the other side: a refused deletion must leave the row in
    // place (1), and an accepted one must have removed it (0).
    EXPECT_EQ(uno(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(k.tabla))), k.borraConElProducto ? "0" : "1")
        << k.tabla;
    // Clears up for the next pass, which inserts P1 again. The order matters: after a refused
    // deletion the product is still held by this row, so the row has to go first.
    EJECUTAR(c, QStringLiteral("DELETE FROM %1").arg(QLatin1String(k.tabla)));
    EJECUTAR(c, "DELETE FROM productos");
  }
}

TEST(ClavesEmpresa, LasReglasEnCascadaDeMenusDocumentosYTransacciones) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("cas"));
  TestConnection c(db.server(), db.name());
  // A form renamed in menup is renamed in privilegios; deleted, its rows go.
  EJECUTAR(c, "INSERT INTO menup (CodForm, Titulo) VALUES ('X0101', 'Prueba');"
              "INSERT INTO privilegios (CodUser, CodForm, Ver) VALUES ('Admin', 'X0101', -1), ('root', 'X0101', -1)");
  EJECUTAR(c, "UPDATE menup SET CodForm = 'X0102' WHERE CodForm = 'X0101'");
  // Both rows, Admin's and root's, must have followed the rename.
  EXPECT_EQ(uno(c, "SELECT COUNT(*) FROM privilegios WHERE CodForm = 'X0102'"), "2");
  EJECUTAR(c, "DELETE FROM menup WHERE CodForm = 'X0102'");
  // The pattern covers the old code X0101 as well as X0102, so a row stranded under either one
  // would be counted.
  EXPECT_EQ(uno(c, "SELECT COUNT(*) FROM privilegios WHERE CodForm LIKE 'X01%'"), "0");

  // Deleting an exit document deletes its payment split; deleting its
  // registry row deletes its credit authorisation.
  EJECUTAR(c, "INSERT INTO documentos (IdDocumento, TipoComp) VALUES ('01-0000000001', 'FV');"
              "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc) VALUES ('01-0000000001', 'FV', '1');"
              "INSERT INTO documentossal_fp (ID, IdDoc, FormaPago, Valor) VALUES ('01-0000000001-1', '01-0000000001', 1, 10),"
              " ('01-0000000001-2', '01-0000000001', 2, 5);"
              "INSERT INTO documentossal_aut (IdDoc, ValorAut, Usuario) VALUES ('01-0000000001', 5, 'Admin')");
  // The ID is new; what repeats is the document together with payment form 1, which its first
  // split row already uses.
  EXPECT_FALSE(c.attempt("INSERT INTO documentossal_fp (ID, IdDoc, FormaPago) VALUES ('otra', '01-0000000001', 1)"));
  EJECUTAR(c, "DELETE FROM documentossalida WHERE IdDocSal = '01-0000000001'");
  EXPECT_EQ(uno(c, "SELECT COUNT(*) FROM documentossal_fp"), "0");
  EJECUTAR(c, "DELETE FROM documentos WHERE IdDocumento = '01-0000000001'");
  EXPECT_EQ(uno(c, "SELECT COUNT(*) FROM documentossal_aut"), "0");

  // A renamed transaction keeps its journal lines; a line needs its
  // transaction; type and number are unique.
  EJECUTAR(c, "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes) VALUES ('T1', 'FV', '105', '2601');"
              "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito) VALUES ('T1', 'T1-1', '110505', 10), ('T1', 'T1-2', '413536', 0)");
  EJECUTAR(c, "UPDATE transacciones SET IdTransaccion = 'T9' WHERE IdTransaccion = 'T1'");
  EXPECT_EQ(uno(c, "SELECT COUNT(*) FROM diario WHERE CodTransaccion = 'T9'"), "2");
  EXPECT_FALSE(c.attempt("INSERT INTO diario (CodTransaccion, Asiento, Cuenta) VALUES ('NOEXISTE', 'X-1', '110505')"));
  // T2 is a new identifier, but FV with number 105 still belongs to the transaction now called T9.
  EXPECT_FALSE(c.attempt("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp) VALUES ('T2', 'FV', '105')"));
  // Unlike the menu and payment rows above, journal lines are not swept away with their parent:
  // while T9 has its two lines, it cannot be deleted.
  EXPECT_FALSE(c.attempt("DELETE FROM transacciones WHERE IdTransaccion = 'T9'"));

  // Changing a subheading's code or a credit plan's code follows in the
  // products and the customers.
  EJECUTAR(c, "INSERT INTO subpartidas (Codigo, Grupo) VALUES ('8471', 'COMPUTADORES');"
              "INSERT INTO productos (IdProd, NomProd, CodigoSP) VALUES ('P1', 'PORTATIL', '8471');"
              "UPDATE subpartidas SET Codigo = '847130' WHERE Codigo = '8471'");
  EXPECT_EQ(uno(c, "SELECT CodigoSP FROM productos WHERE IdProd = 'P1'"), "847130");
  EJECUTAR(c, "UPDATE planescartera SET IdPlan = 'P44' WHERE IdPlan = 'P04'");
  // Nothing here inserts plan P04 or customer CV: both must come with a new company, with CV
  // assigned to P04. Changing that initial data breaks this check.
  EXPECT_EQ(uno(c, "SELECT CodPlan FROM clientes WHERE IdCliente = 'CV'"), "P44");
  // A resolution renumbered keeps its documents; a document names only a resolution that exists.
  EJECUTAR(c, "INSERT INTO resoluciones (TipDoc, NumeroRes) VALUES ('FV', 'R9');"
              "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Resolucion) VALUES ('02-1', 'FV', '9', 'R9');"
              "UPDATE resoluciones SET NumeroRes = 'R10' WHERE NumeroRes = 'R9'");
  EXPECT_EQ(uno(c, "SELECT Resolucion FROM documentossalida WHERE IdDocSal = '02-1'"), "R10");
  // Only a resolution that is named has to exist: the first exit document above leaves the column
  // out.
  EXPECT_FALSE(c.attempt("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Resolucion) VALUES ('02-2', 'FV', '10', 'NO')"));
}

TEST(ClavesEmpresa, LasLlavesUnicasQueUsanLosReemplazosYLasNumeraciones) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("uni"));
  TestConnection c(db.server(), db.name());
  // A resolution with only its type and number takes the documented defaults.
  EJECUTAR(c, "INSERT INTO resoluciones (TipDoc, NumeroRes) VALUES ('FV', '18760000001')");
  // The columns come back joined by bars, so the empty Prefijo appears as nothing between the
  // first two. The names in braces are stored literally, as part of the default texts.
  EXPECT_EQ(c.rows("SELECT Sucursal, Prefijo, Formato, ResolucionL1, ResolucionL2, ResolucionL3, Activa FROM resoluciones"),
            QStringList{"1||000000000|Resol. Dian {NumeroRes} de {FechaRes}|Del {ConsecutivoIni} al {ConsecutivoFin}|"
                        "*** Gracias por su Compra ***|-1"});
  // The prefix is left out again, so this repeats the whole key. The refusal depends on Prefijo
  // defaulting to an empty text: a unique key does not treat two NULLs as equal.
  EXPECT_FALSE(c.attempt("INSERT INTO resoluciones (TipDoc, NumeroRes) VALUES ('FV', '18760000001')"));
  // Same type and number with prefix B is accepted, which shows that the prefix is part of the
  // key.
  EJECUTAR(c, "INSERT INTO resoluciones (TipDoc, NumeroRes, Prefijo) VALUES ('FV', '18760000001', 'B')");
  EJECUTAR(c, "INSERT INTO cajas_res (CodCaja, CodRes, TipDoc) VALUES (1, 1, 'FV')");
  EXPECT_FALSE(c.attempt("INSERT INTO cajas_res (CodCaja, CodRes, TipDoc) VALUES (1, 2, 'FV')"));

  // Barcodes are unique; products without one are many.
  EJECUTAR(c, "INSERT INTO productos (IdProd, NomProd, CodBarras) VALUES ('A', 'UNO', '770'), ('B', 'DOS', NULL), ('C', 'TRES', NULL)");
  EXPECT_FALSE(c.attempt("INSERT INTO productos (IdProd, NomProd, CodBarras) VALUES ('D', 'CUATRO', '770')"));
  // A NULL barcode cannot clash, so what this row repeats is product A's name, with Marca and
  // Referencia omitted in both.
  EXPECT_FALSE(c.attempt("INSERT INTO productos (IdProd, NomProd, CodBarras) VALUES ('E', 'UNO', NULL)"));

  // Rows written with REPLACE INTO find their earlier row by their key.
  const char* reemplazos[][2] = {
      {"REPLACE INTO traslados (IdDocSal, IdPuestoSal, IdPuestoEnt) VALUES ('S-1', 0, 1)", "traslados"},
      {"REPLACE INTO traslados (IdDocSal, IdDocEnt, IdPuestoSal, IdPuestoEnt) VALUES ('S-1', 'E-1', 0, 1)", "traslados"},
      {"REPLACE INTO sincronizar_re (Tabla, ValorLlave, Accion) VALUES ('documentossalida', '01-1', 'APROBAR')", "sincronizar_re"},
      {"REPLACE INTO sincronizar_re (Tabla, ValorLlave, Accion) VALUES ('documentossalida', '01-1', 'ELIMINAR')", "sincronizar_re"},
      {"REPLACE INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('tdtq', 2, 'FV', 'Texto')", "parametros"},
      {"REPLACE INTO privilegios (CodUser, CodForm, Ver) VALUES ('Admin', 'C0405', 0)", "privilegios"},
  };
  // Order matters, since REPLACE deletes the row with the same key and inserts the new one: for
  // traslados and sincronizar_re the second statement must win.
  for (const auto& r : reemplazos) EJECUTAR(c, r[0]);
  // The whole result is compared, so an earlier row that survived would appear as an extra element
  // and fail the check.
  EXPECT_EQ(c.rows("SELECT IdDocEnt FROM traslados WHERE IdDocSal = 'S-1'"), QStringList{"E-1"});
  // ELIMINAR alone remains because the table and key value identify the row; the action is not
  // part of its key.
  EXPECT_EQ(c.rows("SELECT Accion FROM sincronizar_re"), QStringList{"ELIMINAR"});
  // Written as 'tdtq' and looked up as 'TDTQ', so the match relies on a collation that ignores
  // case.
  EXPECT_EQ(c.rows("SELECT Valor FROM parametros WHERE Variable = 'TDTQ'"), QStringList{"FV"});
  EXPECT_EQ(c.rows("SELECT Ver FROM privilegios WHERE CodUser = 'Admin' AND CodForm = 'C0405'"), QStringList{"0"});
}

// Accounts of twelve digits keep every digit in the balances, so two
// auxiliary accounts that share their first nine digits stay apart.
TEST(ClavesEmpresa, LosSaldosGuardanLaCuentaEntera) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("sal"));
  TestConnection c(db.server(), db.name());
  EJECUTAR(c, "INSERT INTO saldos (Sucursal, Mes, Cuenta, DebitoPAP) VALUES (1, '2601', '130505000001', 10), "
              "(1, '2601', '130505000002', 20)");
  // The accounts share 130505000 and differ only in the twelfth digit. The parentheses around the
  // list are required: the preprocessor does not group by braces and would split the macro's
  // arguments at the comma between the two strings.
  EXPECT_EQ(c.rows("SELECT Cuenta, DebitoPAP FROM saldos ORDER BY Cuenta"),
            (QStringList{"130505000001|10.0000", "130505000002|20.0000"}));
}
