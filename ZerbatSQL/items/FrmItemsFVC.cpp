// The container-goods sale item dialog: its window in twips, its load, the
// display of a line and its closing.
#include "ZerbatSQL/items/FrmItemsFVC.h"
#include "ZerbatSQL/items/MarcoItems.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/AreaCampos.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::ui::twipsRect;

namespace {

// Settings are filed under this name, then the definition's ID, then the check box's key. The
// click handler in ConstruirBusqueda writes with the same three parts that Cargar reads with, so a
// change to one side alone would lose the user's choice.
const QString kApp = QStringLiteral("ZerbatSQL");

}  // namespace

namespace {

// The base class takes its rules in its constructor, before any member of this class exists, so
// they are put together in a free function.
ReglasItems ReglasFVC() {
  ReglasItems r;
  r.salirPregunta = false;
  r.posicion = ReglasItems::Posicion::SoloSiSigue;
  r.ventanaProducto = QStringLiteral("C0105");
  return r;
}

}  // namespace

// Only widgets are made here. The session, the parent window and the section arrive later, so
// whatever depends on them waits for Cargar.
FrmItemsFVC::FrmItemsFVC(QWidget* parent) : DialogoItemsComun(ReglasFVC(), parent) {
  setObjectName(QStringLiteral("FrmItemsFVC"));
  setWindowTitle(QStringLiteral("Insertar Items de Entradas"));
  // CustomizeWindowHint drops the default title bar buttons and only the title is asked for again,
  // so the window has no close button of its own; the X button of the search frame runs the Salir
  // command instead.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Imprimir = false;
  Construir();
}

FrmItemsFVC::~FrmItemsFVC() {
  // The item rows are the opener's: let go here, bound again by the opener.
  RsPrimary.reset();
}

// The base keeps the context first, then the field area gets the same one. Area is already there
// because the constructor built it.
void FrmItemsFVC::RecibirContexto(const ContextoVentana& contexto) {
  DialogoItemsComun::RecibirContexto(contexto);
  Area->setContexto(contexto);
}

const std::vector<Campo*>& FrmItemsFVC::Campos() const { return Area->Campos; }
// True only on a real row. The order of the tests matters: a null or closed recordset must be
// ruled out before bof and eof are asked.
bool FrmItemsFVC::EnFila() const { return RsPrimary && RsPrimary->isOpen() && !RsPrimary->bof() && !RsPrimary->eof(); }

void FrmItemsFVC::Construir() {
  setFixedSize(zbt::ui::twipsSize(8745, 8025));
  ConstruirBusqueda();
  auto* digitar = MarcoItems(this, QStringLiteral("Digitar items:"), 4320, 2820, 4275, 3135);
  digitar->setObjectName(QStringLiteral("Frame4"));
  Area = new AreaCampos(digitar, 360, 360, this);
  connect(Area, &AreaCampos::ConFoco, this, [this](int k) { CampoConFoco(k); });
  // ArgsTecla and ArgsCaracter travel by reference, so these two connections must be direct: the
  // handler has to finish before the signal returns for the sender to see what it changed in them.
  connect(Area, &AreaCampos::Tecla, this, [this](int k, ArgsTecla& a) { TeclaCampo(k, a); }, Qt::DirectConnection);
  connect(Area, &AreaCampos::Caracter, this, [this](int k, ArgsCaracter& a) { CaracterCampo(k, a); }, Qt::DirectConnection);
  ConstruirBotones();

  auto* total = MarcoItems(this, QStringLiteral("Total documento: "), 3600, 5940, 4995, 1540);
  QFont letra = total->font();
  letra.setPointSize(12);
  total->setFont(letra);
  txtST0 = new QLabel(QStringLiteral("$ 0"), total);
  txtST0->setObjectName(QStringLiteral("txtST0"));
  txtST0->setGeometry(twipsRect(120, 480, 4755, 720));
  txtST0->setFont(QFont(QStringLiteral("Times New Roman"), 18));
  txtST0->setAlignment(Qt::AlignCenter);

  auto* barra = new QStatusBar(this);
  // The bar takes the last 540 twips of the 8025 high window, so it starts at 7485, just under the
  // total frame, which ends at 5940 + 1540 = 7480. A taller frame or a new window height has to
  // keep that order.
  barra->setGeometry(twipsRect(0, 8025 - 540, 8745, 540));
  barra->setSizeGripEnabled(false);
  CrearPaneles(barra, {1800, 3000, 3000});
}

