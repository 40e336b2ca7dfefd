/*
 * Leads the user through the month's integrity reviews and, once they all come back empty, runs
 * the script that pre-approves the month. PasoRevision holds the reviews and their results, and
 * PasoActual the one to run or show next. RevisarPaso opens the step's view, then either marks the
 * step reviewed and moves on or fills the grid with the rows found. Without Solo Revisar the step
 * is picked from the Revisado flags; with it, the arrow buttons choose. The context must arrive
 * before a review or the approval is pressed, since both do nothing without a session.
 */
#include "ZerbatSQL/accounting/frmCierreMes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

#include "ZerbatSQL/accounting/PantallaDocumentos.h"
#include "ZerbatSQL/accounting/PreAprobacionDia.h"
#include "ZerbatSQL/accounting/ScriptAprobacion.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/BotonSalir.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

namespace {

const QString kFin = QStringLiteral("FIN");
const QString kTitulo = QStringLiteral("Cierre de Mes");

// Left edge and width are in twips; top and height are fixed so the bar's buttons line up.
QPushButton* BotonBarra(QWidget* barra, const QString& texto, const QString& nombre, int izquierda, int ancho) {
  auto* b = new QPushButton(texto, barra);
  b->setObjectName(nombre);
  b->setGeometry(twipsRect(izquierda, 240, ancho, 615));
  b->setAutoDefault(true);
  return b;
}

}  // namespace

frmCierreMes::frmCierreMes(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmCierreMes"));
  setWindowTitle(kTitulo);
  resize(twipsRect(0, 0, 13245, 9345).size());
  Construir();
  LlenarPasos();
}

void frmCierreMes::Construir() {
  barra_ = new QFrame(this);
  barra_->setObjectName(QStringLiteral("Picture1"));
  barra_->setFrameShape(QFrame::StyledPanel);
  chkSR_ = new QCheckBox(QStringLiteral("Solo Revisar"), barra_);
  chkSR_->setObjectName(QStringLiteral("chkSR"));
  chkSR_->setGeometry(twipsRect(120, 360, 1575, 375));
  connect(chkSR_, &QCheckBox::clicked, this, &frmCierreMes::chkSR_Click);
  cmdMenos_ = BotonBarra(barra_, QStringLiteral("<"), QStringLiteral("cmdMenos"), 1800, 495);
  cmdMas_ = BotonBarra(barra_, QStringLiteral(">"), QStringLiteral("cmdMas"), 2340, 495);
  // Wide enough for the longest review's caption, "Revisar Integridad  Comprobantes de Contenedores".
  cmdOpcion_ = BotonBarra(barra_, QString(), QStringLiteral("cmdOpcion_0"), 3000, 5055);
  cmdAprobarMes_ = BotonBarra(barra_, QStringLiteral("PreAprobar Documentos"), QStringLiteral("cmdAprobarMes"), 8220, 2655);
  // The arrows wait for Solo Revisar to be ticked, the approval for the reviews to be finished.
  for (QPushButton* b : {cmdMenos_, cmdMas_, cmdAprobarMes_}) b->setEnabled(false);
  connect(cmdMenos_, &QPushButton::clicked, this, &frmCierreMes::cmdMenos_Click);
  connect(cmdMas_, &QPushButton::clicked, this, &frmCierreMes::cmdMas_Click);
  connect(cmdOpcion_, &QPushButton::clicked, this, &frmCierreMes::cmdOpcion_Click);
  connect(cmdAprobarMes_, &QPushButton::clicked, this, &frmCierreMes::cmdAprobarMes_Click);
  cmdSalir_ = CrearBotonSalir(barra_);
  connect(cmdSalir_, &QPushButton::clicked, this, &frmCierreMes::cmdSalir_Click);
  RecibirTeclas(this);

  PantallaDocumentos pantalla;
  pantalla.Construir(this);
  FraDoc_ = pantalla.FraDoc;
  RejillaDoc_ = pantalla.RejillaDoc;
}

