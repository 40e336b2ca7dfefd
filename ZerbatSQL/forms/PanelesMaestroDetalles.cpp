// The commands the master-detail window offers beside its record: another
// window of the session, the approval of the shown record (Ctrl+F5), and a
// double click on a detail row handed to the definition's behaviour. The
// option panels' commands are the areas' own (ComandoDePanel).
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/forms/ComandosVentanaDatos.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

// Another window of the session beside this one, on the session's own data
// environment.
void frmMaestroDetalles::AbrirVentana(const QString& clase, const zbt::app::cFormularioPtr& definicion) {
  AbrirVentanaDeSesion(contexto_, edSesion_, clase, definicion);
}

void AbrirVentanaDeSesion(const ContextoVentana& contexto, zbt::ado::ZbtADO* ed, const QString& clase,
                          const std::shared_ptr<zbt::app::cFormulario>& definicion) {
  AnfitrionVentanas* anfitrion = contexto.anfitrion;
  QWidget* w = CrearVentana(clase, {contexto.sesion, ed, anfitrion, contexto.aplicacion, definicion},
                            anfitrion ? anfitrion->VentanaPrincipal() : nullptr);
  if (!w) return;
  if (w->property("Cancelado").toBool()) {
    delete w;
    return;
  }
  if (anfitrion)
    anfitrion->MostrarHija(w);
  else
    w->show();
}

// Ctrl+F5: the approval dialog of the shown record, on this window's own
// data environment.
void frmMaestroDetalles::AbrirAprobacion() { ::AbrirAprobacion(this, contexto_, *Botones); }

// A double click on a row of the detail grid, for the definition's behaviour.
void frmMaestroDetalles::RejillaEsp2_DobleClick(ArgsDobleClick& a) {
  Ejecutar(comportamientos_, &Comportamiento::maestroDetalles, &GanchosMaestroDetalles::DobleClicDetalle, *this, a);
}
