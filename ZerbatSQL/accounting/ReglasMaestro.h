#pragma once
// The checks and follow-up work the accounting masters need around a save
// in the master window: the chart of accounts' code rules and summary flags,
// the municipality rules of third parties and the per-branch counters of a
// voucher type. Each runs on the data environment it is handed; typed codes
// reach the statements only as literals (LIKE patterns escaped).
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

// The account code rules before a save: at least 6 digits, a new account not
// already there, and every summary account above it (stepping down two
// digits at a time) present once its family has any account. False, after
// telling the user, refuses the save. When the accounts cannot be read the
// status bar says so: with the error's number in the new-record window.
bool ChequeoCuenta(zbt::ado::ZbtADO& ed, const QString& codigo, bool esNuevo, bool enNuevoRegistro = false);

// The municipality of a third party must exist, and its district or
// neighbourhood be given where the municipality asks for it. False, after
// telling the user, refuses the save.
bool ChequeoMunicipio(zbt::ado::ZbtADO& ed, const QString& municipio, const QString& barrio, const QString& comuna);

// Marks, in the account's family (its first 6 digits), each account that
// has others under it as a summary account and the rest as posting
// accounts. Each update stands on its own.
void MarcarCuentasResumen(zbt::ado::ZbtADO& ed, const QString& codigo);

// Gives the voucher type a counter row, starting at 0, in every branch that
// has none yet; a type that numbers by billing resolutions gets none.
void CrearConsecutivosSucursales(zbt::ado::ZbtADO& ed, const QString& tipo, bool manejaResoluciones);
