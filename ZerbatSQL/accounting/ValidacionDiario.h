#pragma once
// The check of a detail row before the master-detail window's grid saves it:
// every table has its forced pick lists filled and its tax base kept
// consistent; journal lines (table diario) also have their account, their
// debit or credit side, the tax base of an account that carries one and the
// start or crossing of a receivable or payable checked. A refused row stays
// in the grid with the user's text; a failure inside the check refuses the
// row and is told. Registered for every definition by
// RegistrarComportamientosContabilidad().
struct ArgsValidarReg;
class frmMaestroDetalles;

void ValidarFilaDetalle(frmMaestroDetalles& v, ArgsValidarReg& a);
