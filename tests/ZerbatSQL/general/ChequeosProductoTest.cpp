/*
 * Checks, against a real scratch database, the rules for deleting a product, giving a third party
 * a role, reading a customer's type and valuing inventory and accounts. The checked functions ask
 * for a view by its id and get SQL back from an installed generator, so the fixture installs one
 * that answers with small queries over the test's own tables. Each test first inserts its rows,
 * then calls the function and compares the result, the reason code or the stored row. Dialog
 * answers are queued before the call that raises the dialog, and a test that swaps the view
 * generator or the parameter dialog changes what later calls see.
 */
#include <gtest/gtest.h>

#include "ParametrosGuionados.h"

#include "../shell/EntornoBD.h"
#include "ZerbatSQL/general/ChequeosProducto.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/Recordset.h"


namespace {

// The value of "Name = value" among a view's assignments.
QString parametro(const PeticionVista& p, const QString& nombre) {
  // The name is what stands before the first "=", trimmed and compared without case; the value is
  // everything after it, so a value that itself holds "=" comes back whole.
  for (const QString& a : p.Parametros)
    if (a.section('=', 0, 0).trimmed().compare(nombre, Qt::CaseInsensitive) == 0) return a.section('=', 1).trimmed();
  // A view that lacks the parameter gets a null string, which then goes into its SQL as the value
  // to look for.
  return {};
}

// The views these checks read, in the shape of the program's own over the
// company's tables: a point's stock is what came in less what went out, the
// inventory is valued at the products' cost (none without a cost row), and an
// account's balance by its nature in the chart comes from the monthly balances.
std::optional<QString> vistas(zbt::ado::ZbtADO&, const PeticionVista& p) {
  // Grouped by Puesto and not by product alone, so that a shortage at one point cannot hide a
  // surplus at another. The months are added together.
  if (p.IdVista == "03ExistenciasPtosVentas")
    return "SELECT Puesto, SUM(IFNULL(EntPAP, 0) - IFNULL(SalPAP, 0)) Existencia FROM existencias WHERE CodProducto = " +
           zbt::ado::ValorSQL(parametro(p, "CODIGO")) + " GROUP BY Puesto";
  // The fixed cost of 10 makes the total easy to follow, and A_CE_SC is the column the caller
  // hands back as its flag.
  if (p.IdVista == "01InventarioValorizadoSuc")
    return QString("SELECT SUM(EntraPAP - SalidPAP) * 10 Total, -1 A_CE_SC FROM existencias");
  // With no cost row the LEFT JOIN gives a Null CostoVal, and a SUM over nothing but Nulls is
  // Null, not 0. The caller has to turn that into a number.
  if (p.IdVista == "01InventarioVal")
    return QString("SELECT SUM((e.EntraPAP - e.SalidPAP) * c.CostoVal) StCostoNeto FROM existencias e "
                   "LEFT JOIN costos c ON c.CodProducto = e.CodProducto");
  // The balance is given in both directions, with the account's nature beside it, so the choice
  // between SaldoDeb and SaldoCre is left to the caller.
  if (p.IdVista == "06SaldoCTA")
    return "SELECT p.Codigo, p.NaturalezaCta, SUM(s.DebitoPAP - s.CreditoPAP) SaldoDeb, SUM(s.CreditoPAP - s.DebitoPAP) "
           "SaldoCre FROM puc p JOIN saldos s ON s.Cuenta = p.Codigo WHERE p.Codigo = " +
           zbt::ado::ValorSQL(parametro(p, "Cuenta")) + " GROUP BY p.Codigo, p.NaturalezaCta";
  // Any other id gets no SQL at all, which is different from a query that returns no rows.
  return std::nullopt;
}

class Chequeos : public EntornoBD {
 protected:
  void SetUp() override {
    EntornoBD::SetUp();
    // A skip or fatal failure in the base SetUp does not leave this function by itself, so it must
    // return here before relying on the environment.
    if (IsSkipped() || HasFatalFailure()) return;
    InstalarGeneradorVistas(vistas);
  }
  // Starts each call with an empty connection pointer and passes motivo by reference, so the
  // caller can see whether the check wrote a reason.
  bool eliminar(const QString& codigo, std::int16_t& motivo) {
    std::shared_ptr<zbt::ado::Conexion> cn;
    return EliminarReg(ed_, "productos", codigo, motivo, cn);
  }
};

}  // namespace

