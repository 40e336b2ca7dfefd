// The documents window's frame: its controls, the load, the activation, the
// layout on every size, the option panels and the close.
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/documents/ControlCredito.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/documents/CargaDocumentos.h"
#include "ZerbatSQL/documents/EntornoDocumentos.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/forms/ComandosVentanaDatos.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/views/ModulosCfg.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

namespace {

constexpr int kAltoBanda = 2310, kAltoInfDere = 2175;

int Tw(int pixeles) { return zbt::ui::pixelsToTwips(pixeles); }
int Px(int twips) { return twipsToPixels(std::max(0, twips)); }

}  // namespace

// The upper area holds the header fields, the number block, the items
// button and the item grid; the band below the toolbar, the subtotal boxes,
// the option panels and the counter frame, in the places the window was
// designed with (twips).
frmDocumentosES::frmDocumentosES(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("DocumentosES"));
  resize(zbt::ui::twipsSize(19680, 10455));
  Caja1 = new QWidget(this);
  Caja1->setGeometry(twipsRect(0, 0, 19680, 5055));
  fraNumero = new QFrame(Caja1);
  fraNumero->setObjectName(QStringLiteral("fraNumero"));
  fraNumero->setFrameShape(QFrame::StyledPanel);
  fraNumero->setStyleSheet(QStringLiteral("#fraNumero { border: 1px solid palette(mid); border-radius: 8px; }"));
  fraNumero->setGeometry(twipsRect(5880, 120, 5415, 735));
  auto* modelo = new Campo(Caja1);
  modelo->setGeometry(twipsRect(120, 360, 6015, 360));
  modelo->AplicarPredeterminados();
  campos_ = std::make_unique<MatrizCampos>(modelo);
  CmdItems = new QPushButton(QStringLiteral("Items"), Caja1);
  CmdItems->setGeometry(twipsRect(17800, 1900, 1300, 400));
  Rejilla = new RejillaEsp(Caja1);
  Rejilla->setGeometry(twipsRect(0, 2400, 19680, 2600));

  Picture1 = new QWidget(this);
  Picture1->setGeometry(twipsRect(0, 5040, 16080, kAltoBanda));
  Botones = new BotonesStandard(Picture1);
  Botones->move(0, twipsToPixels(880));
  fraInfDere = new QWidget(Picture1);
  fraInfDere->setGeometry(twipsRect(5280, 30, 10695, kAltoInfDere));
  shaInfDer = new QFrame(fraInfDere);
  shaInfDer->setFrameShape(QFrame::StyledPanel);
  shaInfDer->setGeometry(twipsRect(0, 0, 10695, kAltoInfDere));
  fraST = new QWidget(fraInfDere);
  fraST->setGeometry(twipsRect(6300, 60, 4215, 2000));
  txtST_ = CajasSubTotal(fraST, {0, 120, 4100, 375});
  const int ancho = DisponerCajasSubTotal(TxtST(), 0);
  fraST->resize(ancho, fraST->height());
  marcos_ = std::make_unique<MarcosOpciones>(fraInfDere, [this](const QString& n, int i) { PanelPulsado(n, i); });

  fraGenerarOS = new QFrame(Picture1);
  fraGenerarOS->setGeometry(twipsRect(0, 30, 5000, 800));
  txtNumeroCT = new QLineEdit(fraGenerarOS);
  txtNumeroCT->setAlignment(Qt::AlignCenter);
  QFont grande = txtNumeroCT->font();
  grande.setPointSizeF(13.5);
  txtNumeroCT->setFont(grande);
  txtNumeroCT->setGeometry(twipsRect(60, 60, 3000, 500));
  cmdSincro = new QPushButton(QStringLiteral("Sincronizar"), fraGenerarOS);
  cmdSincro->setGeometry(twipsRect(3200, 60, 1600, 500));
  fraGenerarOS->hide();
  Botones->raise();
  // The grid's bar reaches up to the items button; the button stays on top so a click reaches it.
  CmdItems->raise();
  Rejilla->Rejilla()->installEventFilter(this);
  txtNumeroCT->installEventFilter(this);

  connect(CmdItems, &QPushButton::clicked, this, &frmDocumentosES::AbrirItems);
  connect(cmdSincro, &QPushButton::clicked, this, &frmDocumentosES::cmdSincro_Click);
  // Imported items show at once, as on the master windows.
  connect(Rejilla, &RejillaEsp::DespuesDeImportar, this, [this] { Botones->Refrescar(); });
  connect(Botones, &BotonesStandard::SeMovio, this, &frmDocumentosES::SeMovio);
  connect(Botones, &BotonesStandard::AntesDeGuardar, this, &frmDocumentosES::AntesDeGuardar);
  connect(Botones, &BotonesStandard::DespuesDeGuardar, this, &frmDocumentosES::DespuesDeGuardar);
  connect(Botones, &BotonesStandard::GuardarScript, this, &frmDocumentosES::GuardarScript);
  connect(Botones, &BotonesStandard::NuevoRegistro, this, &frmDocumentosES::NuevoRegistro);
  connect(Botones, &BotonesStandard::EditarRegistro, this, &frmDocumentosES::EditarRegistro);
  connect(Botones, &BotonesStandard::Salida, this, &frmDocumentosES::Salida);
  connect(Botones, &BotonesStandard::AntesDeInsertar, this, &frmDocumentosES::AntesDeInsertar);
  connect(Botones, &BotonesStandard::CargoCampos, this, &frmDocumentosES::CargoCampos);
  connect(Botones, &BotonesStandard::CambiarModo, this, &frmDocumentosES::CambiarModo);
  connect(Botones, &BotonesStandard::ActSubtotales, this, &frmDocumentosES::ActSubtotales);
  connect(Botones, &BotonesStandard::EstablecerOpc, this, &frmDocumentosES::EstablecerOpc);
  connect(Botones, &BotonesStandard::DespuesDeCargar, this, &frmDocumentosES::ConectarCampos);
  connect(Rejilla, &RejillaEsp::ItemsModificados, this, [this] { Botones->SubTotBD(); });
  connect(Rejilla, &RejillaEsp::ObtenerCmpSM, this, [this](ArgsObtenerCmp& a) { a.ValorCmp = Botones->Field(a.NombreCmp, QString()); });
}

