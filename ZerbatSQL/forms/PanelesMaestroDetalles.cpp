// The commands the master-detail window offers beside its record: another
// window of the session, the approval of the shown record (Ctrl+F5), and a
// double click on a detail row handed to the definition's behaviour. The
// option panels' commands are the areas' own (ComandoDePanel).
#include <QDialog>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/shell/VentanaProvisional.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

// Another window of the session beside this one, on the session's own data
// environment.
void frmMaestroDetalles::AbrirVentana(const QString& clase, const zbt::app::cFormularioPtr& definicion) {
  AnfitrionVentanas* anfitrion = contexto_.anfitrion;
  QWidget* w = CrearVentana(clase, {contexto_.sesion, edSesion_, anfitrion, contexto_.aplicacion, definicion},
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
// data environment; nothing without a current record.
void frmMaestroDetalles::AbrirAprobacion() {
  const auto rs = Botones->ConjuntoDatos();
  if (!rs || rs->recordCount() <= 0 || rs->eof() || rs->bof()) return;
  const auto& m = FrmCfg->SeccionM();
  QWidget* w = CrearVentana(QStringLiteral("dlgAP"), {contexto_.sesion, ed_.get(), contexto_.anfitrion}, this);
  auto* dialogo = qobject_cast<QDialog*>(w);
  if (!dialogo) {
    delete w;
    VentanaProvisional(QStringLiteral("dlgAP"), this).exec();
    return;
  }
  dialogo->setProperty("TablaPrincipal", m.TablaPri);
  dialogo->setProperty("CampoLlave", m.LlaveUnica);
  dialogo->setProperty("VrCampoLlave", Botones->IdRS);
  dialogo->exec();
  delete dialogo;
}

// A double click on a row of the detail grid, for the definition's behaviour.
void frmMaestroDetalles::RejillaEsp2_DobleClick(ArgsDobleClick& a) {
  Ejecutar(comportamientos_, &Comportamiento::maestroDetalles, &GanchosMaestroDetalles::DobleClicDetalle, *this, a);
}
