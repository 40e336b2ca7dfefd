// What the master-detail window does once a record is saved: the
// definition's own follow-up, the exit choices of a window opened for one
// record, and what the definition's behaviour adds after it. The save is
// committed already; nothing here undoes it.
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

void frmMaestroDetalles::DespuesDeGuardar() {
  TextoBalance.clear();
  if (!Todos(comportamientos_, &Comportamiento::maestroDetalles, &GanchosMaestroDetalles::DespuesDeGuardar, *this)) return;
  if (ModoApertura == 1 || ModoApertura == 2) Botones->cmdBD_Click(ComandoBarra::Salir);
  Ejecutar(comportamientos_, &Comportamiento::maestroDetalles, &GanchosMaestroDetalles::TrasGuardar, *this);
}
