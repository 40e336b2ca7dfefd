#pragma once
// The stored queries the carried balances read from the closing year. They
// take their values from connection variables set just before on the same
// environment (ED_Origen), so the SET and the query must share a connection:
//   SqlExistencias      @PtoACT (workstation), @MesACT (working month code)
//   SqlSaldosSucursal   @SUCURSAL, @MesINI (the year's opening month), @CONSOL
//   SqlSaldoCuenta      @CTA, @MesINI
// plus the statements of the receivables' crossing and open items.
#include <QString>

namespace saldos {

// Stock of every product at one workstation whose stock is not zero, by name:
// IdProd, NombreProd, Existencia, Costo, Impuesto, Gasto, CostoUS.
QString SqlExistencias();
// Ledger balance of every account of a branch (or of all of them with
// @CONSOL), accounts carried item by item left out: Cuenta, NaturalezaCta,
// SaldoME (as entered), SaldoML (times each line's rate), Moneda.
QString SqlSaldosSucursal();
// The same for one account over every branch; always one row.
QString SqlSaldoCuenta();

// The work table of settled items (remaining balance under one unit).
QString SqlAsientosCruzados();
// Lines of the accounts carried item by item of one branch that are still open,
// of the transactions cartera_doc reads (approved or opening, not cancelled).
QString SqlCarteraViva(int sucursal);

}  // namespace saldos
