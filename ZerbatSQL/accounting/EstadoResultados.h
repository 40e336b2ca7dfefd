#pragma once
// The statement of results of a period ("Calcular P y G." on panel 7 of the
// master-detail window): the model of estres computed into the period's rows
// of estresper, on the window's own environment; the inventory is valued on
// the session's. Everything the run asks (the balance view's parameters, the
// final inventory) is asked before anything is written, and the period is
// completed and computed in one transaction: a run that stops leaves the
// period as it was.
#include <QString>

class frmMaestroDetalles;
class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// The computation of the period (its Tipo "MENSUAL" reads the month's
// balances, any other the group's); false when it stopped (the user was told).
bool CalcularPeriodoPyG(zbt::ado::ZbtADO& ed, Sesion& sesion, const QString& periodo, const QString& tipo);

// The panel's command on the record the window shows.
void CalcularPyG(frmMaestroDetalles& v);
