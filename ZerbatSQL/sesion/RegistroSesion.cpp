/*
 * Links menu names to functions that act on the session and registers a factory for the
 * workstation window. A local table pairs names with handlers, and one lambda shape adds the same
 * check for a session to each.
 */
#include "RegistroSesion.h"


#include "ZerbatSQL/sesion/ComandosFecha.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/sesion/PuestoActivo.h"
#include "ZerbatSQL/sesion/frmPuestos.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasSesion() {
  zbt::ui::registerWindow(QStringLiteral("frmPuestos"), [](QWidget* parent) { return new frmPuestos(parent); });
  const struct {
    const char* menu;
    void (*comando)(Sesion&);
  } kComandos[] = {
      {"mnuCambiarFecha", mnuCambiarFecha_Click}, {"mnuCambiarFechaTmp", mnuCambiarFechaTmp_Click},
      {"mnuMesINI", mnuMesINI_Click},             {"mnuMesCIERRE", mnuMesCIERRE_Click},
      {"mnuOpcion", mnuOpcion_Click},
  };
  // The function pointer is copied into the lambda because kComandos ends with this call.
  for (const auto& c : kComandos)
    RegistrarComandoSesion(QLatin1String(c.menu), [comando = c.comando](const ContextoVentana& contexto) {
      if (contexto.sesion) comando(*contexto.sesion);
    });
}
