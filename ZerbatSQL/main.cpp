#include <QApplication>

#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/data/SqlVistas.h"
#include "ZerbatSQL/login/ImpresionMenu.h"
#include "ZerbatSQL/reports/ReporteMenu.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/sesion/PuestoActivo.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/shell/Arranque.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "ZerbatSQL/views/dlgParametros.h"
#include "platform/ui/QtDialogService.h"
#include "platform/ui/TraduccionQt.h"

// The program starts by creating, loading and showing its main window; the
// load reads the version block and the connection profile and shows the login
// window. No command line is read.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZerbatSQL"));
  QApplication::setOrganizationName(QStringLiteral("Zerbat"));
  zbt::ui::instalarTraduccionQt();
  zbt::ui::QtDialogService dialogs;
  zbt::ui::installDialogs(&dialogs);
  RegistrarAreas();

  // The procedures below the views area and the parameter dialog read the
  // views and the keyword values of the session in force.
  InstalarVentanaParametros([] { return &SesionActual(); });
  InstalarGeneradorVistas([](zbt::ado::ZbtADO& ed, const PeticionVista& peticion) {
    return SqlDeVistaDelCatalogo(ed, SesionActual(), peticion);
  });
  // The launcher's report options print through the report area.
  InstalarImpresionMenu([](const QString& base, const zbt::recordset::RecordsetPtr& datos) {
    if (AnfitrionVentanas* a = Programa().Anfitrion) ImprimirReporteDeMenu(SesionCompartida(), *a, base, datos);
  });
  InstalarAutorizacionMenu([](const QString& codigo, int nivel) {
    return AutorizarProcedimiento(codigo, static_cast<std::uint8_t>(nivel), {}, QStringLiteral("ForzarAut"), {},
                                  QStringLiteral("BD")) == -1;
  });
  // The grids show their export and import buttons as the special-permission
  // check answers.
  RejillaEsp::InstalarPermisoBoton([](const QString& codigo) {
    ResultadoAutorizacion r;
    const bool si = AutorizarProcedimientoRejilla(codigo, 5, {}, {}, QStringLiteral("BD"), nullptr, &r) == -1;
    const QString accion = r.Accion.toUpper();
    return si || accion == QLatin1String("SOLICITAR") || accion == QLatin1String("FORZARAUT");
  });
  return ArrancarVentanaPrincipal([&dialogs](AnfitrionVentanas& principal) {
    dialogs.setOwner(principal.VentanaPrincipal());
    principal.InstalarLeerCentroCostos(
        [](const QString& empresa) { return static_cast<int>(LeerCentroCostos(SesionActual(), empresa)); });
  });
}
