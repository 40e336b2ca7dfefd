#pragma once
// The panel "3 - Balance Inicial" of the master window: "Ingresar..." opens
// the entry of the initial balances ("C0631"), only in the company's initial
// month; "Consolidar" keeps the initial month in the connection's @MesIN.
class frmMaestro;

void cmdIngresar_Click(frmMaestro& v);
void cmdCosolidarIN_Click(frmMaestro& v);
