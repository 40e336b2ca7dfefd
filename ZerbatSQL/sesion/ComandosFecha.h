#pragma once
// The date and month commands of the menu "&Sistema", on the session the
// menu hands them.

class Sesion;

// "Cambiar &Fecha": fixes a date on the server for every user, or releases it.
void mnuCambiarFecha_Click(Sesion& sesion);
// "Cambiar Fecha &Temporal": changes the working date of this session only.
void mnuCambiarFechaTmp_Click(Sesion& sesion);
// "Ir a Mes Inicial" and "Ir a Mes de Cierre".
void mnuMesINI_Click(Sesion& sesion);
void mnuMesCIERRE_Click(Sesion& sesion);
