#pragma once
// Inventory's windows and its behaviour in the definition-driven windows:
// the product catalogues, the product code on the record toolbar, the
// article groups' definition, the margin of the price definition, the
// definition that refreshes itself while it is watched, and the
// minimum-specification window of imported articles. Each is called once by
// the start-up; a second call changes nothing.
void RegistrarVentanasInventario();
void RegistrarComportamientosInventario();
