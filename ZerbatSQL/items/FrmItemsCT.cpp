// The counter-sales item dialog: its skeleton in twips, its load and its
// closing. Commands: ComandosItemsCT.cpp; lookup and search: BusquedaItemsCT.cpp.
#include "ZerbatSQL/items/FrmItemsCT.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QDebug>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/LectorCodigos.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/items/AreaCampos.h"
#include "ZerbatSQL/items/ConsultaProducto.h"
#include "ZerbatSQL/items/MarcoItems.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::ui::twipsRect;

namespace {

// Lays out the dialog's widgets while it is constructed, when no document is known yet, and fills
// them in Cargar, once the opener has handed over context, definitions and key. Cargar runs
// LeerDocumento and then CargarPasos, which restores the check boxes, binds the section's
// definitions to the controls, reads the discount rules, takes the opener's item rows and goes to
// the starting line. A derived dialog changes this path through DisenoCampos, Variante and the
// virtual steps. Afterwards eventFilter and keyPressEvent route keys, focus changes and double
// clicks to their handlers.
const QString kApp = QStringLiteral("ZerbatSQL");

// One row; there is no button 10, and 8 (exit) sits in the search frame.
const std::vector<BotonItems> kBotones{
    {ComandoItems::Primero, "Primer registro", "|<", 120, 240},
    {ComandoItems::Anterior, "Registro anterior", "<", 840, 240},
    {ComandoItems::Siguiente, "Registro Siguiente", ">", 1560, 240},
    {ComandoItems::Ultimo, "Ultimo registro", ">|", 2280, 240},
    {ComandoItems::Nuevo, "Nuevo registro", "Nuevo", 3000, 240},
    {ComandoItems::Editar, "Editar registro", "Editar", 3720, 240},
    {ComandoItems::Cancelar, "Cancelar", "Cancelar", 4440, 240},
    {ComandoItems::Guardar, "Guardar", "Guardar", 5160, 240},
    {ComandoItems::Eliminar, "Eliminar", "Eliminar", 5880, 240},
    {ComandoItems::Buscar, "Busqueda", "?", 6600, 240},
};

}  // namespace

// The field controls are Campo; below the frame's caption, which Qt draws
// inside the frame.
FrmItemsCT::FrmItemsCT(QWidget* parent)
    : FrmItemsCT(parent, DisenoCampos{[](QWidget* p) -> Campo* { return new Campo(p); }, {{240, 840}, {240, 1320}, {240, 360}}},
                 Variante{}) {
  setObjectName(QStringLiteral("FrmItemsCT"));
}

