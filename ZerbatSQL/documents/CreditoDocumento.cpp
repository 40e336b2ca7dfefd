// The documents window's credit control, made on first use over the
// window's header, toolbar and credit state.
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/ControlCredito.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"

ControlCredito& frmDocumentosES::Cartera() {
  if (!cartera_) {
    // These callbacks read the window when the control calls them, not when it is made. They
    // capture this, so the control must not be used after the window is gone.
    VentanaCredito v;
    v.Cargar = [this] { return CargarPlanCartera(); };
    v.TablaPri = [this] { return FrmCfg ? FrmCfg->SeccionM().TablaPri : QString(); };
    v.Tipo = [this] { return tipoDocActual_; };
    v.IdDoc = [this] { return Botones->IdRS.toString(); };
    // ActSubTot runs on each request before TotalDoc is read, so the control is not handed a total
    // left from an earlier calculation.
    v.Total = [this] {
      ActSubTot();
      return TotalDoc;
    };
    v.Campo = [this](const QString& nombre) { return CampoDe(nombre); };
    v.EscribirCampo = [this](int indice, const QString& texto) { campo(indice).setTexto(texto); };
    v.EnMano = [this] { return Botones->EsNuevo() || Botones->EsEditado(); };
    v.FormEspecifico = [this] { return FUENTE && FUENTE->FormEspecifico(); };
    cartera_ = std::make_unique<ControlCredito>(*contexto_.sesion, std::move(v), credito_, plan_);
  }
  // Handed over on each call, not just the first, so a control made earlier works with the ed_ the
  // window holds now.
  cartera_->UsarEntorno(ed_);
  return *cartera_;
}

bool frmDocumentosES::PuedeAdicionar(zbt::vb::Currency NuevoValor) { return Cartera().PuedeAdicionar(NuevoValor); }

void frmDocumentosES::ActualizarPlan(QString& Codigo, zbt::vb::Currency& Disponible) {
  Cartera().ActualizarPlan(Codigo, Disponible);
}
