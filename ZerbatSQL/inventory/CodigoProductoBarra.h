#pragma once
// The product code on the record toolbar of a products form.
class BotonesStandard;

// Before a save: the code generated into an empty IdProd field, or offered
// against the typed one, then its minimum length. False stops the save
// (the user has been told).
bool CodigoProductoListo(BotonesStandard& b);
// Proposes a product code by the rule of the first field and writes it there.
void ResagosGenerarCodigo(BotonesStandard& b);