// CASI has 0.0001 in stock and is still refused, so the quantity is not rounded first. CRUZADO has
// 0 - 3 = -3 at point 1 and 3 - 0 = 3 at point 2: the sum is 0, yet it is refused because each
// point counts. VACIO nets 2 - 2 = 0 and may go. LIBRE appears in CF, SI, CT and FI documents,
// which do not block, while EC and FV do.
TEST_F(Chequeos, AProductMayBeDeletedOnlyWithoutStockAndWithoutCountingMovements) {
  zbt::test::Preparar(ed_, {
      "INSERT INTO productos (IdProd, NomProd) VALUES ('PESADO', 'PESADO'), ('CASI', 'CASI'), ('CRUZADO', 'CRUZADO'), "
      "('VACIO', 'VACIO'), ('LIBRE', 'LIBRE'), ('COMPRADO', 'COMPRADO'), ('VENDIDO', 'VENDIDO'), ('O''HARA', 'O''HARA')",
      "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES (1, '2601', 'PESADO', 0.4, 0), "
      "(1, '2601', 'CASI', 0.0001, 0), (1, '2601', 'CRUZADO', 0, 3), (2, '2601', 'CRUZADO', 3, 0), "
      "(1, '2601', 'VACIO', 2, 2), (2, '2601', 'VACIO', 0, 0)",
      "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento) VALUES ('E1', 'CF'), ('E2', 'SI'), ('E3', 'EC')",
      "INSERT INTO documentossalida (IdDocSal, TipoDocumento) VALUES ('S1', 'CT'), ('S2', 'FI'), ('S3', 'FV')",
      "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto) VALUES ('E1-1', 'E1', 1, 'LIBRE'), "
      "('E2-1', 'E2', 1, 'LIBRE'), ('E3-1', 'E3', 1, 'COMPRADO')",
      "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto) VALUES ('S1-1', 'S1', 1, 'LIBRE'), "
      "('S2-1', 'S2', 1, 'LIBRE'), ('S3-1', 'S3', 1, 'VENDIDO'), ('S3-2', 'S3', 2, 'O''HARA')",
  });
  struct Caso {
    QString codigo;
    bool puede;
    std::int16_t motivo;
  } casos[] = {
      {"PESADO", false, kMotivoExistencia},  {"CASI", false, kMotivoExistencia},
      {"CRUZADO", false, kMotivoExistencia}, {"VACIO", true, 99},
      {"LIBRE", true, 99},                   {"COMPRADO", false, kMotivoEntradas},
      {"VENDIDO", false, kMotivoSalidas},    {"O'HARA", false, kMotivoSalidas},
  };
  for (const auto& c : casos) {
    // 99 is a marker: it must survive when the delete is allowed, since motivo is written only on
    // a refusal.
    std::int16_t motivo = 99;
    EXPECT_EQ(eliminar(c.codigo, motivo), c.puede) << c.codigo.toStdString();
    EXPECT_EQ(motivo, c.motivo) << c.codigo.toStdString();
  }
  EXPECT_EQ(MensajesEliminarReg[2], "Este Articulo no se puede Eliminar porque tiene Existencia");
  EXPECT_EQ(MensajesEliminarReg[5], "Este Articulo no se puede Eliminar porque no se pudo Comprobar la Existencia 0");
  EXPECT_TRUE(MensajesEliminarReg[0].isEmpty());
}

TEST_F(Chequeos, WhatCannotBeCheckedBlocksTheDelete) {
  std::int16_t motivo = 0;
  // An empty generator means the stock cannot be asked for, and an unanswered check must refuse,
  // not pass.
  InstalarGeneradorVistas({});
  EXPECT_FALSE(eliminar("X", motivo));
  EXPECT_EQ(motivo, kMotivoSinComprobar);

  InstalarGeneradorVistas(vistas);
  // X has no stock rows, so the view gives no ground for refusal; it is the lost movements table
  // that leaves the check unanswered.
  zbt::test::Preparar(ed_, {"DROP TABLE itemssalidas"});
  EXPECT_FALSE(eliminar("X", motivo));
  EXPECT_EQ(motivo, kMotivoSinComprobar);

  // The exception must not escape EliminarReg: it becomes a refusal with its own reason, which
  // also serves as the index of its message.
  InstalarGeneradorVistas([](zbt::ado::ZbtADO&, const PeticionVista&) -> std::optional<QString> {
    throw std::runtime_error("vista rota");
  });
  EXPECT_FALSE(eliminar("X", motivo));
  EXPECT_EQ(motivo, kMotivoErrorInesperado);
  EXPECT_EQ(MensajesEliminarReg[motivo], "Ocurrio un Error inesperado en la Rutina EliminarReg ");
}