void FrmItemsFVC::ConstruirBusqueda() {
  auto* buscar = MarcoItems(this, QStringLiteral("Buscar articulos: "), 60, 60, 8535, 2655);
  auto* etiqueta = new QLabel(QStringLiteral("ID:"), buscar);
  etiqueta->setObjectName(QStringLiteral("lblCodigo"));
  etiqueta->setGeometry(twipsRect(2400, 330, 900, 480));
  etiqueta->setFont(QFont(QStringLiteral("Liberation Sans"), 18, QFont::Bold, true));
  CrearCajaCodigo(buscar, 3360, 300, 4335, 540);
  lblProducto = new QLabel(buscar);
  lblProducto->setObjectName(QStringLiteral("lblProducto"));
  lblProducto->setGeometry(twipsRect(120, 960, 8295, 1355));
  lblProducto->setFont(QFont(QStringLiteral("Liberation Sans"), 20, QFont::Bold, true));
  lblProducto->setWordWrap(true);
  ChkSoloConteACT = new QCheckBox(QStringLiteral("Solo Contenedor Activo"), buscar);
  ChkSoloConteACT->setGeometry(twipsRect(4080, 2340, 2300, 260));
  ChkSoloCltACT = new QCheckBox(QStringLiteral("Solo Cliente Activo"), buscar);
  ChkSoloCltACT->setGeometry(twipsRect(6480, 2340, 2000, 260));
  for (QCheckBox* caja : {ChkSoloConteACT, ChkSoloCltACT}) {
    QFont letra = caja->font();
    letra.setPointSizeF(7.5);
    caja->setFont(letra);
  }
  // Each box is the user's choice for this definition, kept as it is clicked.
  const std::pair<QCheckBox*, const char*> casillas[] = {{ChkSoloCltACT, "SoloClienteActivo"}, {ChkSoloConteACT, "SoloContenedorActivo"}};
  // The clicked signal comes from the user and not from setChecked, so restoring the boxes in
  // Cargar does not write the settings back. The key is captured by its own initializer; it points
  // at a string literal, so it outlives this array.
  for (const auto& [caja, clave] : casillas)
    connect(caja, &QCheckBox::clicked, this, [this, clave = clave](bool marcada) {
      // A click before the definition is known changes the box but is not kept, as there is no ID
      // to file it under.
      if (FrmCfg) zbt::settings::SaveSetting(kApp, FrmCfg->ID, QString::fromLatin1(clave), marcada ? QStringLiteral("1") : QStringLiteral("0"));
    });
  auto* salir = new QPushButton(QStringLiteral("X"), buscar);
  salir->setObjectName(QStringLiteral("cmdBD8"));
  salir->setToolTip(QStringLiteral("Salir"));
  salir->setGeometry(twipsRect(7960, 300, 375, 500));
  salir->setAutoDefault(false);
  connect(salir, &QPushButton::clicked, this, [this] { cmdBD_Click(ComandoItems::Salir); });
  // Registered under its command number like the other buttons. This runs before ConstruirBotones,
  // so cmdBD already holds the X when the rest are merged in.
  cmdBD[ComandoItems::Salir] = salir;
}

void FrmItemsFVC::ConstruirBotones() {
  auto* botones = MarcoItems(this, QString(), 60, 6015, 3495, 1455);
  // The merge must come before the lines below, which reach Cancelar and Guardar through cmdBD and
  // would otherwise dereference a null entry.
  cmdBD.merge(CrearBotonesItems(botones, BotonesDosFilas(60, 180, 660, 600), 640, 540, [this](int i) { cmdBD_Click(i); }));
  cmdBD[ComandoItems::Cancelar]->setEnabled(false);
  cmdBD[ComandoItems::Guardar]->setEnabled(false);
  // Cancelling never looks up the line ID left in the code box.
  cmdBD[ComandoItems::Cancelar]->setFocusPolicy(Qt::NoFocus);
}