// The reviews in their order; "FIN" ends the sequence and counts as reviewed.
void frmCierreMes::LlenarPasos() {
  // Five of the seven slots are used: reviews at 0 to 3 and the end mark at 4. The code that looks
  // one step ahead relies on the mark following the last review directly. The first review has no
  // correction form, so its rows get an empty link.
  PasoRevision = {Paso{QStringLiteral("Mes Incoherente"), QStringLiteral("06RevCompMES"), false, QString(), 2},
                  Paso{QStringLiteral("Comprobantes de Cartera"), QStringLiteral("06RevCompCartera"), false,
                       QStringLiteral("P0405"), 2},
                  Paso{QStringLiteral("Comprobantes de Contenedores"), QStringLiteral("06RevCompConte"), false,
                       QStringLiteral("P0610"), 2},
                  Paso{QStringLiteral("Comprobantes de Diario"), QStringLiteral("06RevCompDiario"), false,
                       QStringLiteral("04_09"), 2},
                  Paso{kFin, QString(), true, QString(), 0}, Paso{}, Paso{}};
  PasoActual = 0;
  cmdOpcion_->setText(QStringLiteral("Revisar Integridad ") + PasoRevision[0].Descripcion);
}

void frmCierreMes::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  RejillaDoc_->RecibirContexto(contexto_);
}

bool frmCierreMes::SoloRevisar() const { return chkSR_->isChecked(); }

void frmCierreMes::PonerCaption(const QString& prefijo, int paso) {
  cmdOpcion_->setText(prefijo + PasoRevision[paso].Descripcion);
}

void frmCierreMes::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // A temporary built from the two stored widgets, just to reuse the shared layout code; it is
  // gone after the call.
  PantallaDocumentos{FraDoc_, RejillaDoc_}.Ajustar(this, barra_, cmdSalir_);
}

void frmCierreMes::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  MaximizarMarco(this, maximizada_);
}

void frmCierreMes::keyPressEvent(QKeyEvent* e) {
  if (!TeclaSalir(e, cmdSalir_)) QWidget::keyPressEvent(e);
}

void frmCierreMes::cmdSalir_Click() { CerrarConMarco(this); }

void frmCierreMes::chkSR_Click() {
  // Ticking only frees the arrows. Unticking returns to step 0 and withdraws the approval until
  // RevisarPaso grants it again. The Revisado flags are kept, so the next press still looks for
  // the first step not yet reviewed.
  const bool solo = SoloRevisar();
  cmdMenos_->setEnabled(solo);
  cmdMas_->setEnabled(solo);
  if (solo) return;
  PasoActual = 0;
  PonerCaption(QStringLiteral("Revisar integridad "), 0);
  cmdAprobarMes_->setEnabled(false);
}

void frmCierreMes::cmdMas_Click() {
  // 3 is the last real review; one more step would land on the end mark, which has no view to
  // open. A review added to the list has to raise this limit.
  if (PasoActual >= 3) return;
  ++PasoActual;
  PonerCaption(QStringLiteral("Revisar Integridad  "), PasoActual);
}

void frmCierreMes::cmdMenos_Click() {
  if (PasoActual <= 0) return;
  --PasoActual;
  PonerCaption(QStringLiteral("Revisar Integridad  "), PasoActual);
}

void frmCierreMes::cmdOpcion_Click() {
  if (!contexto_.sesion) return;
  PasoConAviso(QStringLiteral("Error Inesperado << CmdContab >>"), [this] { RevisarPaso(); });
}

