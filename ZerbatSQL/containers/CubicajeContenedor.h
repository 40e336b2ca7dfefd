#pragma once
// "Preparar" of the containers panel of the master-detail window: the cubic
// measures of a consolidated container. The user's special permissions
// decide which options the authorisation dialog offers: liquidating them
// automatically (the server's procedure 05_ActCub) and changing them in the
// cubic-measures window ("P0730", the launcher's "Cubicaje"), which then
// opens on the container with no adding or deleting, and editing only when
// the second option was taken. An invoiced container always asks for a fresh
// authorisation when an option is offered.
class frmMaestroDetalles;

void PrepararCubicaje(frmMaestroDetalles& ventana);
