#include "ZerbatSQL/forms/frmMaestroDetalles.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <functional>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/ConexionPropia.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/OrdenFoco.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/ComandosVentanaDatos.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Conexion.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/LetraAjustada.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

namespace {

constexpr int kAltoBandaInferior = 1455;
const char* const kTitulosOpciones[PanelesOpciones::kPaneles] = {"0",
                                        "1 - Contenedores SIA",
                                        "2 - Transacciones",
                                        "3 - TransaccionesIN",
                                        "4 - Formularios",
                                        "5 - Cerrar Contenedores",
                                        "6 - Contenedores Comerciales",
                                        "7 - P y G",
                                        "8 - PedidosIMP",
                                        "9 - xxxxxxx"};

int Tw(int pixeles) { return zbt::ui::pixelsToTwips(pixeles); }

// The option panels' buttons, as wide as the 1335 twips of the panels'
// columns give them (1340 apart), or wider where a panel's row holds fewer
// buttons; a caption still longer takes a smaller type.
QPushButton* Boton(QWidget* padre, const QString& texto, int izquierda, int arriba, int ancho = 1335) {
  auto* b = new QPushButton(texto, padre);
  b->setGeometry(twipsRect(izquierda, arriba, ancho, 330));
  zbt::ui::AjustarLetraAlAncho(b);
  return b;
}

}  // namespace

// The upper area holds the field frame (the fields and the detail grid) and
// the hidden master grid; the band below holds the toolbar, the subtotal
// boxes and the option panels, in the places the window was designed with.
frmMaestroDetalles::frmMaestroDetalles(QWidget* parent)
    : QWidget(parent), Opciones(this, kTitulosOpciones, [this](int panel, QGroupBox* caja) { HacerPanel(panel, caja); }) {
  setWindowTitle(QStringLiteral("Configuracion de Formularios"));
  resize(zbt::ui::twipsSize(12120, 8445));
  Picture3 = new QWidget(this);
  Picture3->setGeometry(twipsRect(0, 0, 10425, 6120));
  Caja1 = new QWidget(Picture3);
  Caja1->setGeometry(twipsRect(0, 0, 11895, 6120));
  auto* modelo = new Campo(Caja1);
  modelo->setGeometry(twipsRect(120, 360, 6015, 360));
  modelo->AplicarPredeterminados();
  campos_ = std::make_unique<MatrizCampos>(modelo);
  RejillaEsp2 = new RejillaEsp(Caja1);
  RejillaEsp2->setGeometry(twipsRect(0, 3720, 11805, 2280));

  Picture1 = new QWidget(this);
  Picture1->setGeometry(twipsRect(0, 6120, 12120, kAltoBandaInferior));
  Botones = new BotonesStandard(Picture1);
  Botones->move(0, twipsToPixels(-60));
  fraInfDere = new QWidget(Picture1);
  fraInfDere->setGeometry(twipsRect(4920, 0, 6855, 1450));
  shaInfDer = new QFrame(fraInfDere);
  shaInfDer->setFrameShape(QFrame::StyledPanel);
  shaInfDer->setGeometry(twipsRect(0, 75, 6840, 1300));
  fraST = new QWidget(fraInfDere);
  fraST->setGeometry(twipsRect(2400, 120, 4215, 1240));
  txtST_ = CajasSubTotal(fraST, {120, 120, 1575, 375});
  DisponerCajasSubTotal(TxtST(), 0);
  Opciones.Ubicar(fraInfDere);
  Botones->raise();
  RejillaEsp2->Rejilla()->installEventFilter(this);

  connect(Botones, &BotonesStandard::AntesDeGuardar, this, &frmMaestroDetalles::AntesDeGuardar);
  connect(Botones, &BotonesStandard::AntesDeInsertar, this, &frmMaestroDetalles::AntesDeInsertar);
  connect(Botones, &BotonesStandard::GuardarScript, this, &frmMaestroDetalles::GuardarScript);
  connect(Botones, &BotonesStandard::EditarRegistro, this, &frmMaestroDetalles::EditarRegistro);
  connect(Botones, &BotonesStandard::DespuesDeCancelar, this, &frmMaestroDetalles::DespuesDeCancelar);
  connect(Botones, &BotonesStandard::DespuesDeGuardar, this, &frmMaestroDetalles::DespuesDeGuardar);
  connect(Botones, &BotonesStandard::SeMovio, this, &frmMaestroDetalles::SeMovio);
  connect(Botones, &BotonesStandard::Salida, this, &frmMaestroDetalles::Salida);
  connect(Botones, &BotonesStandard::CargoCampos, this, &frmMaestroDetalles::CargoCampos);
  connect(Botones, &BotonesStandard::EstablecerOpc, this, &frmMaestroDetalles::EstablecerOpc);
  connect(Botones, &BotonesStandard::DespuesDeCargar, this, &frmMaestroDetalles::ConectarCampos);
  connect(RejillaEsp2, &RejillaEsp::ItemsModificados, this, [this] { Botones->SubTotBD(); });
  connect(RejillaEsp2, &RejillaEsp::DobleClick, this, &frmMaestroDetalles::RejillaEsp2_DobleClick);
  connect(RejillaEsp2, &RejillaEsp::ValidarReg, this, [this](ArgsValidarReg& a) {
    for (const Comportamiento* c : comportamientos_)
      if (a.Ok && c->maestroDetalles.ValidarDetalle) c->maestroDetalles.ValidarDetalle(*this, a);
  });
  // A workbook import into the detail asks for the shown record's voucher
  // number (its sheet is named after it); the records are read again after
  // an import into either grid.
  connect(RejillaEsp2, &RejillaEsp::ObtenerCmpSM, this,
          [this](ArgsObtenerCmp& a) { a.ValorCmp = Botones->Field(a.NombreCmp, QString()); });
  connect(RejillaEsp2, &RejillaEsp::DespuesDeImportar, this, [this] { Botones->Refrescar(); });
}