// The steps depend on each other: the fields are bound before Mostrar fills them, and the edit
// flags are cleared before a line is shown. An exception in any step ends the load with ErrorCarga
// set instead of leaving this method.
void FrmItemsFVC::Cargar() {
  ErrorCarga = false;
  try {
    // FrmCfg and SecCfg are dereferenced without further tests below, so a missing one stops the
    // load here, as error 91, the VB number for an object that is not set.
    if (!contexto_.sesion || !FrmPadre || !FrmCfg || !SecCfg) throw zbt::vb::VbError(91, QStringLiteral("Falta el documento"));
    const auto marca = [&](const char* clave, const char* defecto) {
      return zbt::vb::CInt(zbt::settings::GetSetting(kApp, FrmCfg->ID, QString::fromLatin1(clave), QString::fromLatin1(defecto))) != 0;
    };
    // With nothing saved yet, the dialog starts with the container filter off and the customer
    // filter on.
    ChkSoloConteACT->setChecked(marca("SoloContenedorActivo", "0"));
    ChkSoloCltACT->setChecked(marca("SoloClienteActivo", "1"));
    Area->Vincular(*SecCfg);
    PresionoF1 = false;
    EstadoBotones(QStringLiteral("Navegacion"));
    EnNuevo = EnEdicion = false;
    ChkSoloConteACT->setVisible(!variante_.entrada);
    ChkSoloCltACT->setVisible(!variante_.entrada);
    // Entry dialogs and documents of type CT allow negatives outright and skip the query; for the
    // others the active point's PerExNe decides.
    PermiteNegativos = variante_.entrada || TipDoc.toUpper() == QLatin1String("CT") ||
                       zbt::vb::CBool(ED().ObtenerDato(QStringLiteral("Puestos"), QStringLiteral("IdPuesto"),
                                                       QString::number(contexto_.sesion->PuestoActivo), QStringLiteral("PerExNe"),
                                                       QStringLiteral("'"), 0));
    // This is the documents window's own recordset, not a copy, so moving through it here moves
    // that window's current row too.
    RsPrimary = FrmPadre->RsSecondary();
    Mostrar(false);
    PosRS();
    // With no current row neither the lookup nor the total runs, and the total label keeps the "$
    // 0" it was built with.
    if (RsPrimary && RsPrimary->absolutePosition() > 0) {
      EstaEnLista(CodigoFila(RsPrimary), QString());
      MostrarTotalDocumento();
    }
  } catch (const std::exception& e) {
    // The load stops where it failed; the activation tells it and closes.
    ErrorCarga = true;
    qWarning().noquote() << "FrmItemsFVC:" << e.what();
  }
}

// The code box keeps its text when there is no row to show.
void FrmItemsFVC::Mostrar(bool Limpiar) {
  if (!SecCfg) return;
  const bool defecto = Limpiar || !EnFila();
  if (!defecto) txtCodigo->setText(CodigoFila(RsPrimary));
  // Area gets Limpiar as it was asked for, not the combined flag above, and RsPrimary may be null
  // or off its rows at this point.
  Area->Mostrar(RsPrimary, Limpiar);
}

// A sale line answers its link column (IdEnt by default) even when that is empty. An entry line
// with an empty link answers its CodProducto instead. A recordset without the link column counts
// as an empty link.
QString FrmItemsFVC::CodigoFila(const zbt::recordset::RecordsetPtr& rs) const {
  if (!rs || rs->bof() || rs->eof()) return {};
  const QString vinculo = rs->fieldIndex(variante_.vinculo) >= 0 ? rs->value(variante_.vinculo).toString() : QString();
  if (!vinculo.isEmpty() || !variante_.entrada) return vinculo;
  return rs->value(u"CodProducto").toString();
}

// Shows position and count, such as "3 / 12". A negative position, as when the recordset is not on
// a row, shows as 0, and a null or closed recordset gives "0 / 0".
void FrmItemsFVC::PosRS() {
  qint64 p = RsPrimary && RsPrimary->isOpen() ? RsPrimary->absolutePosition() : 0;
  const qint64 n = RsPrimary && RsPrimary->isOpen() ? RsPrimary->recordCount() : 0;
  SetPanel(1, QString::number(p < 0 ? 0 : p) + QStringLiteral(" / ") + QString::number(n));
}

// The text argument is ignored: the amount is read from the documents window's total control for
// this section, so that control must be up to date before the call.
void FrmItemsFVC::MostrarTotalDocumento(const QString&) {
  if (!FrmPadre || !SecCfg) return;
  // As the window shows it: a number in the currency's format.
  const QVariant total = FrmPadre->txtST()(SecCfg->IndexST).Texto();
  const auto monto = zbt::vb::exactDecimal(total);
  // A total that cannot be read as a number is shown just as the documents window has it.
  txtST0->setText(monto ? zbt::vb::Format(monto->toDouble(), QStringLiteral("Currency")) : total.toString());
}

// Keys in the code box end here with TeclaCodigo's answer, while its focus events are handled and
// then still passed on. The passing calls name DialogoItems directly, so a filter defined in
// DialogoItemsComun would not run for them.
bool FrmItemsFVC::eventFilter(QObject* o, QEvent* e) {
  if (o != txtCodigo) return DialogoItems::eventFilter(o, e);
  if (e->type() == QEvent::KeyPress) return TeclaCodigo(static_cast<QKeyEvent*>(e));
  if (e->type() == QEvent::FocusIn) CodigoConFoco();
  // Leaving with a line ID not found keeps the focus in the box.
  else if (e->type() == QEvent::FocusOut) CodigoSinFoco(e);
  return DialogoItems::eventFilter(o, e);
}
