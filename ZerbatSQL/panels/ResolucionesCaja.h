#pragma once
// Panel 14 "14 - Cajas" of the cash-box master: which numbering resolution
// the box shown uses for each document type numbered by resolutions (table
// cajas_res, one row per box and type). Both buttons first make every
// binding carry its resolution's current type.
class frmMaestro;

// "Vincular Resolucion...": one more resolution of the box's branch, of a
// type numbered by resolutions; one already bound for that type is replaced,
// once the user agrees, in the same step.
void mcbVincularRes_Click(frmMaestro& v);
// "DesVincular Resol...": one binding of the box removed.
void mcbDesVincularRes_Click(frmMaestro& v);
