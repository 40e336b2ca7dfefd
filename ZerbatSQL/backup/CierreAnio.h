#pragma once
// The year-close command of the menu "&Sistema" > "Empresas" > "Cerrar Año":
// the user's choices through the special-permission check "12_900", then the
// phases of the driver in their fixed order.
class Sesion;
class cCrearBD;

void mnuEstructura_Click(Sesion& sesion);

// One balance phase as the command runs it: the module, then its Warnings
// shown (with the question "¿Desea Continuar?" when pregunta). False: the
// close stops here (the user's No, or Cancelar set).
bool SeguirTrasSaldos(cCrearBD& cierre, const char* modulo, const char* titulo, bool pregunta);