frmDocumentosES::~frmDocumentosES() {
  // The fields outlive the array that indexes them while the window is taken
  // down; their events no longer reach it.
  if (campos_)
    for (int i = 0; i < campos_->Count(); ++i) campo(i).disconnect(this);
  if (Botones) Botones->CerrarCRs();
}

Campo& frmDocumentosES::campo(int i) const { return (*campos_)(i); }

void frmDocumentosES::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  Cancelado = !Cargar();
  if (!Cancelado) return;
  if (contexto_.aplicacion) contexto_.aplicacion->setFormLoad(nullptr);
  hide();
}

// The load's steps in order; false refuses it (the user was told).
bool frmDocumentosES::Cargar() {
  if (!contexto_.sesion || !contexto_.ED || !contexto_.definicion) return false;
  const Sesion& s = *contexto_.sesion;
  opciones_ = LeerOpcionesVentas(*contexto_.sesion->Cache<ModulosCfg>().CfgMod(*contexto_.ED, QStringLiteral("03VENTAS")),
                                 s.PuestoActivo);
  FrmCfg = contexto_.definicion;
  ed_ = EntornoDocumentos(contexto_, propia_);
  if (!ed_) return false;
  contexto_.ED = ed_;
  Rejilla->RecibirContexto(contexto_);
  LeerDefinicion();
  ElegirTipoDocumento();
  FirstActivate = true;
  MensajeEstado(QString(), 1);
  EntregarABotones();
  Botones->AbrirRS((SQLf.isEmpty() ? SQLform : SQLf).toLower());
  if (Botones->ErrorRS || Botones->CerrandoFormulario()) return false;
  RsPrimary = Botones->ConjuntoDatos();
  RsSecondary = Botones->cr2();
  setWindowTitle(Botones->TituloForm.isEmpty() ? TituloFrm : Botones->TituloForm);
  // The counter frame is offered to cashiers on quotations, and stays only
  // when the synchronisation database opened.
  const bool cajero = OfreceGenerarOS(s.GrupoUsuario, Formulario);
  if (cajero) {
    contexto_.sesion->SincroAbierta = false;
    contexto_.sesion->SincroAbierta = AbrirSincro();
  }
  fraGenerarOS->setVisible(cajero && contexto_.sesion->SincroAbierta);
  return true;
}

