/*
 * Runs a frmMaestro inside a dialog to create or edit one record and hand back its key. The
 * constructor embeds the master and hooks its exit and its field loading; RecibirContexto opens a
 * connection and passes the context on, and the first showing applies the opening mode. The
 * context therefore has to arrive before the window is shown. Cancelado and VrDevuelto carry the
 * outcome to the caller.
 */
#include "ZerbatSQL/forms/FrmNR.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/EventosBotones.h"
#include "libs/ZbtAdoDB/Conexion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"

namespace {
}  // namespace

FrmNR::FrmNR(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Nuevo Registro"));
  resize(zbt::ui::twipsSize(10890, 7740));
  maestro_ = new frmMaestro(this);
  maestro_->EnVentanaNR = true;
  maestro_->AlSalir = [this](ArgsSalida& a) { Retornar(a); };
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(maestro_);
  connect(maestro_->Botones, &BotonesStandard::DespuesDeCargar, this, &FrmNR::AjustarACampos);
}

// The window takes the room its fields need: 2000 twips below the lowest
// and 1000 beside the widest.
void FrmNR::AjustarACampos() {
  int abajo = 0, derecha = 0;
  for (const Campo* c : maestro_->Marco->findChildren<Campo*>(Qt::FindDirectChildrenOnly)) {
    if (c->isHidden()) continue;
    // Field positions are relative to Marco, so they are mapped to the dialog first.
    // QRect::right() and bottom() fall one short of the real edge: x 10 with width 100 gives 109,
    // and the + 1 makes it 110.
    const QRect r(c->mapTo(this, QPoint(0, 0)), c->size());
    abajo = std::max(abajo, r.bottom() + 1);
    derecha = std::max(derecha, r.right() + 1);
  }
  // With no visible field abajo stays 0 and the current size is kept.
  if (abajo > 0) resize(derecha + zbt::ui::twipsToPixels(1000), abajo + zbt::ui::twipsToPixels(2000));
}

FrmNR::~FrmNR() = default;

// The window's own connection, with the settings the session's has; the
// definition opens on it and the saves go to the session's.
void FrmNR::RecibirContexto(const ContextoVentana& contexto) {
  const auto cn = contexto.ED ? contexto.ED->CN() : nullptr;
  const zbt::ado::ParametrosConexion p = cn ? cn->Parametros() : zbt::ado::ParametrosConexion{};
  zbt::ado::ConexionPtr propia;
  // Without a session connection the test stops before AbrirCN, and the message shows the default,
  // unset names.
  if (!cn || !propio_.AbrirCN(propia, zbt::ado::kMySQL50, p.servidor, p.baseDatos, p.usuario, p.clave,
                              QString::number(p.puerto))) {
    zbt::ui::message(QStringLiteral("Parece que ha perdido conexion con el Servidor << ") + p.servidor +
                         QStringLiteral(" >> La Base de Datos << ") + p.baseDatos + QStringLiteral(" >> No se Abrio"),
                     zbt::ui::Buttons::Ok);
    if (contexto.aplicacion) contexto.aplicacion->setFormLoad(nullptr);
    Cancelado = true;
    return;
  }
  maestro_->EntornoGuardar = contexto.ED;
  // The change is made on a copy, so the caller's context keeps pointing at the session's
  // environment.
  ContextoVentana propioContexto = contexto;
  propioContexto.ED = &propio_;
  maestro_->RecibirContexto(propioContexto);
  Cancelado = maestro_->Cancelado;
  if (Cancelado) {
    if (contexto.aplicacion) contexto.aplicacion->setFormLoad(nullptr);
    return;
  }
  setWindowTitle(maestro_->windowTitle());
}

void FrmNR::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!primeraVez_) return;
  // Cleared before the mode runs, so hiding and showing the dialog again does not apply it twice.
  primeraVez_ = false;
  // The zero timer waits for the event loop, so the mode's message box or hide() does not run
  // inside the show event.
  QTimer::singleShot(0, this, &FrmNR::AplicarModo);
}

// The opening mode the definition carries, once.
void FrmNR::AplicarModo() {
  const auto& f = maestro_->Definicion();
  if (Cancelado || !f) return;
  maestro_->ModoApertura = f->ModoApertura;
  BotonesStandard* b = maestro_->Botones;
  if (f->ModoApertura == 1) {
    b->cmdBD_Click(ComandoBarra::Nuevo);
  } else if (f->ModoApertura == 2) {
    const auto rs = b->ConjuntoDatos();
    if (!rs || rs->recordCount() == 0) {
      hide();
      zbt::ui::message(QStringLiteral("No existen Articulos que cumplan con el criterio de Busqueda"),
                       zbt::ui::Buttons::Ok);
      Cancelado = true;
      return;
    }
    rs->moveFirst();
    b->Mostrar();
    b->cmdBD_Click(ComandoBarra::Editar);
  }
}

// The key of the record shown goes back, nothing does, or the user stays.
void FrmNR::Retornar(ArgsSalida& a) {
  const auto rs = maestro_->Botones->ConjuntoDatos();
  const auto& f = maestro_->Definicion();
  // With no current record VrDevuelto keeps the value it had, and the question below shows that
  // one.
  if (rs && f && rs->recordCount() > 0 && !rs->eof() && !rs->bof())
    VrDevuelto = rs->value(f->SeccionM().LlaveUnica).toString();
  const int r = MsgBoxPersonal(QStringLiteral("Retornar"),
                               QString::fromUtf8("Está preparado para retornar el siguiente Código: <<  ") + VrDevuelto +
                                   QString::fromUtf8("  >>\r\r¿Que desea hacer?"),
                               QStringLiteral("Retornar Valor; Salir sin retornar; Continuar Creando"), 0, 2);
  // r is the zero-based option picked: 0 returns the key, 1 leaves with it cleared, and 2 leaves
  // a.OpResp alone and the dialog open.
  if (r == 1) VrDevuelto.clear();
  if (r == 0 || r == 1) {
    a.OpResp = true;
    // Hiding waits for the event loop, so the toolbar command that asked for the exit finishes
    // first.
    QTimer::singleShot(0, this, &QDialog::hide);
  }
}

// A record in hand keeps the window open.
void FrmNR::closeEvent(QCloseEvent* e) {
  BotonesStandard* b = maestro_->Botones;
  if (b->EsNuevo() || b->EsEditado()) {
    zbt::ui::message(QStringLiteral("Hay cambios sin guardar"), zbt::ui::Buttons::Ok);
    e->ignore();
    raise();
    return;
  }
  QDialog::closeEvent(e);
}
