#pragma once
// What each area adds to the definition-driven windows (by definition) and
// the windows of its own the generic ones open by class name: registered
// once by the start-up, and by the suites that open those windows.
#include "ZerbatSQL/accounting/RegistroContabilidad.h"
#include "ZerbatSQL/containers/RegistroContenedores.h"
#include "ZerbatSQL/counter/RegistroMostrador.h"
#include "ZerbatSQL/documents/RegistroDocumentos.h"
#include "ZerbatSQL/inventory/RegistroInventario.h"
#include "ZerbatSQL/login/ComportamientoUsuarios.h"
#include "ZerbatSQL/tools/DefinicionesReservadas.h"

inline void RegistrarComportamientosAreas() {
  RegistrarVentanasInventario();
  RegistrarVentanasDocumentos();
  RegistrarVentanasMostrador();
  RegistrarVentanasContabilidad();
  RegistrarVentanasContenedores();
  RegistrarComportamientosDocumentos();
  RegistrarComportamientosContabilidad();
  RegistrarComportamientosContenedores();
  RegistrarComportamientosInventario();
  RegistrarComportamientoUsuarios();
  RegistrarDefinicionesReservadas();
}
