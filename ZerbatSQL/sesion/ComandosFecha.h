#pragma once
// The date and month commands of the menu "&Sistema".

// "Cambiar &Fecha": fixes a date on the server for every user, or releases it.
void mnuCambiarFecha_Click();
// "Cambiar Fecha &Temporal": changes the working date of this session only.
void mnuCambiarFechaTmp_Click();
// "Ir a Mes Inicial" and "Ir a Mes de Cierre".
void mnuMesINI_Click();
void mnuMesCIERRE_Click();