// Shared by this dialog and its twin, which passes its own control factory, positions and
// switches. Neither context nor definitions exist at this point, so whatever reads the session or
// FrmCfg belongs in Cargar.
FrmItemsCT::FrmItemsCT(QWidget* parent, const DisenoCampos& diseno, const Variante& variante)
    : DialogoItemsComun(ReglasItems{}, parent), variante_(variante), diseno_(diseno) {
  setWindowTitle(QStringLiteral("Insertar Items de Salidas"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Construir();
  ConectarPuerto();
}

FrmItemsCT::~FrmItemsCT() {
  // The item rows are the opener's: released here, re-bound by the opener.
  RsPrimary.reset();
  rsExis.reset();
}

// Reaches the field controls that exist at the time of the call; those CargarCampos adds later are
// given contexto_ there.
void FrmItemsCT::RecibirContexto(const ContextoVentana& contexto) {
  DialogoItemsComun::RecibirContexto(contexto);
  for (Campo* c : Campos) c->setContexto(contexto);
}

void FrmItemsCT::Construir() {
  // A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel and this size is 515 by 537 pixels.
  setFixedSize(zbt::ui::twipsSize(7725, 8055));
  auto* buscar = MarcoItems(this, QStringLiteral("Buscar articulos: "), 120, 60, 7455, 1995);
  auto* etiqueta = new QLabel(QStringLiteral("Codigo:"), buscar);
  etiqueta->setGeometry(twipsRect(120, 300, 900, 300));
  txtCodigo = new QLineEdit(buscar);
  txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
  txtCodigo->setGeometry(twipsRect(1080, 240, 3600, 600));
  txtCodigo->setFont(QFont(QStringLiteral("Times New Roman"), 24));
  txtCodigo->setAlignment(Qt::AlignCenter);
  txtCodigo->installEventFilter(this);
  // textEdited comes from the user's typing and not from setText, so a code the program writes
  // into the box does not count as changed.
  connect(txtCodigo, &QLineEdit::textEdited, this, [this] {
    if (auto* g = cmdBD[ComandoItems::Guardar]) g->setDefault(false);
    PresionoF1 = false;
    CodigoCambiado = true;
  });
  lblProducto = new QLabel(buscar);
  lblProducto->setGeometry(twipsRect(120, 960, 7200, 900));
  lblProducto->setFont(QFont(QStringLiteral("Liberation Sans"), 14, QFont::Bold, true));
  lblProducto->setWordWrap(true);
  ChkOcultarAgotados = new QCheckBox(QStringLiteral("OcultarAgotados"), buscar);
  ChkOcultarAgotados->setGeometry(twipsRect(4800, 240, 1800, 300));
  ChkOcultarAgotados->setChecked(true);
  ChkOcultarAgotados->setToolTip(QStringLiteral("Marque esta casilla para ocultar productos sin existencia global"));
  ChkDestacados = new QCheckBox(QStringLiteral("Solo destacados"), buscar);
  ChkDestacados->setGeometry(twipsRect(4800, 560, 1800, 300));
  ChkDestacados->setToolTip(QStringLiteral("Marque esta casilla para mostrar solo productos destacados"));
  // The boxes are the user's choice for this definition, kept as they are clicked.
  const std::pair<QCheckBox*, const char*> casillas[] = {{ChkDestacados, "SoloDetacados"}, {ChkOcultarAgotados, "OcultarAgotados"}};
  // clicked is not emitted by setChecked, so restoring the boxes in CargarPasos does not write the
  // settings back. The key "SoloDetacados" is spelled the same way there; changing one spelling
  // alone would lose the stored choice.
  for (const auto& [caja, clave] : casillas)
    connect(caja, &QCheckBox::clicked, this, [this, caja = caja, clave = clave](bool marcada) {
      // FrmCfg is still null while the dialog is being built and its ID is part of the setting's
      // path, hence the test at click time.
      if (FrmCfg) zbt::settings::SaveSetting(kApp, FrmCfg->ID, QString::fromLatin1(clave), marcada ? 1 : 0);
    });

  auto* existencias = MarcoItems(this, QStringLiteral("Existencias: "), 120, 2820, 3435, 3135);
  DGprod = new QTableView(existencias);
  DGprod->setObjectName(QStringLiteral("DGprod"));
  DGprod->setGeometry(twipsRect(60, 240, 3315, 2835));
  DGprod->verticalHeader()->hide();
  DGprod->setEditTriggers(QAbstractItemView::NoEditTriggers);
  modeloExis_ = new QStandardItemModel(0, 2, this);
  modeloExis_->setHorizontalHeaderLabels({QStringLiteral("Puesto"), QStringLiteral("Existencia")});
  DGprod->setModel(modeloExis_);
  DGprod->setColumnWidth(0, zbt::ui::twipsToPixels(1400));
  DGprod->setColumnWidth(1, zbt::ui::twipsToPixels(1300));

  auto* digitar = MarcoItems(this, QStringLiteral("Digitar items:"), 3660, 2820, 4035, 3135);
  digitar->setObjectName(QStringLiteral("fraDigitar"));
  // Controls 0 and 1 carry the section's first two definitions and stay hidden; control 2 is the
  // first the user sees and the one that later controls are stacked under.
  for (int i = 0; i < 3; ++i) {
    Campo* c = diseno_.crear(digitar);
    c->setObjectName(QStringLiteral("Campos%1").arg(i));
    c->setGeometry(twipsRect(diseno_.lugares[i][0], diseno_.lugares[i][1], 3735, 420));
    c->setVisible(i == 2);
    Campos.push_back(c);
  }

  auto* total = MarcoItems(this, QStringLiteral("Total: "), 120, 2100, 2400, 660);
  txtST0 = new QLabel(QStringLiteral("$ 0"), total);
  txtST0->setGeometry(twipsRect(60, 200, 2280, 420));
  txtST0->setFont(QFont(QStringLiteral("Times New Roman"), 18));
  txtST0->setAlignment(Qt::AlignCenter);
  auto* plan = MarcoItems(this, QStringLiteral("Plan: "), 2640, 2100, 2000, 660);
  lblPlan = new QLabel(QStringLiteral("P01"), plan);
  lblPlan->setGeometry(twipsRect(60, 200, 1880, 420));
  auto* disp = MarcoItems(this, QStringLiteral("Disp: "), 4760, 2100, 2815, 660);
  lblDisp = new QLabel(QStringLiteral("P01"), disp);
  lblDisp->setGeometry(twipsRect(60, 200, 2695, 420));

  auto* botones = MarcoItems(this, QString(), 120, 6060, 7455, 1260);
  cmdBD.merge(CrearBotonesItems(botones, kBotones, 700, 700, [this](int i) { cmdBD_Click(i); }));
  auto* salir = new QPushButton(QStringLiteral("Salir"), buscar);
  salir->setObjectName(QStringLiteral("cmdBD8"));
  salir->setGeometry(twipsRect(6600, 240, 735, 600));
  // Push buttons in a QDialog are auto-default; without this, Enter could press Salir and leave
  // the dialog.
  salir->setAutoDefault(false);
  connect(salir, &QPushButton::clicked, this, [this] { cmdBD_Click(ComandoItems::Salir); });
  cmdBD[ComandoItems::Salir] = salir;
  // Cancel and Save start disabled because no line is in edition yet.
  cmdBD[ComandoItems::Cancelar]->setEnabled(false);
  cmdBD[ComandoItems::Guardar]->setEnabled(false);
  // Cancelling never looks up the code left in the box.
  cmdBD[ComandoItems::Cancelar]->setFocusPolicy(Qt::NoFocus);

  BarraEstado = new QStatusBar(this);
  BarraEstado->setGeometry(twipsRect(0, 7400, 7725, 400));
  BarraEstado->setSizeGripEnabled(false);
  CrearPaneles(BarraEstado, {1200, 1900, 2100, 2100});
  // The discount limits open from the status bar.
  BarraEstado->installEventFilter(this);
  // The panels are widgets of their own and receive the double click before the bar does, so they
  // are watched too.
  for (QLabel* l : paneles_) l->installEventFilter(this);
}

// Turns a session parameter into an exact Decimal, so discount limits are compared without binary
// rounding. The cast lets Item be called on a session held as const. contexto_.sesion must be set,
// which Cargar checks before the load steps.
zbt::vb::Decimal FrmItemsCT::ParametroApp(const QString& nombre) const {
  return FraccionExacta(const_cast<Sesion&>(*contexto_.sesion).ParametrosApp.Item(nombre).Valor());
}

// Ends in one of three states: loaded, stopped on purpose (cargaDetenida_, when LeerDocumento
// returns false) or failed (ErrorCarga). A stop is not an error and leaves ErrorCarga false; the
// twin uses it when the user declines an exchange rate of 1.
void FrmItemsCT::Cargar() {
  ErrorCarga = false;
  try {
    // The later steps dereference these four pointers without testing them again. The throw lands
    // in the catch below, so a missing one is handled like a failed load.
    if (!contexto_.sesion || !FrmPadre || !FrmCfg || !SecCfg) throw zbt::vb::VbError(91, QStringLiteral("Falta el documento"));
    cargaDetenida_ = !LeerDocumento();
    if (!cargaDetenida_) CargarPasos();
  } catch (const std::exception& e) {
    // The load stops where it failed; the activation tells it and closes.
    ErrorCarga = true;
    qWarning().noquote() << "FrmItemsCT:" << e.what();
  }
}

// Takes the exchange rate for "IMP" documents alone; for others TasaCambio keeps the value it had,
// 1.0 in a new dialog. This version does not stop the load, but an override may.
bool FrmItemsCT::LeerDocumento() {
  BotonesStandard& b = FrmPadre->Botones();
  OrigenCompra = b.Field(QStringLiteral("OrigenCompra"), QStringLiteral("NAL")).toString();
  if (OrigenCompra == QLatin1String("IMP")) TasaCambio = zbt::vb::CDbl(b.Field(QStringLiteral("TasaCambio"), 1));
  return true;
}

// The order matters: the fields are bound before Mostrar and PosRS run, and the rows are taken
// before IrAFilaInicial searches them. An exception in any step leaves the remaining ones undone
// and is caught in Cargar.
void FrmItemsCT::CargarPasos() {
  ChkDestacados->setChecked(zbt::vb::CInt(zbt::settings::GetSetting(kApp, FrmCfg->ID, QStringLiteral("SoloDetacados"), QStringLiteral("0"))) != 0);
  ChkOcultarAgotados->setChecked(
      zbt::vb::CInt(zbt::settings::GetSetting(kApp, FrmCfg->ID, QStringLiteral("OcultarAgotados"), QStringLiteral("1"))) != 0);
  ListaPredeterminada = zbt::vb::CInt(ED().ObtenerDato(QStringLiteral("parametros"), QStringLiteral("variable"), QStringLiteral("ListaPred"),
                                                       QStringLiteral("Valor"), QStringLiteral("'"), QStringLiteral("1")));
  // The leading :: picks the free function; inside the class the plain name is the member being
  // assigned.
  UsarLector = static_cast<std::uint8_t>(::UsarLector(FrmCfg->CodForm));
  CargarCampos();
  const Sesion& s = *contexto_.sesion;
  LanzarPrecioMinimo = zbt::vb::CBool(const_cast<Sesion&>(s).ParametrosApp.Item(QStringLiteral("LANZARPRECIOMINIMO")).Valor());
  DISTINGUIR_NAL_IMP = zbt::vb::CBool(const_cast<Sesion&>(s).ParametrosApp.Item(QStringLiteral("DISTINGUIR_NAL_IMP")).Valor());
  // Both limits start from MaxDesNal, and MaxDesImp replaces the second one when the company tells
  // the two origins apart. With the switch off, MaxDI equals MaxDN.
  MaxDN = MaxDI = ParametroApp(QStringLiteral("MaxDesNal"));
  if (DISTINGUIR_NAL_IMP) MaxDI = ParametroApp(QStringLiteral("MaxDesImp"));
  // A customer type the company does not have is the first list, without discount.
  const auto tipos = ED().OpenRS(QStringLiteral("SELECT * FROM tiposcliente WHERE IdTipoCliente = ") + QString::number(TC));
  if (!tipos || tipos->recordCount() == 0) {
    TC = 1;
    AplicaDtoTipoCliente = false;
    DtoTipoCliente = {};
  } else {
    tipos->moveFirst();
    const QVariant dto = tipos->value(u"Descuento");
    // A null discount leaves DtoTipoCliente and its flag as they were. A discount of 0 is stored
    // but keeps the flag false; 5 turns it on.
    if (!dto.isNull()) {
      DtoTipoCliente = zbt::vb::Decimal::fromCurrency(ConvertirAMoneda(dto.toString()));
      AplicaDtoTipoCliente = DtoTipoCliente > zbt::vb::Decimal();
    }
  }
  PresionoF1 = false;
  EstadoBotones(QStringLiteral("Navegacion"));
  ItemNuevo = ItemEditado = false;
  // These are the opener's own rows and not a private copy, so moving the cursor here moves it in
  // the rows the documents window holds.
  RsPrimary = FrmPadre->RsSecondary();
  Mostrar(false);
  // TS and TE fix the answer at false and CT at true, so the point's PerExNe is queried for the
  // remaining document types alone, with 0, meaning no, as the default.
  if (TipDoc == QLatin1String("TS") || TipDoc == QLatin1String("TE"))
    PermitirExisNeg = false;
  else if (TipDoc == QLatin1String("CT"))
    PermitirExisNeg = true;
  else
    PermitirExisNeg = zbt::vb::CBool(ED().ObtenerDato(QStringLiteral("Puestos"), QStringLiteral("IdPuesto"), QString::number(s.PuestoActivo),
                                                      QStringLiteral("PerExNe"), QStringLiteral("'"), 0));
  // Kept as text here, not run. Llave goes in without quotes, so the document key has to be
  // numeric.
  UltimoSQL = QStringLiteral("select codproducto, cant, valorunit, cant * valorunit as vrtotal, idsalida, docrelacionado, "
                             "dessinexis from itemssalidas where docrelacionado = ") +
              Llave.toString();
  PosRS();
  IrAFilaInicial();
  // Cleared after the starting line has been shown and looked up, so the code brought by the load
  // is not taken for one the user typed.
  CodigoCambiado = false;
  // The twin switches this off: its load ends here and asks for no credit.
  if (!variante_.creditoAlCargar) return;
  // Fills CodPlan and CupoDisp, which the next lines use. With a credit of 500 and a document
  // total of 120, 380 is left; a credit of 0 or -50 becomes 0 and the total is not subtracted.
  FrmPadre->ActualizarPlan(CodPlan, CupoDisp);
  // As the stock refresh does: no credit is no credit left, never a debt.
  CupoDisp = CupoDisp <= zbt::vb::Currency() ? zbt::vb::Currency()
                                             : CupoDisp - ConvertirAMoneda(FrmPadre->txtST()(SecCfg->IndexST).Texto().toString());
  lblPlan->setText(CodPlan.toUpper());
  lblDisp->setText(zbt::vb::Format(CupoDisp.toDouble(), QStringLiteral("Currency")));
}

// Field definition i is bound to control i-1; the first two stay hidden and
// the visible ones stack under Campos(2), down to the first without width.
void FrmItemsCT::CargarCampos() {
  // Definitions count from 1 and controls from 0.
  const auto& defs = SecCfg->Campos();
  for (int i = 1; i <= defs.Count(); ++i) {
    const auto cmp = defs.Item(i);
    if (!cmp) continue;
    // The first two are bound whatever their width, since they are hidden anyway. With widths 0,
    // 0, 900, 700, 0, 500, definitions 1 to 4 go to Campos(0) to Campos(3), the fifth ends the
    // loop and the sixth is not bound despite its width.
    if (i > 2 && cmp->AnchoCampo == 0) break;
    // Three controls exist from the start, so definition 4 is the first to need a new one:
    // Campos(3), placed directly below Campos(2) with the same left edge and size.
    if (i - 1 >= int(Campos.size())) {
      Campo* previo = Campos[i - 2];
      Campo* c = diseno_.crear(previo->parentWidget());
      c->setObjectName(QStringLiteral("Campos%1").arg(i - 1));
      c->setContexto(contexto_);
      c->setGeometry(previo->x(), previo->y() + previo->height(), previo->width(), previo->height());
      // Qt keeps a child hidden when it is created after its parent was shown, so it has to be
      // shown explicitly.
      c->setVisible(true);
      Campos.push_back(c);
    }
    VincularCampo(Campos[i - 1], cmp, i);
  }
  EncadenarCampos(Campos);
}

void FrmItemsCT::VincularCampo(Campo* c, const zbt::app::cCampoPtr& cmp, int i) {
  // The control borrows a raw pointer and does not keep the definition alive; the section must
  // outlive its use. The two hidden controls get nothing more than this.
  c->Cmp = cmp.get();
  if (i <= 2) return;
  ConectarCampo(c, i - 1);
  c->NombreCampo = cmp->Nombre;
  c->setTitulo(cmp->Titulo);
  c->setAnchoTit(cmp->AnchoTitulo);
  // Title and text box share 3500 twips: a title of 1200 leaves 2300 for the text.
  c->setAnchoTxt(3500 - cmp->AnchoTitulo);
  c->setAnchoDes(cmp->AnchoDesc);
  c->setTipoDatos(cmp->Tipo());
  c->setAlineacion(cmp->Alineacion);
  c->Formato = cmp->Formato;
  c->AccionENTER = cmp->AccionENTER;
  c->FormaGenerar = cmp->FormaGenerar;
}

// The dialog starts on the opener's current item. An item whose product no
// row holds (a line without product) starts on the first row instead of
// failing the load, so that document's items can still be opened.
void FrmItemsCT::IrAFilaInicial() {
  // Without rows the blank state set by CargarPasos stays, and there is nothing to look up.
  if (!RsPrimary || RsPrimary->recordCount() == 0) return;
  if (RsPrimary->bof() || RsPrimary->eof()) RsPrimary->moveFirst();
  // Quotes inside the code are doubled so they do not end the literal: A'1 is searched as 'A''1'.
  const QString criterio = QStringLiteral("CodProducto = '") + QString(CodInicial).replace(u'\'', QStringLiteral("''")) + u'\'';
  if (!RsPrimary->find(criterio) || RsPrimary->eof()) RsPrimary->moveFirst();
  // Read from the row and not from CodInicial, because the search may have fallen back to the
  // first row.
  const QString codigo = CodigoFila().toString();
  Mostrar(false);
  PosRS();
  if (codigo.isEmpty()) return;
  // The result is not used: the stock is asked for even when the lookup does not find the product.
  EstaEnLista(codigo, QString());
  MostrarExistencias(codigo);
}

void FrmItemsCT::keyPressEvent(QKeyEvent* e) {
  // The modifiers must be exactly Ctrl; Ctrl+Shift+P goes on to the base class.
  if (e->key() == Qt::Key_P && e->modifiers() == Qt::ControlModifier) {
    ImprimirDocumento();
    return;
  }
  DialogoItems::keyPressEvent(e);
}

// Returning true swallows the event. Focus events are observed and then passed on to the base, so
// the code box still does its own focus handling.
bool FrmItemsCT::eventFilter(QObject* o, QEvent* e) {
  if (o == txtCodigo) {
    // Codes are typed in capitals; accented letters and "ñ" stay as typed.
    if (e->type() == QEvent::KeyPress) {
      // A key that TeclaCodigo has dealt with must not reach the line edit as well, or it would
      // act twice.
      if (TeclaCodigo(static_cast<QKeyEvent*>(e))) return true;
    } else if (e->type() == QEvent::FocusIn) {
      if (auto* g = cmdBD[ComandoItems::Guardar]) g->setDefault(false);
      // Delayed until the current event is done: when focus comes from a mouse click, the press
      // that follows would clear a selection made right now.
      QTimer::singleShot(0, txtCodigo, &QLineEdit::selectAll);
      txtCodigo_GotFocus();
    } else if (e->type() == QEvent::FocusOut) {
      txtCodigo_LostFocus();
      // Leaving a line's code box with no product found keeps the cursor there.
      CodigoSinFoco(e);
    }
  } else if (e->type() == QEvent::MouseButtonDblClick) {
    // The code box's events were taken by the first branch, so a double click there does not open
    // the limits and still selects text as usual.
    LimitesDescuento();
    return true;
  } else if (e->type() == QEvent::KeyPress && TeclaCampoBloqueado(o, static_cast<QKeyEvent*>(e))) {
    return true;
  }
  return DialogoItems::eventFilter(o, e);
}