TEST_F(Chequeos, RolesOfAThirdParty) {
  zbt::test::Preparar(ed_, {"INSERT INTO clientes (IdCliente, TipoCliente) VALUES ('900', NULL)",
                            "INSERT INTO vendedores (IdVendedor, Codigo, Nombre, Puesto, MultiPuesto, Activo) "
                            "VALUES ('901', 'V01', 'LUIS', 1, 0, -1)"});
  // With the last argument true the notice goes to the status list; with false, as below, the same
  // text is a dialog that needs an answer.
  AsignarRolTercero(ed_, SesionActual(), kRolCliente, "900", true);
  EXPECT_EQ(estado_, QStringList{"1:Este tercero ya tiene rol de Cliente"});

  dialogos().answer(zbt::ui::Answer::Ok, "Este tercero ya tiene rol de Cliente");
  AsignarRolTercero(ed_, SesionActual(), kRolCliente, "900", false);
  dialogos().answer(zbt::ui::Answer::Ok, "Este tercero ya tiene rol de Vendedor [V01]");
  AsignarRolTercero(ed_, SesionActual(), kRolVendedor, "901", false);

  dialogos().answer(zbt::ui::Answer::Ok, "O'NEIL: Se ha vinculado correctamente a [proveedores] ");
  // The returned text is the INSERT that was run, with the quote doubled, while the stored key
  // keeps its single quote.
  const QString vinculo = AsignarRolTercero(ed_, SesionActual(), kRolProveedor, "O'NEIL", false);
  EXPECT_EQ(ed_.ObtenerDato("proveedores", "IdProveedor", "O'NEIL", "IdProveedor", "'", {}).toString(), "O'NEIL");
  EXPECT_EQ(vinculo, "INSERT INTO proveedores (IdProveedor) VALUES ('O''NEIL')");

  // Roles other than customer, supplier and salesperson change nothing.
  const auto terceros = [&] {
    return sql_->rows("SELECT (SELECT COUNT(*) FROM clientes), (SELECT COUNT(*) FROM proveedores), "
                      "(SELECT COUNT(*) FROM vendedores)");
  };
  // Rows, status lines and prompts are all noted beforehand, so that a silent write or a stray
  // message would show up.
  const QStringList tercerosAntes = terceros();
  const QStringList estadoAntes = estado_;
  const auto avisosAntes = dialogos().prompts().size();
  EXPECT_EQ(AsignarRolTercero(ed_, SesionActual(), 3, "902", false), "");
  EXPECT_EQ(AsignarRolTercero(ed_, SesionActual(), 4, "902", false), "");
  EXPECT_EQ(terceros(), tercerosAntes);
  EXPECT_EQ(estado_, estadoAntes);
  EXPECT_EQ(dialogos().prompts().size(), avisosAntes);
  // A blank id raises a dialog even though the last argument is true.
  dialogos().answer(zbt::ui::Answer::Ok, "El Campo IdTercero no debe estar en blanco");
  AsignarRolTercero(ed_, SesionActual(), kRolCliente, "", true);
}

// The cases run in order on the same id, 902. The first two are accepted with a blank code or name
// and the third is cancelled, so none may store a row; otherwise the fourth would find the role
// already taken.
TEST_F(Chequeos, ASalespersonIsAskedForItsCodeAndName) {
  struct Caso {
    QString codigo, nombre;
    bool acepta;
    QString mensaje;
  } casos[] = {
      {"", "ANA", true, "Es necesario suministrar un código para el Vendedor"},
      {"V03", "", true, "Es necesario suministrar un <Nombre Corto> para el Vendedor"},
      {"V03", "EVA", false, ""},
      {"V02", "ANA", true, "902: Se ha vinculado correctamente a [vendedores] "},
  };
  for (const auto& c : casos) {
    InstalarDialogoParametros([&](const PeticionParametros& pet) {
      // Writes through the caller's own parameter set, which is how the typed values get back to
      // AsignarRolTercero.
      auto& p = *pet.Parametros;
      EXPECT_EQ(p.Item(3).Nombre, "Puesto");
      EXPECT_EQ(p.Item(3).Origen, "puestos");
      p.Item("CodigoVendedor").setValor(c.codigo);
      p.Item("NombreCorto").setValor(c.nombre);
      p.Item("Puesto").setValor(3);
      p.Item("Multipuesto").setValor(true);
      return c.acepta;
    });
    if (!c.mensaje.isEmpty()) dialogos().answer(zbt::ui::Answer::Ok, c.mensaje);
    AsignarRolTercero(ed_, SesionActual(), kRolVendedor, "902", false);
  }
  // The last handler refers to the loop's variables by reference, so it must be replaced once they
  // are gone.
  zbt::test::InstalarParametrosPorEntradas();
  const auto rs = ed_.OpenRS("SELECT Codigo, Nombre, Puesto, MultiPuesto FROM vendedores WHERE IdVendedor = '902'");
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->recordCount(), 1);
  EXPECT_EQ(rs->value(QString("Codigo")).toString(), "V02");
  EXPECT_EQ(rs->value(QString("Nombre")).toString(), "ANA");
  EXPECT_EQ(rs->value(QString("Puesto")).toInt(), 3);
  // A true Multipuesto is stored as -1, not 1.
  EXPECT_EQ(rs->value(QString("MultiPuesto")).toInt(), -1);
}