void frmCierreMes::RevisarPaso() {
  if (!SoloRevisar()) {
    // The first step not yet reviewed, unless the sequence is through.
    for (int i = 0; i <= 5; ++i) {
      // Tested before Revisado because the end mark also counts as reviewed: without this the loop
      // would go past it and pick the blank slot 5. With steps 0 and 1 reviewed it stops at 2;
      // with 0 to 3 reviewed it gets here, enables the approval and runs no view.
      if (PasoRevision[i].Descripcion == kFin) {
        zbt::ui::message(QStringLiteral("Todo esta Ok, Ya puede PreAprobar todos los Documentos para hacer el cierre de Mes"));
        cmdAprobarMes_->setEnabled(true);
        return;
      }
      if (!PasoRevision[i].Revisado) {
        PasoActual = i;
        break;
      }
    }
  }
  // A reference, so setting Revisado below changes the stored step; it stays bound to this step
  // even when PasoActual moves on.
  Paso& paso = PasoRevision[PasoActual];
  Sesion& sesion = *contexto_.sesion;
  zbt::ado::ZbtADO& ed = sesion.ED();
  ZbtVistas& vistas = VistasApp(sesion);
  ZbtVistaPtr vista = vistas.IdSql(ed, paso.Vista, QStringLiteral("VISTA"));
  // The order matters: the view is opened only if it was found, and its data set is asked for only
  // once it is open.
  if (!vista || !vistas.ABRIR(ed, vista) || !vista->DataSet1()) {
    // Removes an override cursor before the message box appears; Qt ignores the call when none is
    // set.
    QApplication::restoreOverrideCursor();
    zbt::ui::message(QStringLiteral("Ocurrio un Error Abriendo el DataSet"));
    return;
  }
  // Kept as a member because ActualizarRejilla loads the grid from it again, also when called from
  // outside.
  resultado_ = vista->DataSet1();
  if (resultado_->recordCount() <= 0) {
    zbt::ui::message(QStringLiteral("No hay inconsistencias perceptibles en ") + paso.Descripcion);
    paso.Revisado = true;
    // Looks one step ahead. After an empty step 1 the caption names step 2 and PasoActual becomes
    // 2. After an empty step 3 the next is the end mark, so PasoActual stays at 3 and the approval
    // is enabled. Outside review-only mode step 3 is reached only with 0 to 2 already reviewed, so
    // nothing is skipped.
    if (PasoRevision[PasoActual + 1].Descripcion == kFin) {
      if (!SoloRevisar()) cmdAprobarMes_->setEnabled(true);
    } else {
      PonerCaption(QStringLiteral("Revisar Integridad  "), PasoActual + 1);
      ++PasoActual;
    }
    return;
  }
  RejillaDoc_->setEntornoDatos(ed);
  RejillaDoc_->setCN(ed.CN());
  RejillaDoc_->setVisible(true);
  RejillaDoc_->Formulario.clear();
  RejillaDoc_->CampoComprobante = QStringLiteral("TipoComprobante");
  RejillaDoc_->Cargar(resultado_);
  RejillaDoc_->ModoLink = 2;
  // In review-only mode no record can be opened from the list.
  RejillaDoc_->FormLink = SoloRevisar() ? QString() : paso.FormCorreccion;
  RejillaDoc_->IdxLink = static_cast<int16_t>(paso.ColumnaLink);
  ActualizarRejilla();
}

void frmCierreMes::ActualizarRejilla() {
  RejillaDoc_->Modo = 1;
  // The list is for looking up records only: inserting, updating and deleting are switched off.
  RejillaDoc_->setSePuedeInsertar(false);
  RejillaDoc_->setSePuedeActualizar(false);
  RejillaDoc_->setSePuedeEliminar(false);
  RejillaDoc_->setEsPrincipal(true);
  // Before the first review there is no result, and the grid is left without a load.
  if (resultado_) RejillaDoc_->Cargar(resultado_);
  RejillaDoc_->ModoBt(false);
}

void frmCierreMes::cmdAprobarMes_Click() {
  if (!contexto_.sesion) return;
  Sesion& sesion = *contexto_.sesion;
  const QString mes = sesion.MesActivo;
  const QString aviso = QStringLiteral("Si PreAprueba todas las transacciones del Mes ") + mes +
                        QStringLiteral(" No podra hacer ninguna modificacion a ninguna de las Transacciones PreAprobadas") +
                        QStringLiteral("\rEste proceso se hace normalmente para cerrar un Mes. \r\r") +
                        QStringLiteral("¿Esta realmente seguro(a) de PreAprobar todas las transacciones de mes ") + mes +
                        QStringLiteral("?");
  // Any answer but Yes, including closing the box, leaves before the script is started.
  if (zbt::ui::message(aviso, zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question, QStringLiteral("Advertencia")) !=
      zbt::ui::Answer::Yes)
    return;
  MensajeEstado(QStringLiteral("PreAprobando Documentos del Mes ") + mes);
  const bool ok = CorrerScriptAprobacion(sesion, sesion.ED(), QStringLiteral("AprobarMes"),
                                         {QStringLiteral("ACCION = AP"), QStringLiteral("SW = -1")});
  // A cancelled script also returns false; the flag in the session's cached Scripts tells it from
  // a failure, so the user gets a status text and not the error box.
  if (!ok && sesion.Cache<Scripts>().Cancelado) return void(MensajeEstado(QStringLiteral("Operacion cancelada")));
  const QString texto = ok ? QStringLiteral("Se han PreAprobado correctamente los Documentos del Mes << ") + mes +
                                 QStringLiteral(" >>")
                           : QStringLiteral("No se pudo PreAprobar el dia ") + FechaDeLaAccion(sesion) +
                                 QStringLiteral(". Consulte a Soporte Tecnico");
  zbt::ui::message(texto);
  // Only success replaces the progress text in the status line; a failure is told in the box
  // alone.
  if (ok) MensajeEstado(texto);
}
