#pragma once
// The year-close command of the menu "&Sistema" > "Empresas" > "Cerrar Año":
// the user's choices through the special-permission check "12_900", then the
// phases of the driver in their fixed order.
class AnfitrionVentanas;
class Sesion;

void mnuEstructura_Click(Sesion& sesion);

// Puts the command behind its menu entry.
void ConectarComandosBackup(AnfitrionVentanas& principal);