RejillaEsp* frmMaestroDetalles::HacerRejillaEsp1() {
  auto* r = new RejillaEsp(Picture3);
  r->setGeometry(twipsRect(0, -120, 11805, 3600));
  r->hide();
  connect(r, &RejillaEsp::DespuesDeImportar, this, [this] { Botones->Refrescar(); });
  if (ed_ && contexto_.ED == ed_.get()) r->RecibirContexto(contexto_);
  SeguirEnFoco(RejillaEsp2, r);
  return r;
}

// What each option panel holds, made the first time the panel is reached. A
// button runs the command its area registered for it (ComandoDePanel); a
// caption no area claims does nothing. Three rows fit a panel.
void frmMaestroDetalles::HacerPanel(int panel, QGroupBox* caja) {
  caja->resize(AnchoPanel(), caja->height());
  if (opcionesEstablecidas_) {
    caja->setFlat(true);
    caja->setTitle(QString());
  }
  switch (panel) {
    case 2:
      lblEstadoTrans = new QLabel(caja);
      lblEstadoTrans.get()->setGeometry(twipsRect(60, 300, 4000, 300));
      lblEstadoTrans.get()->hide();
      return;
    case 3:
      lblBalanceo = new QLabel(QStringLiteral("BALANCE INICIAL DESCUADRADO"), caja);
      lblBalanceo.get()->setGeometry(twipsRect(60, 650, 4000, 300));
      lblBalanceo.get()->hide();
      PanelBoton(3, QStringLiteral("Importar..."), 60, 250);
      return;
    case 4:
      connect(Boton(caja, QStringLiteral("Autollenar..."), 60, 250), &QPushButton::clicked, this, &frmMaestroDetalles::AutoLlenar);
      connect(Boton(caja, QStringLiteral("ExportarTXT"), 1400, 250), &QPushButton::clicked, this, &frmMaestroDetalles::ExportarTXT);
      Boton(caja, QStringLiteral("Exportar SQL ..."), 60, 650);
      connect(Boton(caja, QStringLiteral("Generar Menu"), 1400, 650), &QPushButton::clicked, this, &frmMaestroDetalles::GenerarMenu);
      return;
    case 5:
      cmdVerCC = Boton(caja, QStringLiteral("Ver..."), 60, 250);
      cmdCompletarGC = PanelBoton(5, QStringLiteral("Cerrar..."), 1400, 250);
      cmdVerCC.get()->hide();
      cmdCompletarGC.get()->hide();
      return;
    default:
      break;
  }
  static const std::pair<int, std::vector<const char*>> paneles[] = {
      {1, {"Facturar", "Exportar", "Preparar", "Trasladar", "Vincular Excel ...", "Importar...", "Opciones..."}},
      {6, {"Exportar", "Generar...", "Costear...", "PrecioVenta...", "Importar..."}},
      {7, {"Calcular P y G.", "Cierre de Resultados"}},
  };
  for (const auto& [numero, textos] : paneles) {
    if (numero != panel) continue;
    // A panel of one row of fewer than three buttons shares the three columns among them.
    const int porFila = std::min<int>(3, int(textos.size()));
    const int paso = 3 * 1340 / porFila;
    int i = 0;
    for (const char* texto : textos) {
      PanelBoton(panel, QString::fromUtf8(texto), 60 + (i % porFila) * paso, 250 + (i / porFila) * 360, paso - 5);
      ++i;
    }
  }
}

