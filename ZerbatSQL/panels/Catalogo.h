#pragma once
// Panel 6 "6 -  Catalogo" of the product master: the conversion of the
// product shown from packs to single units, and its deletion with what hangs
// from it (or its hiding when it has movements). Both write under one guard
// on the toolbar's data environment, and neither starts while a transaction
// someone else opened is still there: it is not theirs to commit.
class frmMaestro;

// "Convertir UndCom": quantities and pack sizes times the unit's pieces,
// prices of lists 1 and 2 and the costs divided by them, the unit becomes 1.
void cmdConvertirUnd_Click(frmMaestro& v);
// "Eliminar / Ocultar": a product with no stock and only count, surplus, CT
// and shortage lines goes with those lines and its companion rows; one with
// movements may be hidden instead.
void cmdEliminarArt_Click(frmMaestro& v);
