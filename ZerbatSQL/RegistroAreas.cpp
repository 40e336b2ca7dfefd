/*
 * Makes the whole program known to its registries in one pass, without opening a window or running
 * a command. Each call hands over to one area, which adds its windows, its menu commands or its
 * behaviours. Nothing is returned or checked here, so a caller learns nothing of a registration
 * that went wrong. The calls of RegistrarComportamientosAreas are all repeated here in the same
 * relative order.
 */
#include "ZerbatSQL/RegistroAreas.h"

#include "ZerbatSQL/accounting/RegistroContabilidad.h"
#include "ZerbatSQL/backup/RegistroBackup.h"
#include "ZerbatSQL/containers/RegistroContenedores.h"
#include "ZerbatSQL/controls/RegistroControles.h"
#include "ZerbatSQL/counter/RegistroMostrador.h"
#include "ZerbatSQL/documents/RegistroDocumentos.h"
#include "ZerbatSQL/forms/ReferenciasEsquema.h"
#include "ZerbatSQL/forms/RegistroForms.h"
#include "ZerbatSQL/inventory/RegistroInventario.h"
#include "ZerbatSQL/items/RegistroItems.h"
#include "ZerbatSQL/listas/RegistroListas.h"
#include "ZerbatSQL/panels/RegistroPaneles.h"
#include "ZerbatSQL/login/ComportamientoUsuarios.h"
#include "ZerbatSQL/login/RegistroLogin.h"
#include "ZerbatSQL/reports/RegistroReportes.h"
#include "ZerbatSQL/scripts/RegistroScripts.h"
#include "ZerbatSQL/sesion/RegistroSesion.h"
#include "ZerbatSQL/shell/VentanasShell.h"
#include "ZerbatSQL/sync/RegistroSync.h"
#include "ZerbatSQL/tools/DefinicionesReservadas.h"
#include "ZerbatSQL/tools/DocumentosContables.h"
#include "ZerbatSQL/tools/FrmReport.h"
#include "ZerbatSQL/tools/FrmRTF.h"
#include "ZerbatSQL/tools/HerramientasPrincipal.h"
#include "ZerbatSQL/tools/RegistroMantenimiento.h"
#include "ZerbatSQL/tools/SoporteTecnico.h"
#include "ZerbatSQL/tools/frmSoporte.h"

// An area whose call is missing here stays unregistered for whoever starts through this function,
// even when its header is included above.
void RegistrarAreas() {
  RegistrarVentanasShell();
  RegistrarVentanasSesion();
  RegistrarVentanasListas();
  RegistrarVentanasControles();
  RegistrarVentanasLogin();
  RegistrarVentanasScripts();
  RegistrarVentanasReportes();
  RegistrarVentanasSync();
  RegistrarVentanasForms();
  RegistrarComandosHerramientas();
  RegistrarComandosDocumentosContables();
  RegistrarComandosMantenimiento();
  RegistrarVentanasHerramientas();
  RegistrarVentanaFrmRTF();
  RegistrarComandosSoporte();
  RegistrarVentanaSoporte();
  RegistrarVentanasBackup();
  RegistrarVentanasInventario();
  RegistrarVentanasDocumentos();
  RegistrarVentanasItems();
  RegistrarVentanasMostrador();
  RegistrarVentanasContabilidad();
  RegistrarVentanasContenedores();
  // The behaviours come after the windows of the same areas. The five areas from documents to
  // inventory each have a call in both groups, so a change to one of them may concern two lines.
  RegistrarComportamientosDocumentos();
  RegistrarComportamientosItems();
  RegistrarComportamientosContabilidad();
  RegistrarComportamientosContenedores();
  RegistrarComportamientosInventario();
  RegistrarComportamientoUsuarios();
  RegistrarReferenciasEsquema();
  RegistrarDefinicionesReservadas();
  RegistrarComandosPaneles();
}
