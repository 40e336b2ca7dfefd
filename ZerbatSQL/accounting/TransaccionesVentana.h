#pragma once
// The ledger transactions in the master-detail window; registered with the
// form registry by RegistrarComportamientosContabilidad().
void RegistrarTransaccionesVentana();
