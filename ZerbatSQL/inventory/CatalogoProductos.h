#pragma once
// The product catalogues in the master window: the four photos of the
// product shown, the click that enlarges one of them, the unit-conversion
// button (open only for a product sold in a unit that holds several
// pieces) and, after each save, the rows a product needs in the stock,
// cost and price tables. Registered for their form codes by
// RegistrarComportamientosInventario().
#include "ZerbatSQL/forms/Comportamientos.h"

Comportamiento ComportamientoCatalogo();
