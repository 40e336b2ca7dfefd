#pragma once
// The second half of the general-parameter load: the branch count, the
// period, the logged-in user's row, every company (ListaEmpresas and the
// report data RsDatosEmpresas) and last the user's workstation.
namespace zbt::ado {
class ZbtADO;
}

#include <QString>

// What the user is told when the load meets an unexpected error.
QString MensajeErrorCarga();

// The load's final result: true when the user's row was found.
class Sesion;
bool CargarUsuarioYEmpresas(zbt::ado::ZbtADO& ed, Sesion& sesion);
