#pragma once
// "Ajustar CPE" of the panel "5 - Saldos Cuentas": the payables in foreign
// currency (account 221005) of the first quarter of 2010. Every transaction
// of that period that moves the account and does not balance in the local
// currency gets one line on 421020 that balances it. An administrator's
// routine: the user root alone, after a forced authorisation.
#include <QString>

class frmMaestro;
namespace zbt::ado {
class ZbtADO;
}

// The candidates: one row per unbalanced transaction of the period (other
// than the initial balances "IN") with a line on an account containing
// 221005, in the transactions' order; Debito and Credito are the sides of
// the balancing line (the difference to the amounts' four decimals), Tercero
// that of the account 221005 itself.
QString SentenciaCandidatosCPE();

// The balancing lines, all in one transaction: a line the server refuses
// leaves none and is told; a clean run is silent. False when nothing was
// written because of a failure.
bool AjustarCuentasPorPagar(zbt::ado::ZbtADO& ed);

void cmdACPE_Click(frmMaestro& v);
