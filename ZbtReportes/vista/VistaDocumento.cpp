/*
 * Opens and drives the preview window from the signals of one document. When output is prepared
 * the window is created and sized but not shown; the first closed page is drawn and the window
 * appears; progress calls then feed its bar and carry a cancel back to the document. If a load
 * completes with no window yet, alProgreso creates it at that point.
 */
#include "ZbtReportes/vista/VistaDocumento.h"

#include <cmath>

#include "ZbtReportes/salida/cDocumento.h"
#include "ZbtReportes/vista/frmVistaPrev.h"

namespace zbt::report {

VistaDocumento& VistaDocumento::acompanar(cDocumento& doc) {
  if (auto* hecha = doc.findChild<VistaDocumento*>(QString(), Qt::FindDirectChildrenOnly)) return *hecha;
  // The constructor passes the document as QObject parent, which is how the search above finds it
  // next time and why nobody else deletes it.
  return *new VistaDocumento(doc);
}

frmVistaPrev* VistaDocumento::de(const cDocumento& doc) {
  const auto* acompanante = doc.findChild<VistaDocumento*>(QString(), Qt::FindDirectChildrenOnly);
  return acompanante ? acompanante->vista() : nullptr;
}

VistaDocumento::VistaDocumento(cDocumento& doc) : QObject(&doc), doc_(doc) {
  // Direct connections: the document waits for the window at each step, as
  // the host fills it on the interface thread.
  connect(&doc, &cDocumento::SalidaPreparada, this, &VistaDocumento::alPrepararSalida, Qt::DirectConnection);
  connect(&doc, &cDocumento::PaginaCerrada, this, &VistaDocumento::alCerrarPagina, Qt::DirectConnection);
  connect(&doc, &cDocumento::ProgresoCarga, this,
          [this](cDocumento*, EstadoCarga& estado) { alProgreso(estado); }, Qt::DirectConnection);
}

// The window may outlive the document's last holder only while it shows it;
// with the document gone it goes too.
VistaDocumento::~VistaDocumento() {
  // Deferred because this can run inside the window's own closeEvent, when the window drops the
  // last hold on the document.
  if (vista_) vista_->deleteLater();
}

frmVistaPrev* VistaDocumento::vista() const { return vista_.data(); }

void VistaDocumento::alPrepararSalida() { crearVista(false); }

void VistaDocumento::alCerrarPagina() {
  if (doc_.TipoOUT != TipoDestino::VistaPrevia || !vista_) return;
  // Zoom 0 is turned into 100 by fZoom.
  if (doc_.getPaginas().Count() == 1) vista_->PreviewPagina(&doc_, 1, 0);
  mostrar();
}

void VistaDocumento::alProgreso(EstadoCarga& estado) {
  if (!vista_) {
    if (!estado.cargaCompleta || doc_.TipoOUT != TipoDestino::VistaPrevia || !doc_.PrinterOut()) return;
    crearVista(true);
    mostrar();
  } else if (estado.cargaCompleta) {
    mostrar();
    vista_->PreviewPagina(&doc_, 1, 0);
  }
  // estado.cancelado is written by the window. PreviewPagina comes first, as a completed load
  // reads the bookmarks from the document it sets.
  vista_->StatusCarga(estado.registroAct, estado.cancelado, estado.cargaCompleta);
}

void VistaDocumento::crearVista(bool mostrarPagina) {
  const auto impresora = doc_.PrinterOut();
  if (!vista_) vista_ = new frmVistaPrev();
  vista_->setImpresoraVP(impresora);
  vista_->SizePreview(std::lround(impresora->width()), std::lround(impresora->height()));
  if (mostrarPagina) vista_->PreviewPagina(&doc_, 1, 0);
  vista_->PrepararPrgresoCarga(doc_.TotalRegistros);
}

void VistaDocumento::mostrar() {
  vista_->show();
  vista_->raise();
}

}  // namespace zbt::report
