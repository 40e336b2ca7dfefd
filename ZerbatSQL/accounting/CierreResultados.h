#pragma once
// The closing of results of the active month and branch ("Cierre de
// Resultados" on panel 7 of the master-detail window): one voucher "CR"
// that takes every result account to zero, carries the change of inventory
// to "143505" and the net result to "360505" (profit) or "361005" (loss).
// The balances are read and every question asked before anything is
// written; the voucher is written whole or not at all, and a lock on the
// branch and month is held from the check of previous closings to the
// commit, so two workstations do not both close unawares.
#include <QString>
#include <optional>
#include <vector>

#include "platform/vb/Currency.h"

class frmMaestroDetalles;
class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// The initial and final inventory the statement's lines hold.
struct InventariosCierre {
  zbt::vb::Currency inicial, final_;
};

// One journal line of the closing.
struct LineaCierre {
  QString cuenta;
  zbt::vb::Currency debito, credito;
};

// One row of the balances view "06SaldosCuentas".
struct SaldoCuentaCierre {
  QString codigo, naturaleza;
  zbt::vb::Currency saldoDeb, saldoCre;
};

// The lines of the closing from the balances (in account order) and the
// inventories: none when no account of class 4 is there.
std::vector<LineaCierre> LineasCierre(const std::vector<SaldoCuentaCierre>& saldos, const InventariosCierre& inv);

// The closing on ed; inventarios is none when the statement's lines have no
// column Campo. False when nothing was written (the user was told).
bool CerrarResultados(zbt::ado::ZbtADO& ed, Sesion& sesion, const std::optional<InventariosCierre>& inventarios);

// The panel's command: the inventories from the window's detail rows.
void CierreResultados(frmMaestroDetalles& v);