// The width of the option panels: what the band's right part leaves beside the subtotal boxes.
int frmMaestroDetalles::AnchoPanel() const {
  return std::max(0, fraInfDere->width() - fraST->width() - twipsToPixels(100));
}

// A button of an option panel, running the command its area registered for it.
QPushButton* frmMaestroDetalles::PanelBoton(int panel, const QString& texto, int izquierda, int arriba, int ancho) {
  QPushButton* b = Boton(Opciones[size_t(panel)], texto, izquierda, arriba, ancho);
  if (ComandoPanel comando = ComandoDePanel(panel, texto))
    connect(b, &QPushButton::clicked, this, [this, comando] { comando(*this); });
  return b;
}

frmMaestroDetalles::~frmMaestroDetalles() {
  // The fields outlive the array that indexes them while the window is taken
  // down; their focus events no longer reach it.
  if (campos_)
    for (int i = 0; i < campos_->Count(); ++i) campo(i).disconnect(this);
  if (Botones) Botones->CerrarCRs();
  if (Programa().EnDepuracion && contexto_.aplicacion && !Formulario.isEmpty()) contexto_.aplicacion->RemoveForm(Formulario);
}

Campo& frmMaestroDetalles::campo(int i) const { return (*campos_)(i); }

void frmMaestroDetalles::RecibirConexionAdelantada(std::shared_ptr<ConexionAdelantada> conexion) {
  conexionAdelantada_ = std::move(conexion);
}

QString frmMaestroDetalles::SentenciaAdelantable(const ContextoVentana& contexto) {
  if (!contexto.definicion || Programa().EnDepuracion) return {};
  zbt::app::cFormulario& f = *contexto.definicion;
  if (GanchosBarraDe(f).PermisoReservado) return {};
  for (const Comportamiento* c : ComportamientosDe(f))
    if (c->maestroDetalles.AlCargar) return {};
  const auto& m = f.SeccionM();
  return BotonesStandard::SentenciaMaestra(f, m.TipoSQL, f.FiltroWhere, m.ObjetoSQL.toLower());
}

void frmMaestroDetalles::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  edSesion_ = contexto.ED;
  ed_ = std::make_unique<zbt::ado::ZbtADO>();
  if (!AbrirConexion()) {
    Cancelado = true;
    hide();
    return;
  }
  contexto_.ED = ed_.get();
  if (RejillaEsp* r = RejillaEsp1.Hecha()) r->RecibirContexto(contexto_);
  RejillaEsp2->RecibirContexto(contexto_);
  Cancelado = !Abrir();
}