void frmDocumentosES::LeerDefinicion() {
  const auto& m = FrmCfg->SeccionM();
  PermitirADD = m.PermitirADD;
  PermitirEDIT = m.PermitirEDIT;
  PermitirDELETE = m.PermitirDELETE;
  SQLform = m.ObjetoSQL;
  TipoSQL = m.TipoSQL;
  SQLf = m.SqlForm;
  familia_ = FamiliaDe(SQLform);
  Formulario = FrmCfg->CodForm;
  TituloFrm = FrmCfg->Titulo;
  tablaDetalle_ = m.TieneSub && FrmCfg->SeccionDPtr() ? FrmCfg->SeccionD().TablaPri.trimmed().toLower() : QString();
  CampoWhere = FrmCfg->CampoWhere;
  ValorWhere = FrmCfg->ValorWhere;
  FiltroWhere = FrmCfg->FiltroWhere;
  comportamientos_ = ComportamientosDe(*FrmCfg);
}

// Without a type the window still works; root is told in a box, everyone
// else in the status bar.
void frmDocumentosES::ElegirTipoDocumento() {
  tipoDocActual_ = TipoDocumentoAlCargar(FrmCfg->SeccionM(), CampoWhere, ValorWhere, TipD);
  TipD = tipoDocActual_;
  FUENTE.reset();
  if (tipoDocActual_.isEmpty()) {
    const QString texto = QStringLiteral("El campo TipoDocumento no tiene un valor predeterminado");
    if (contexto_.sesion->UsuarioActivo == QLatin1String("root"))
      zbt::ui::message(texto);
    else
      MensajeEstado(texto, 1);
    return;
  }
  FUENTE = std::make_unique<zbt::ado::ZbtFuente>();
  FUENTE->setED(ed_);
  FUENTE->setID(tipoDocActual_);
}

void frmDocumentosES::EntregarABotones() {
  const Sesion& s = *contexto_.sesion;
  Botones->RecibirContexto(contexto_);
  Botones->setEntornoDatos(ed_);
  Botones->FrmCfg = FrmCfg;
  Botones->Ganchos = GanchosBarraDe(*FrmCfg);
  Botones->TD = FUENTE ? FUENTE->ID() : QString();
  Botones->WhereForm = FiltroWhere;
  Botones->CampoWhere = CampoWhere;
  Botones->ValorWhere = ValorWhere;
  Botones->CamPorCol = 3;
  Botones->SePuedeInsertar = PermitirADD;
  Botones->SePuedeActualizar = PermitirEDIT;
  Botones->SePuedeEliminar = PermitirDELETE;
  Botones->Formulario = Formulario;
  Botones->NomSQL = SQLform;
  Botones->TipSQL = TipoSQL;
  Botones->MES = s.MesActivo;
  Botones->Pto = s.PuestoActivo;
  Botones->FecPrg = s.FechaPrograma;
  Botones->setMarcoPrim(Caja1);
  Botones->setCampoPrin(campos_.get());
  Botones->setCampoSubT(txtST_.get());
  Botones->setRejillaEspecial02(Rejilla);
  Botones->setCONNECT(ed_);
  QWidget* principal = contexto_.anfitrion ? contexto_.anfitrion->VentanaPrincipal() : nullptr;
  Botones->AnchoSeccionM = float(Tw(principal ? principal->width() : width()) - 120);
}

