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
#include "platform/ui/LetrasWindows.h"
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
  zbt::ui::instalarLetrasWindows();
  zbt::ui::QtDialogService dialogs;
  zbt::ui::installDialogs(&dialogs);
  RegistrarAreas();

  // The parameter dialog reads the keyword values of the session in force.
  InstalarVentanaParametros([] { return &SesionActual(); });
  // The procedures below the views area read the views of the session that
  // asks for them.
  InstalarGeneradorVistas([](zbt::ado::ZbtADO& ed, const PeticionVista& peticion) -> std::optional<QString> {
    if (!peticion.sesion) return std::nullopt;
    return SqlDeVistaDelCatalogo(ed, *peticion.sesion, peticion);
  });
  // The launcher's report options print through the report area.
  InstalarImpresionMenu([](const ContextoVentana& c, const QString& base, const zbt::recordset::RecordsetPtr& datos) {
    if (c.sesion && c.anfitrion) ImprimirReporteDeMenu(c.sesion, *c.anfitrion, base, datos);
  });
  InstalarAutorizacionMenu([](const Sesion& sesion, const QString& codigo, int nivel) {
    return AutorizarProcedimiento(sesion, codigo, static_cast<std::uint8_t>(nivel), {}, QStringLiteral("ForzarAut"), {},
                                  QStringLiteral("BD")) == -1;
  });
  // The grids show their export and import buttons as the special-permission
  // check answers for the grid's session; a grid without one shows neither.
  RejillaEsp::InstalarPermisoBoton([](const Sesion* sesion, const QString& codigo) {
    if (!sesion) return false;
    ResultadoAutorizacion r;
    const bool si = AutorizarProcedimientoRejilla(*sesion, codigo, 5, {}, {}, QStringLiteral("BD"), nullptr, &r) == -1;
    const QString accion = r.Accion.toUpper();
    return si || accion == QLatin1String("SOLICITAR") || accion == QLatin1String("FORZARAUT");
  });
  return ArrancarVentanaPrincipal([&dialogs](AnfitrionVentanas& principal) {
    dialogs.setOwner(principal.VentanaPrincipal());
    principal.InstalarLeerCentroCostos(
        [](Sesion& sesion, const QString& empresa) { return static_cast<int>(LeerCentroCostos(sesion, empresa)); });
  });
}