TEST_F(Chequeos, CustomerTypeOfADocumentsThirdParty) {
  zbt::test::Preparar(ed_, {"INSERT INTO clientes (IdCliente, TipoCliente) VALUES ('C0', 0), ('CN', NULL), ('C2', 2)",
                            "CREATE TABLE docs (IdDoc INT, CodTercero VARCHAR(20))",
                            "INSERT INTO docs (IdDoc, CodTercero) VALUES (1, 'C0'), (2, 'CN'), (3, 'C2'), (4, 'NADIE')"});
  const auto rs = ed_.OpenRS("SELECT * FROM docs ORDER BY IdDoc");
  ASSERT_TRUE(rs);
  // Type 0, a Null type and a third party who is not a customer all read as 1; only C2 keeps its
  // own 2. The function reads the current row, so the loop moves the recordset itself.
  const int esperado[] = {1, 1, 2, 1};
  for (int i = 0; i < 4; ++i, rs->moveNext()) EXPECT_EQ(TipoClienteTercero(ed_, rs), esperado[i]) << i;
  // A recordset without the CodTercero column also falls back to 1.
  EXPECT_EQ(TipoClienteTercero(ed_, ed_.OpenRS("SELECT 1 Otro")), 1);
}

TEST_F(Chequeos, InventoryAndAccountValuesForTheBalanceTools) {
  zbt::test::Preparar(ed_, {"INSERT INTO productos (IdProd, NomProd) VALUES ('A', 'A'), ('B', 'B')",
                            "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, EntraPAP) VALUES "
                            "(1, '2601', 'A', 2.5, 2.5), (1, '2601', 'B', 1, 1)",
                            "INSERT INTO puc (Codigo, Descripcion, Visible, NaturalezaCta, Resumen) VALUES "
                            "('11050501', 'CAJA MENOR', -1, 'debito', 0), "
                            "('22050501', 'PROVEEDOR UNO', -1, 'CREDITO', 0), ('13050599', 'SIN NATURALEZA', -1, NULL, 0)",
                            "INSERT INTO saldos (Sucursal, Mes, Cuenta, DebitoPAP, CreditoPAP) VALUES "
                            "(1, '2600', '11050501', 100, 0), (1, '2601', '11050501', 70.25, 20), "
                            "(1, '2601', '22050501', 5, 75), (1, '2601', '13050599', 1, 1)"});
  std::int16_t flag = 0;
  // (2.5 + 1) * 10 = 35, and the flag changes from 0 to the view's -1.
  EXPECT_EQ(ValorInventarioSucursal(ed_, "", flag, nullptr).toDouble(), 35);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(ValorInventario(ed_).toDouble(), 0) << "a Null cost reads as 0";

  // The debit account gives 100 + 70.25 - 20 = 150.25 over both months, and the credit one 75 - 5
  // = 70. The nature comes back in capitals, empty when it is Null, and untouched when the account
  // has no row, as "sin leer" shows for account 1.
  struct Caso {
    QString cuenta;
    double saldo;
    QString naturaleza;
  } casos[] = {{"11050501", 150.25, "DEBITO"}, {"22050501", 70, "CREDITO"}, {"13050599", 0, ""}, {"1", 0, "sin leer"}};
  for (const auto& c : casos) {
    QString naturaleza = "sin leer";
    EXPECT_EQ(SaldoCuenta(ed_, c.cuenta, naturaleza).toDouble(), c.saldo) << c.cuenta.toStdString();
    EXPECT_EQ(naturaleza, c.naturaleza);
  }
  // Without a view both values read as 0 instead of failing.
  InstalarGeneradorVistas({});
  QString n;
  EXPECT_EQ(SaldoCuenta(ed_, "11050501", n).toDouble(), 0);
  EXPECT_EQ(ValorInventarioSucursal(ed_, "", flag, nullptr).toDouble(), 0);
}