// A window of its own is activated as a top-level window; one inside the
// host's desktop through its frame, which says when it becomes the active one.
void frmDocumentosES::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && !Cancelado && !qobject_cast<QMdiSubWindow*>(parentWidget()))
    AlActivar();
}

// The first showing is the first activation; the frame the host puts the
// window in exists once the showing has run, and tells the later ones.
void frmDocumentosES::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (Cancelado) return;
  if (FirstActivate) AlActivar();
  QTimer::singleShot(0, this, [this] {
    auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!marco || marcoConectado_) return;
    marcoConectado_ = true;
    marco->showMaximized();
    connect(marco, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
      if ((ahora & Qt::WindowActive) && !(antes & Qt::WindowActive)) AlActivar();
    });
  });
}

// Every activation: the re-liquidation buttons by the user's level; the
// first one also names the transfer button of an entry transfer. It runs
// under the window's error box, as its keys do.
void frmDocumentosES::AlActivar() {
  PasoConAviso(TituloErrorVentana(), [this] { Activar(); });
}

void frmDocumentosES::Activar() {
  if (QWidget* w = Marcos().Control(QStringLiteral("cmdSinccro"))) w->setVisible(true);
  const bool reliquida = PuedeReliquidar(contexto_.sesion->NivelUsuario);
  for (int i = 0; i < 3; ++i)
    if (QWidget* w = Marcos().Control(QStringLiteral("cmdROS"), i)) {
      w->setVisible(reliquida && i > 0);
      w->setEnabled(reliquida);
    }
  if (!FirstActivate) return;
  FirstActivate = false;
  Programa().SalidaConfirmada = false;
  if (AceptaTraslado(familia_))
    if (auto* b = qobject_cast<QPushButton*>(Marcos().Control(QStringLiteral("CmdET")))) b->setText(QStringLiteral("Aceptar TE"));
}

void frmDocumentosES::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Disponer();
}

// The layout on every size (twips): the upper area and the grid take what
// the band leaves, the number block and the items button keep to the right,
// the subtotals to the band's right edge and the panels the rest.
void frmDocumentosES::Disponer() {
  const int W = Tw(width()), H = Tw(height()), banda = Tw(Picture1->height());
  Caja1->resize(Px(W), Px(H - banda - 550));
  Rejilla->resize(Px(W), Px(H - banda - Tw(Rejilla->y()) - 600));
  Picture1->setGeometry(0, Px(H - banda - 500), Px(W), Picture1->height());
  CmdItems->move(Px(W - Tw(CmdItems->width()) - 100), CmdItems->y());
  fraNumero->move(Px(W - Tw(fraNumero->width()) - 100), fraNumero->y());
  fraInfDere->resize(Px(W - Tw(fraInfDere->x()) - 200), fraInfDere->height());
  fraST->move(Px(Tw(fraInfDere->width()) - Tw(fraST->width()) - 100), fraST->y());
  shaInfDer->resize(fraInfDere->width(), shaInfDer->height());
  fraGenerarOS->move(Botones->x(), fraInfDere->y());
  DisponerCajasSubTotal(TxtST(), 60);
  Marcos().Ancho(Px(Tw(fraInfDere->width()) - Tw(fraST->width()) - 300));
}

void frmDocumentosES::EstablecerOpc(ArgsEstablecerOpc& a) { Marcos().Mostrar(a.idx); }

// The item dialog of the document's family opens here once it is built.

// A document in hand keeps the window open; otherwise its own connection
// (if any) closes with it.
void frmDocumentosES::closeEvent(QCloseEvent* e) {
  if (!Cancelado && !CierreSinPendientes(*this, *Botones)) {
    e->ignore();
    return;
  }
  Botones->CerrarCRs();
  if (propia_) propia_->CerrarCN();
  QWidget::closeEvent(e);
}