// The window's own connection, with the account and database of the
// session's connection; the user is told when it cannot be opened.
bool frmMaestroDetalles::AbrirConexion() {
  QString servidor, base;
  const auto adelantada = std::move(conexionAdelantada_);
  if (AbrirConexionPropia(contexto_, *ed_, servidor, base, adelantada.get())) return true;
  zbt::ui::message(QStringLiteral("No se pudo establecer conexion a << ") + servidor + QStringLiteral(" >> La Base de Datos << ") +
                   base + QStringLiteral(" >> No se Abrio"));
  return false;
}

// The definition the window was handed, handed to the toolbar, then its records.
bool frmMaestroDetalles::Abrir() {
  FrmCfg = contexto_.definicion;
  if (!FrmCfg) return false;
  const auto& m = FrmCfg->SeccionM();
  PermitirADD = m.PermitirADD;
  PermitirEDIT = m.PermitirEDIT;
  PermitirDELETE = m.PermitirDELETE;
  SQLform = m.ObjetoSQL;
  TipoSQL = m.TipoSQL;
  Formulario = FrmCfg->CodForm;
  TituloFrm = FrmCfg->Titulo;
  CampoWhere = FrmCfg->CampoWhere;
  ValorWhere = FrmCfg->ValorWhere;
  FiltroWhere = FrmCfg->FiltroWhere;
  EnfoqueCampos = true;
  FirstActivate = true;
  comportamientos_ = ComportamientosDe(*FrmCfg);
  Ejecutar(comportamientos_, &Comportamiento::maestroDetalles, &GanchosMaestroDetalles::AlCargar, *this);
  Programa().SalidaConfirmada = false;
  if (Programa().EnDepuracion &&
      zbt::ui::message(QStringLiteral("Este Formulario << ") + Formulario + QStringLiteral(" >> Se esta abriendo en Modo Depuracion.") +
                           QStringLiteral("\r\n¿Desea Continuar en << Modo Depuracion >>?"),
                       zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question, QStringLiteral("Modo Depuracion")) == zbt::ui::Answer::No)
    zbt::ui::toggleDebugMode();
  if (ValorWhere == QLatin1String("CC")) {
    cmdVerCC->show();
    cmdCompletarGC->show();
  }
  ElegirComprobante();
  EntregarABotones();
  Botones->AbrirRS(SQLform.toLower());
  RsPrimary = Botones->ConjuntoDatos();
  if (Botones->ErrorRS || Botones->CerrandoFormulario()) {
    if (contexto_.aplicacion) contexto_.aplicacion->setFormLoad(nullptr);
    hide();
    return false;
  }
  RsSecondary = Botones->cr2();
  setWindowTitle(TituloFrm);
  return true;
}

// The voucher type of the records: the window's filter when it filters by
// type, else the default of its "TipoComprobante" field.
void frmMaestroDetalles::ElegirComprobante() {
  tdForm_.clear();
  ManejaFuente = false;
  FUENTE.reset();
  bool crear = false;
  zbt::app::cCampoPtr cmp;
  if (CampoWhere.toUpper() == QLatin1String("TIPOCOMPROBANTE")) {
    tdForm_ = ValorWhere;
    crear = true;
  } else if (FrmCfg->SeccionM().Campos().ExisteCmp(QStringLiteral("TipoComprobante"), cmp) && cmp) {
      tdForm_ = cmp->ValorPred;
    crear = !tdForm_.isEmpty();
  }
  if (!crear) return;
  FUENTE = std::make_unique<zbt::ado::ZbtFuente>();
  FUENTE->setED(ed_.get());
  FUENTE->setID(tdForm_);
  ManejaFuente = true;
}

