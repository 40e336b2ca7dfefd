#pragma once
// Procedures the document, item and master windows share: the choice of a
// salesperson, the calculator, an account's posting properties, one journal
// line, and a list view filled from a recordset.
#include <QString>
#include <cstdint>

#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"

class QTreeWidget;
class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// Offers the active salespeople (read on ED) of the session's workstation (or
// of every workstation when they may work on several). True when one was chosen; Codigo is then
// its code (the first column of vendedores).
bool ElegirVendedor(zbt::ado::ZbtADO& ED, const Sesion& sesion, QString& Codigo, const QString& ParteIni);

struct CuentaContable {
  bool Existe = false;
  bool SaldosIniciales = false;
  QString Naturaleza;  // "DEBITO", "CREDITO"; "" when the account has none
  bool UsaBase = false;
  zbt::vb::Currency Porcentaje;  // exact: the base is compared to the unit
  zbt::vb::Currency BaseMinima;
};

// Reads the account from the view 06cuentas on ED. False when the account does not exist; Cuenta is then
// untouched. A statement that fails is reported and raises to the caller.
bool LeerCuentaContable(zbt::ado::ZbtADO& ED, const QString& Codigo, CuentaContable& Cuenta);

// Writes one journal line into diario (a debit line when Debito is above
// Credito, else a credit line) with the next "diario" order number. False
// when debit and credit are equal, the account is unknown, no order number
// could be drawn or the statement failed (ED holds the error of the last two).
// The line is the session's workstation's.
bool InsertarAsiento(zbt::ado::ZbtADO& ED, const Sesion& sesion, const QString& CodTransaccion, const QString& Cuenta, const QString& Concepto,
                     const QString& Tercero, zbt::vb::Currency Debito, zbt::vb::Currency Credito,
                     zbt::vb::Currency Cambio = {}, bool EsPrincipal = false,
                     const QString& Contenedor = QString());

// One item per row: the first column shows the key column (the item's key is
// KeyPrefix + its value, kept in the item's Qt::UserRole), the following
// columns the recordset's fields from the second on. A header whose
// Qt::UserRole tag is "LOGICO" shows "Si" or "No". Rows whose key is empty or
// already listed are left out.
void LlenarListView(QTreeWidget& Lista, const zbt::recordset::RecordsetPtr& Rs, const QString& CampoLlave,
                    const QString& CampoNoUsado, const QString& Icono, const QString& IconoPeq,
                    const QString& KeyPrefix);
