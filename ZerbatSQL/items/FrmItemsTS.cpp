// The transfer item dialog: its window in twips, its load, its closing and
// the four entry boxes.
#include "ZerbatSQL/items/FrmItemsTS.h"
#include "ZerbatSQL/items/MarcoItems.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/items/ClaveDesbloqueo.h"
#include "ZerbatSQL/items/NumerosItems.h"
#include "ZerbatSQL/shell/Calculadora.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ModulosCfg.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

using zbt::ui::twipsRect;
using zbt::vb::Currency;
using zbt::vb::Format;

namespace {

ReglasItems ReglasTS() {
  ReglasItems r;
  r.errorCarga = QStringLiteral("Ocurrio un erro cargando el Formulario Items");
  return r;
}

}  // namespace

FrmItemsTS::FrmItemsTS(QWidget* parent) : DialogoItemsComun(ReglasTS(), parent) {
  setObjectName(QStringLiteral("FrmItemsTS"));
  setWindowTitle(QStringLiteral("Insertar Items de Salidas"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Construir();
}

FrmItemsTS::~FrmItemsTS() {
  // The item rows are the opener's: let go here, bound again by the opener.
  RsPrimary.reset();
  rsExis.reset();
}

void FrmItemsTS::Construir() {
  setFixedSize(zbt::ui::twipsSize(7665, 6855));
  auto* buscar = MarcoItems(this, QStringLiteral("Buscar articulos: "), 60, 60, 7575, 2175);
  auto* etiqueta = new QLabel(QStringLiteral("Codigo:"), buscar);
  etiqueta->setGeometry(twipsRect(120, 420, 1200, 300));
  CrearCajaCodigo(buscar, 2400, 300, 4455, 540, [this] { codigoValido_.clear(); });
  lblProducto = new QLabel(buscar);
  lblProducto->setGeometry(twipsRect(120, 960, 7335, 1095));
  lblProducto->setFont(QFont(QStringLiteral("Liberation Sans"), 20, QFont::Bold, true));
  lblProducto->setWordWrap(true);
  auto* salir = new QPushButton(QStringLiteral("Salir"), buscar);
  salir->setObjectName(QStringLiteral("cmdBD8"));
  salir->setToolTip(QStringLiteral("Salir"));
  salir->setGeometry(twipsRect(6900, 330, 600, 500));
  salir->setAutoDefault(false);
  connect(salir, &QPushButton::clicked, this, [this] { cmdBD_Click(ComandoItems::Salir); });
  cmdBD[ComandoItems::Salir] = salir;

  auto* existencias = MarcoItems(this, QStringLiteral("Existencias: "), 60, 2220, 3495, 2535);
  DGprod = new QTableView(existencias);
  DGprod->setObjectName(QStringLiteral("DGprod"));
  DGprod->setGeometry(twipsRect(60, 240, 3375, 2235));
  DGprod->verticalHeader()->hide();
  DGprod->setEditTriggers(QAbstractItemView::NoEditTriggers);
  modeloExis_ = new QStandardItemModel(0, 2, this);
  modeloExis_->setHorizontalHeaderLabels({QStringLiteral("Puesto"), QStringLiteral("Existencia")});
  DGprod->setModel(modeloExis_);
  DGprod->setColumnWidth(0, zbt::ui::twipsToPixels(1400));
  DGprod->setColumnWidth(1, zbt::ui::twipsToPixels(1300));

  ConstruirCajas(MarcoItems(this, QStringLiteral("Digitar items:"), 3600, 2220, 4035, 2535));
  ConstruirBotones();

  auto* total = MarcoItems(this, QStringLiteral("Total cotización: "), 3600, 4740, 4035, 1540);
  txtST0 = new QLabel(QStringLiteral("$ 0"), total);
  txtST0->setObjectName(QStringLiteral("txtST0"));
  txtST0->setGeometry(twipsRect(120, 480, 3795, 600));
  txtST0->setFont(QFont(QStringLiteral("Times New Roman"), 18));
  txtST0->setAlignment(Qt::AlignCenter);

  auto* barra = new QStatusBar(this);
  barra->setGeometry(twipsRect(0, 6400, 7665, 400));
  barra->setSizeGripEnabled(false);
  CrearPaneles(barra, {1200, 2000, 2200, 2200});
}

namespace {
// The captions of boxes 1 to 3.
constexpr const char* kTitulosCajas[] = {"Cant.", "Vr. Unit", "SubTotal"};
}  // namespace

QString FrmItemsTS::TituloCaja(int Index) {
  return Index >= 1 && Index <= 3 ? QString::fromLatin1(kTitulosCajas[Index - 1]) : QString();
}

void FrmItemsTS::ConstruirCajas(QWidget* marco) {
  for (int i = 0; i < 4; ++i) {
    auto* caja = new QLineEdit(marco);
    caja->setObjectName(QStringLiteral("txtCampo%1").arg(i));
    caja->setFrame(false);
    caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caja->setFont(QFont(QStringLiteral("Times New Roman"), 18));
    caja->setReadOnly(true);
    caja->installEventFilter(this);
    txtCampo[i] = caja;
    if (i == 0) {
      caja->hide();
      continue;
    }
    caja->setGeometry(twipsRect(2040, 360 + (i - 1) * 720, 1695, 420));
    auto* l = new QLabel(TituloCaja(i), marco);
    l->setGeometry(twipsRect(120, 420 + (i - 1) * 720, 1800, 300));
    connect(caja, &QLineEdit::textChanged, this, [this, i] {
      if (i == 1 || i == 2) Subtotal();
    });
  }
  setTabOrder(txtCodigo, txtCampo[1]);
  setTabOrder(txtCampo[1], txtCampo[2]);
  setTabOrder(txtCampo[2], txtCampo[3]);
}

void FrmItemsTS::ConstruirBotones() {
  auto* botones = MarcoItems(this, QString(), 60, 4815, 3495, 1455);
  cmdBD.merge(CrearBotonesItems(botones, BotonesDosFilas(60, 180, 660, 600), 640, 540, [this](int i) { cmdBD_Click(i); }));
  cmdBD[ComandoItems::Cancelar]->setEnabled(false);
  cmdBD[ComandoItems::Guardar]->setEnabled(false);
}

void FrmItemsTS::Cargar() {
  ErrorCarga = false;
  PresionoF1 = false;
  try {
    if (!contexto_.sesion || !FrmPadre || !FrmCfg) throw zbt::vb::VbError(91, QStringLiteral("Falta el documento"));
    EstadoBotones(QStringLiteral("Navegacion"));
    ItemNuevo = ItemEditado = false;
    RsPrimary = FrmPadre->RsSecondary();
    const auto cfg = contexto_.sesion->Cache<ModulosCfg>().CfgMod(EDSesion(), QStringLiteral("01INVENTARIO"));
    TrasladoValorizado = !variante_.venta && cfg && EsPalabraSi(cfg->ValorCol(QStringLiteral("ValorizarTraslados"), QStringLiteral("Valor"), QStringLiteral("NO")));
    Mostrar(false);
    PosRS();
    IrAFilaInicial();
  } catch (const std::exception& e) {
    // The load stops where it failed; the activation tells it and closes.
    ErrorCarga = true;
    qWarning().noquote() << "FrmItemsTS:" << e.what();
  }
}

// The dialog starts on the opener's current line. A code no row holds (a
// line without product) starts on the first row instead of failing the
// load, so such a document's lines can still be mended.
void FrmItemsTS::IrAFilaInicial() {
  if (!RsPrimary || RsPrimary->recordCount() == 0) return;
  RsPrimary->moveFirst();
  const QString criterio = QStringLiteral("CodProducto = '") + QString(CodInicial).replace(u'\'', QStringLiteral("''")) + u'\'';
  if (!RsPrimary->find(criterio) || RsPrimary->eof()) RsPrimary->moveFirst();
  Mostrar(false);
  PosRS();
  const QString codigo = CodigoFila();
  if (codigo.isEmpty()) return;
  EstaEnLista(codigo, QString());
  MostrarExistencias(codigo);
}

QString FrmItemsTS::CodigoFila() const {
  if (!RsPrimary || RsPrimary->bof() || RsPrimary->eof()) return {};
  return RsPrimary->value(u"codproducto").toString();
}

void FrmItemsTS::Mostrar(bool Limpiar) {
  const bool vacio = Limpiar || !RsPrimary || RsPrimary->bof() || RsPrimary->eof();
  if (vacio) {
    txtCodigo->clear();
    txtCampo[1]->clear();
    txtCampo[2]->setText(Format(0, QStringLiteral("Standard")));
    txtCampo[3]->setText(Format(0, QStringLiteral("Standard")));
    return;
  }
  const Currency cant = Currency::fromVariant(RsPrimary->value(u"Cant"));
  const Currency valor = Currency::fromVariant(RsPrimary->value(u"ValorUnit"));
  txtCodigo->setText(RsPrimary->value(u"codproducto").toString());
  txtCampo[1]->setText(cant.toString());
  txtCampo[2]->setText(Format(valor.toDouble(), QStringLiteral("Standard")));
  txtCampo[3]->setText(Format((cant * valor).toDouble(), QStringLiteral("Standard")));
}

// Quantity times unit value, exactly; 0 while either is empty or no number.
void FrmItemsTS::Subtotal() {
  // On every digit typed: a product beyond an amount is shown, not an
  // overflow raised from the box's change.
  const auto cant = NumeroExacto(txtCampo[1]->text());
  const auto valor = NumeroExacto(txtCampo[2]->text());
  const zbt::vb::Decimal subtotal = cant && valor ? *cant * *valor : zbt::vb::Decimal();
  txtCampo[3]->setText(Format(QVariant::fromValue(subtotal), QStringLiteral("Currency")));
}

// With the valuation at cost, an empty or zero unit value takes the cost; a
// sale's new line takes the list price the same way. A text that reads as
// no amount (digits put between the thousands marks, twenty digits) is the
// person's and stays for the save to refuse: taken as empty, the line was
// stored at the list price.
void FrmItemsTS::ValorizarPrecio() {
  if (!TrasladoValorizado && !(variante_.venta && ItemNuevo)) return;
  txtCampo[2]->setToolTip(QStringLiteral("Precio de Lista: ") + Format(PrecioLis.toDouble(), QStringLiteral("Currency")));
  const QString texto = txtCampo[2]->text().trimmed();
  const auto valor = NumeroTecleado(texto);
  if (texto.isEmpty() || (valor && *valor == Currency()))
    txtCampo[2]->setText(Format(PrecioLis.toDouble(), QStringLiteral("###,##0.00")));
}

void FrmItemsTS::CajaConFoco(int Index) {
  if (Index == 2) ValorizarPrecio();
  QTimer::singleShot(0, txtCampo[Index], &QLineEdit::selectAll);
}

// F3 a new line (navigation), F2 edit, F9 the calculator (edition); Enter
// to the next box; digits, the decimal mark and Backspace pass.
bool FrmItemsTS::TeclaCaja(int Index, QKeyEvent* e) {
  const bool edicion = ItemNuevo || ItemEditado;
  switch (e->key()) {
    case Qt::Key_F3:
      if (!edicion) cmdBD_Click(ComandoItems::Nuevo);
      return true;
    case Qt::Key_F2:
      cmdBD_Click(ComandoItems::Editar);
      return true;
    case Qt::Key_F9:
      if (edicion) {
        QString numero = txtCampo[Index]->text();
        Currency resultado;
        if (UsarCalculadora(numero, resultado, -1)) txtCampo[Index]->setText(resultado.toString());
      }
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (Index + 1 < int(txtCampo.size()) && txtCampo[Index + 1]->isVisible()) txtCampo[Index + 1]->setFocus();
      return true;
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Escape:
      return false;
    default:
      break;
  }
  const QString t = e->text();
  if (t.size() != 1) return false;
  if (t[0].isDigit()) return false;
  if (t == QLatin1String(".") || t == QLatin1String(",")) {
    if (!txtCampo[Index]->isReadOnly()) txtCampo[Index]->insert(Programa().SeparadorDecimal);
    return true;
  }
  return true;
}

// The hidden box opens only to the unlock code; any other answer, none
// included, changes nothing.
void FrmItemsTS::PedirClave() {
  const QString respuesta = zbt::ui::dialogs().inputBox(QStringLiteral("Digite clave..."), QString(), QString());
  if (!respuesta.isEmpty() && respuesta == ClaveDesbloqueo()) txtCampo[0]->setReadOnly(false);
}

bool FrmItemsTS::eventFilter(QObject* o, QEvent* e) {
  if (o == txtCodigo) {
    if (e->type() == QEvent::KeyPress) return TeclaCodigo(static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::FocusIn) CodigoConFoco();
    else if (e->type() == QEvent::FocusOut) CodigoSinFoco(e);
    return DialogoItems::eventFilter(o, e);
  }
  for (int i = 0; i < int(txtCampo.size()); ++i) {
    if (o != txtCampo[i]) continue;
    if (e->type() == QEvent::KeyPress) return TeclaCaja(i, static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::FocusIn) CajaConFoco(i);
    if (e->type() == QEvent::MouseButtonDblClick) {
      PedirClave();
      return true;
    }
  }
  return DialogoItems::eventFilter(o, e);
}