void frmMaestroDetalles::EntregarABotones() {
  const Sesion& s = *contexto_.sesion;
  Botones->RecibirContexto(contexto_);
  Botones->setEntornoDatos(ed_.get());
  Botones->FrmCfg = FrmCfg;
  Botones->Ganchos = GanchosBarraDe(*FrmCfg);
  Botones->WhereForm = FiltroWhere;
  Botones->CampoWhere = CampoWhere;
  Botones->ValorWhere = ValorWhere;
  Botones->IdItemMenu = IdItem;
  Botones->SePuedeInsertar = PermitirADD;
  Botones->SePuedeActualizar = PermitirEDIT;
  Botones->SePuedeEliminar = PermitirDELETE;
  Botones->TD = tdForm_;
  Botones->Formulario = Formulario;
  Botones->setMarcoPrim(Caja1);
  Botones->setCampoPrin(campos_.get());
  Botones->setCampoSubT(txtST_.get());
  Botones->setRejillaEspecial01(&RejillaEsp1);
  Botones->setRejillaEspecial02(RejillaEsp2);
  Botones->TipSQL = TipoSQL;
  Botones->MES = s.MesActivo;
  Botones->Pto = s.PuestoActivo;
  Botones->FecPrg = s.FechaPrograma;
  Botones->setCONNECT(ed_.get());
  QWidget* principal = contexto_.anfitrion ? contexto_.anfitrion->VentanaPrincipal() : nullptr;
  Botones->AnchoSeccionM = float(Tw(principal ? principal->width() : width()) - 120);
}

// The opening mode the opener asked for, once, at the first showing.
void frmMaestroDetalles::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!FirstActivate || Cancelado) return;
  FirstActivate = false;
  EjecutarModoApertura();
}

void frmMaestroDetalles::EjecutarModoApertura() {
  switch (ModoApertura) {
    case 1:
      Botones->cmdBD_Click(ComandoBarra::Nuevo);
      break;
    case 2: {
      const auto rs = Botones->ConjuntoDatos();
      if (!rs || rs->fieldCount() == 0) break;
      const int tipo = rs->fields().at(0).type;
      const bool texto = tipo >= 200 && tipo <= 210;
      // The value as a literal of the first column's kind, so a key holding a
      // quote finds its record.
      const QString valor = VrInicial.toString();
      const QString literal = texto ? QLatin1Char('\'') + zbt::ado::DoblarComillas(valor) + QLatin1Char('\'') : valor;
      Botones->BuscarPASU(rs->fields().at(0).name + QStringLiteral(" = ") + literal, 0);
      Botones->cmdBD_Click(ComandoBarra::Editar);
      break;
    }
    case 3:
      Botones->cmdBD_Click(ComandoBarra::Primero);
      break;
    case 4:
      Botones->cmdBD_Click(ComandoBarra::Ultimo);
      break;
    default:
      break;
  }
}

void frmMaestroDetalles::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Disponer();
}

// The layout on every size: the field frame and the detail grid take what
// the bottom band leaves; the band's right part takes the rest of its width.
void frmMaestroDetalles::Disponer() {
  const int W = Tw(width()), H = Tw(height());
  const int altoBanda = Tw(Picture1->height());
  Caja1->resize(twipsToPixels(W), twipsToPixels(std::max(0, H - altoBanda - 550)));
  RejillaEsp2->resize(twipsToPixels(std::max(0, W - 200)),
                      twipsToPixels(std::max(0, H - altoBanda - Tw(RejillaEsp2->y()) - 700)));
  Picture3->resize(twipsToPixels(W), twipsToPixels(std::max(0, H - altoBanda)));
  Picture1->setGeometry(0, twipsToPixels(std::max(0, H - altoBanda - 500)), twipsToPixels(W), Picture1->height());
  fraInfDere->resize(twipsToPixels(std::max(0, W - Tw(fraInfDere->x()) - 200)), fraInfDere->height());
  fraST->move(fraInfDere->width() - fraST->width() - twipsToPixels(50), fraST->y());
  DisponerCajasSubTotal(TxtST(), 60);
  shaInfDer->resize(fraInfDere->width(), shaInfDer->height());
  for (QGroupBox* o : Opciones.Hechos()) o->resize(AnchoPanel(), o->height());
}

// A record being entered or edited keeps the window open: the user is told
// and the window comes to the front.
void frmMaestroDetalles::closeEvent(QCloseEvent* e) {
  if (!Cancelado && !CierreSinPendientes(*this, *Botones)) {
    e->ignore();
    return;
  }
  Botones->CerrarCRs();
  QWidget::closeEvent(e);
}
