#pragma once
// The balance workbook: a copy of a template filled with the balances of
// the accounts a window has loaded ("SaldosCuentas"), the stock summary of
// the view "01InventarioRes" under the marker row of the balance sheet, and
// the exchange rates of the foreign-currency sub-accounts ("TASAS"). Only
// the cells named here are written; the copy keeps everything else of the
// template as it was (an .xlsx is patched in place).
#include <QString>

#include "platform/recordset/Recordset.h"
#include "platform/workbook/Workbook.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

inline constexpr const char* kBalanceDesactualizado = "Parece que está usando una plantilla de Balance desactualizada";

// The accounts from row 3 of "SaldosCuentas": code, name, the balance on
// the side of the account's nature (C debit, D credit), then the class,
// sub-account, account and group of the code as texts. The records give
// the code and name in their first two columns, the debit and credit
// balances in the seventh and eighth, and the field Codigo; NaturalezaCta
// and Moneda are read from the records when they have them, else from the
// chart. A foreign-currency account takes its balance from the ledger, the
// local inventory account "143505" the valued stock.
void EscribirSaldosCuentas(zbt::ado::ZbtADO& ed, Sesion& sesion, const zbt::recordset::RecordsetPtr& cuentas,
                           zbt::workbook::Sheet& hoja);

// The first row from 16 to 51 whose column A reads "<<INVENTARIO>>" in any
// case; 0 when none does.
int FilaMarcaInventario(const zbt::workbook::Sheet& hoja);

// The stock summary under the marker row: each view row from marker + 2,
// its columns 1 to 3 into B to D and 5 to 7 into G to I; the exchange rate
// of the first row whose NomOrigen is "IMPORTADO" into C of the marker row,
// with the digits it is stored with (0 when no row is). Nothing is written
// without a marker row or view rows.
void EscribirResumenInventario(const zbt::recordset::RecordsetPtr& vista, zbt::workbook::Sheet& hoja);

// The foreign-currency sub-accounts into "TASAS": the column names in row 1,
// one sub-account a row from row 2. False, nothing written, when the rates
// cannot be read.
bool EscribirTasas(zbt::ado::ZbtADO& ed, zbt::workbook::Sheet& hoja);

// The whole export of a template into the target: the template copied (an
// .xls template is filled in a copy of its own and saved as the target
// .xlsx, since an .xls is not written back), filled and saved. Messages of
// the export are told on the way; the path to open afterwards, "" when
// there is nothing to open.
QString ExportarBalance(zbt::ado::ZbtADO& ed, Sesion& sesion, const zbt::recordset::RecordsetPtr& cuentas, const QString& plantilla,
                        const QString& destino);
