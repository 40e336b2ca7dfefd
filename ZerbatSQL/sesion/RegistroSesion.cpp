#include "RegistroSesion.h"

#include <QAction>

#include "ZerbatSQL/sesion/ComandosFecha.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/sesion/PuestoActivo.h"
#include "ZerbatSQL/sesion/frmPuestos.h"
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasSesion() {
  zbt::ui::registerWindow(QStringLiteral("frmPuestos"), [](QWidget* parent) { return new frmPuestos(parent); });
}

void ConectarComandosSesion(AnfitrionVentanas& principal) {
  const struct {
    const char* menu;
    void (*comando)();
  } kComandos[] = {
      {"mnuCambiarFecha", mnuCambiarFecha_Click}, {"mnuCambiarFechaTmp", mnuCambiarFechaTmp_Click},
      {"mnuMesINI", mnuMesINI_Click},             {"mnuMesCIERRE", mnuMesCIERRE_Click},
      {"mnuOpcion", mnuOpcion_Click},
  };
  for (const auto& c : kComandos)
    if (QAction* a = principal.Menu(QLatin1String(c.menu))) QObject::connect(a, &QAction::triggered, a, c.comando);
  principal.InstalarLeerCentroCostos([](const QString& empresa) { return static_cast<int>(LeerCentroCostos(empresa)); });
}
