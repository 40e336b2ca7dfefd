#pragma once
// The commands of the master window's panels 4 ("4 - Conteo Fisico") and 7
// ("7 - Pedidos IMP"), registered against the buttons' names, and the
// count screens' restriction to the active workstation and month. Called by
// the start-up; a second call changes nothing.
void RegistrarComandosPaneles();
