#pragma once
// "Opciones..." of the containers panel of the master-detail window: the
// state history of the shown container, or its next state. States only go
// forward over the catalogue's order (estados, USO 'CONTENEDORES'): the next
// one that may be recorded is the first mandatory state after the
// container's current position, or an optional state before it. A state
// that names its users is recorded only through the authorisation dialog,
// with who authorised it. The history (estados_conte) holds a state once per
// container: two workstations recording the same one leave one row, and the
// second is told.
class frmMaestroDetalles;

void OpcionesContenedor(frmMaestroDetalles& ventana);
