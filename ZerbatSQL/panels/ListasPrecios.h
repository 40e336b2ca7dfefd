#pragma once
// Panels 13 "13- Lista Precios" and 2 "2 - Precios de Venta IMP": one sale
// price list recalculated from a base list or a cost with one margin, over
// the products the window loaded, and panel 13's export of a list as a web
// page. The two "Nuevo PV" share one recalculation; what sets them apart
// (permission, base columns, which rows, what is checked per product, the
// wording) is a row of data each.
//
// The whole recalculation is one transaction on the toolbar's data
// environment, committed before the window reloads: a product whose
// statement the server refused may be left as it was (the user says go on)
// or every product goes back as it was.
class frmMaestro;

// "Nuevo PV" of panel 13: the products the window shows (its filter kept),
// base list 1 to 5 or PrecioCosto, products with no base skipped.
void CmdCalcPV_Click(frmMaestro& v);
// "Nuevo PV" of panel 2: every product loaded, base list 1 to 5, CostoProm or
// CostoCompra; a negative margin is a discount.
void cmdRPV_Click(frmMaestro& v);
// "Exportar HTML" of panel 13: code, brand, reference, name and the price of
// the list asked for, one row per product shown.
void ChameleonBtn5_Click(frmMaestro& v);
