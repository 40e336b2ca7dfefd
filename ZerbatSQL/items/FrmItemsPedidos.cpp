// The frame of the order and import item dialogs: its window in twips, its
// load, the value boxes and their keys, the photos, the unlock prompt and
// closing.
#include "ZerbatSQL/items/FrmItemsPedidos.h"
#include "ZerbatSQL/items/MarcoItems.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/items/ClaveDesbloqueo.h"
#include "ZerbatSQL/items/NumerosItems.h"
#include "ZerbatSQL/shell/Calculadora.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbKeys.h"
#include "platform/vb/Format.h"

using zbt::ui::twipsRect;
using zbt::vb::Currency;
using zbt::vb::Format;

namespace {

// Upper row: moving and the search; lower row: the line's commands.
// The four photos in two rows of two (twips inside their frame).
constexpr int kFotos[4][2] = {{120, 240}, {2900, 240}, {120, 2900}, {2900, 2900}};

ReglasItems ReglasPedidos() {
  ReglasItems r;
  r.posicion = ReglasItems::Posicion::DesdeCero;
  r.ventanaProducto = QStringLiteral("C0705");
  return r;
}

}  // namespace

FrmItemsPedidos::FrmItemsPedidos(VarianteItems variante, QWidget* parent)
    : DialogoItemsComun(ReglasPedidos(), parent), variante_(std::move(variante)) {
  setObjectName(variante_.clase);
  setWindowTitle(variante_.titulo);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Construir();
}

FrmItemsPedidos::~FrmItemsPedidos() {
  // The item rows are the opener's: let go here, bound again by the opener.
  RsPrimary.reset();
  rsExis.reset();
}

void FrmItemsPedidos::Construir() {
  setFixedSize(zbt::ui::twipsSize(10080, 7890));
  auto* buscar = MarcoItems(this, QStringLiteral("Buscar articulos: "), 60, 60, 9975, 2175);
  auto* etiqueta = new QLabel(QStringLiteral("Codigo:"), buscar);
  etiqueta->setGeometry(twipsRect(2400, 360, 2300, 480));
  etiqueta->setFont(QFont(QStringLiteral("Liberation Sans"), 18, QFont::Bold, true));
  etiqueta->setAlignment(Qt::AlignCenter);
  CrearCajaCodigo(buscar, 4800, 300, 4335, 540, [this] { codigoValido_.clear(); });
  lblProducto = new QLabel(buscar);
  lblProducto->setObjectName(QStringLiteral("lblProducto"));
  lblProducto->setGeometry(twipsRect(120, 960, 9735, 1095));
  lblProducto->setFont(QFont(QStringLiteral("Liberation Sans"), 22, QFont::Bold, true));
  lblProducto->setWordWrap(true);
  auto* salir = new QPushButton(QStringLiteral("Salir"), buscar);
  salir->setObjectName(QStringLiteral("cmdBD8"));
  salir->setToolTip(QStringLiteral("Salir"));
  salir->setGeometry(twipsRect(9240, 300, 600, 540));
  salir->setAutoDefault(false);
  salir->installEventFilter(this);
  connect(salir, &QPushButton::clicked, this, [this] { cmdBD_Click(ComandoItems::Salir); });
  cmdBD[ComandoItems::Salir] = salir;

  ConstruirFotos();
  ConstruirCajas(MarcoItems(this, QStringLiteral("Digitar items:"), 5760, 2280, 4275, 4095));
  if (variante_.marcoTotal) ConstruirTotal();
  ConstruirBotones(MarcoItems(this, QString(), 5760, 6360, 4260, 1455));
  // The panels are written as the dialogs always wrote them; the bar itself
  // stays out of sight, as the window was drawn.
  for (int i = 0; i < 4; ++i) {
    auto* l = new QLabel(this);
    l->hide();
    paneles_.push_back(l);
  }
}

void FrmItemsPedidos::ConstruirFotos() {
  fraFotos_ = MarcoItems(this, QStringLiteral("Fotos: "), 60, 2280, 5655, 5535);
  fraFotos_->setObjectName(QStringLiteral("fraFotos"));
  for (int i = 0; i < 4; ++i) {
    auto* img = new QLabel(fraFotos_);
    img->setObjectName(QStringLiteral("ImgProd_%1").arg(i));
    img->setGeometry(twipsRect(kFotos[i][0], kFotos[i][1], 2650, 2500));
    img->setScaledContents(true);
    img->installEventFilter(this);
    ImgProd[size_t(i)] = img;
  }
}

void FrmItemsPedidos::ConstruirCajas(QWidget* marco) {
  for (int i = 0; i < 9; ++i) {
    auto* caja = new QLineEdit(marco);
    caja->setObjectName(QStringLiteral("txtCampo%1").arg(i));
    caja->setFrame(false);
    caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caja->setFont(QFont(QStringLiteral("Times New Roman"), 12));
    caja->setReadOnly(true);
    caja->installEventFilter(this);
    caja->hide();
    connect(caja, &QLineEdit::textChanged, this, [this, i] { CambioCaja(i); });
    txtCampo[size_t(i)] = caja;
  }
  // The frame's title takes its own height here: the rows start below it.
  constexpr int kTitulo = 120;
  QWidget* anterior = txtCodigo;
  for (const CajaItems& c : variante_.cajas) {
    QLineEdit* caja = txtCampo[size_t(c.indice)];
    caja->setGeometry(twipsRect(c.izquierda, c.arriba + kTitulo, c.ancho, 320));
    caja->show();
    auto* l = new QLabel(c.etiqueta, marco);
    l->setGeometry(twipsRect(120, c.arriba + kTitulo, c.izquierda - 200, 320));
    l->setFont(QFont(QStringLiteral("Times New Roman"), 12, QFont::Bold, true));
    if (c.indice == 8) continue;
    setTabOrder(anterior, caja);
    anterior = caja;
  }
}

// The document's total as the window was drawn, in the free lower part of
// the boxes' frame; nothing writes into it.
void FrmItemsPedidos::ConstruirTotal() {
  auto* total = MarcoItems(this, QStringLiteral("Total documento: "), 7200, 4680, 1815, 1185);
  auto* caja = new QLabel(QStringLiteral("$ 0"), total);
  caja->setObjectName(QStringLiteral("txtST0"));
  caja->setGeometry(twipsRect(60, 360, 1695, 705));
  caja->setFont(QFont(QStringLiteral("Times New Roman"), 18));
  caja->setAlignment(Qt::AlignCenter);
}

void FrmItemsPedidos::ConstruirBotones(QWidget* marco) {
  cmdBD.merge(CrearBotonesItems(marco, BotonesDosFilas(240, 240, 780, 600), 700, 495, [this](int i) { cmdBD_Click(i); }));
  for (const auto& [indice, boton] : cmdBD) boton->installEventFilter(this);
  cmdBD[ComandoItems::Cancelar]->setEnabled(false);
  cmdBD[ComandoItems::Guardar]->setEnabled(false);
}

void FrmItemsPedidos::Cargar() {
  // The design places, in twips, that a photo goes back to.
  const auto guardar = [this](int i, const QRect& r) {
    posiciones_[size_t(i)] = zbt::ui::pixelsToTwips(r.top());
    posiciones_[size_t(i + 5)] = zbt::ui::pixelsToTwips(r.left());
    posiciones_[size_t(i + 10)] = zbt::ui::pixelsToTwips(r.height());
    posiciones_[size_t(i + 15)] = zbt::ui::pixelsToTwips(r.width());
  };
  for (int i = 0; i < 4; ++i) guardar(i, ImgProd[size_t(i)]->geometry());
  guardar(4, fraFotos_->geometry());
  PresionoF1 = false;
  EstadoBotones(QStringLiteral("Navegacion"));
  EnNuevo = EnEdicion = false;
  RsPrimary = FrmPadre ? FrmPadre->RsSecondary() : nullptr;
  AlCargar();
  Mostrar(false);
  PosRS();
  IrAFilaInicial();
}

// The dialog starts on the opener's current line; a code no row holds
// starts on the first row.
void FrmItemsPedidos::IrAFilaInicial() {
  if (!RsPrimary || RsPrimary->recordCount() == 0) return;
  RsPrimary->moveFirst();
  const QString criterio = QStringLiteral("CodProducto = '") + QString(CodInicial).replace(u'\'', QStringLiteral("''")) + u'\'';
  if (!RsPrimary->find(criterio) || RsPrimary->eof()) RsPrimary->moveFirst();
  Mostrar(false);
  PosRS();
  ItemEnLista = EstaEnLista(CodigoFila(), QString());
  CargarFotos(CodigoFila());
}

QString FrmItemsPedidos::CodigoFila() const {
  if (!RsPrimary || RsPrimary->bof() || RsPrimary->eof()) return {};
  // The product's column by name where the rows have it, else the first.
  const int i = RsPrimary->fieldIndex(u"CodProducto");
  return RsPrimary->value(i < 0 ? 0 : i).toString();
}

QVariant FrmItemsPedidos::Columna(const QString& nombre) const {
  if (!RsPrimary || RsPrimary->bof() || RsPrimary->eof() || RsPrimary->fieldIndex(nombre) < 0) return {};
  return RsPrimary->value(nombre);
}

void FrmItemsPedidos::CargarFotos(const QString& codigo) {
  try {
    CargarFoto(codigo, *this, Programa().CarpetaFotos);
  } catch (const std::exception& e) {
    qWarning().noquote() << variante_.clase << e.what();
  }
}

// The row's columns in their formats; cleared, the code and box 1 empty and
// the others 0. Filling box 1 first lets the subtotal refill what is empty.
void FrmItemsPedidos::Mostrar(bool Limpiar) {
  const bool vacio = Limpiar || !RsPrimary || RsPrimary->bof() || RsPrimary->eof();
  if (vacio) {
    txtCodigo->clear();
    txtCampo[1]->clear();
    for (int i = 2; i <= 8; ++i) txtCampo[size_t(i)]->setText(Format(0, QStringLiteral("Standard")));
    return;
  }
  txtCodigo->setText(Columna(QStringLiteral("codproducto")).toString());
  for (const CajaItems& c : variante_.cajas) {
    if (c.columna.isEmpty()) continue;
    const QVariant v = Columna(c.columna);
    if (c.indice == 1 && v.isNull())
      txtCampo[1]->setText(QStringLiteral("0"));
    else
      txtCampo[size_t(c.indice)]->setText(Format(v.isNull() ? QVariant(0) : v, c.formato.isEmpty() ? QStringLiteral("General Number") : c.formato));
  }
  if (variante_.nombreEnFila) lblProducto->setText(Columna(QStringLiteral("NombreProd")).toString());
  CargarFotos(txtCodigo->text());
}

void FrmItemsPedidos::CambioCaja(int Index) {
  if (llenando_) return;
  if (std::find(variante_.factores.begin(), variante_.factores.end(), Index) == variante_.factores.end()) return;
  Subtotal();
}

// Every empty box from 1 to 7 takes 0; box 8 is the product of the
// factors, exactly, left as it was while one of them is no number.
void FrmItemsPedidos::Subtotal() {
  llenando_ = true;
  for (int i = 1; i <= 7; ++i)
    if (txtCampo[size_t(i)]->text().isEmpty()) txtCampo[size_t(i)]->setText(QStringLiteral("0"));
  llenando_ = false;
  // On every digit: a product beyond an amount is shown, not an overflow
  // raised from the box's change (the save holds each factor to its column).
  zbt::vb::Decimal producto = zbt::vb::Decimal::fromCurrency(Currency::fromRaw(Currency::kScale));
  for (int i : variante_.factores) {
    const auto n = NumeroExacto(txtCampo[size_t(i)]->text());
    if (!n) return;
    producto = producto * *n;
  }
  txtCampo[8]->setText(Format(QVariant::fromValue(producto), QStringLiteral("Currency")));
}

void FrmItemsPedidos::CajaConFoco(int Index) {
  if (!EnNuevo && !EnEdicion) return;
  QTimer::singleShot(0, txtCampo[size_t(Index)], &QLineEdit::selectAll);
  cmdBD[ComandoItems::Guardar]->setDefault(false);
}

// New, edit and delete asked by a key obey the section's rights as the
// buttons do; a refusal says why.
void FrmItemsPedidos::Ordenar(int Index) {
  if (!Permitido(Index)) {
    zbt::ui::message(QStringLiteral("No tiene permiso para ") +
                         (Index == ComandoItems::Nuevo ? QStringLiteral("adicionar items") : Index == ComandoItems::Editar ? QStringLiteral("editar items") : QStringLiteral("eliminar items")),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Information);
    return;
  }
  cmdBD_Click(Index);
}

// Ctrl alone with a key of the item dialogs' table: the browsing commands
// while browsing, cancel and save while editing.
bool FrmItemsPedidos::TeclaVentana(QKeyEvent* e) {
  if (e->modifiers() != Qt::ControlModifier) return false;
  const int indice = IndiceTeclaAtajo(zbt::ui::vbKeyCode(e->key()), 2);
  if (indice > ComandoItems::Buscar) return false;
  namespace C = ComandoItems;
  const bool edicion = EnNuevo || EnEdicion;
  const bool deNavegacion = indice <= C::Editar || indice == C::Salir || indice == C::Eliminar;
  if (deNavegacion && !edicion) Ordenar(indice);
  if ((indice == C::Cancelar || indice == C::Guardar) && edicion) cmdBD_Click(indice);
  return true;
}

// F3 a new line (browsing), F2 edit, F9 the calculator (editing); Enter to
// the next box; digits, the decimal marks and Backspace pass.
bool FrmItemsPedidos::TeclaCaja(int Index, QKeyEvent* e) {
  const bool edicion = EnNuevo || EnEdicion;
  switch (e->key()) {
    case Qt::Key_F3:
      if (!edicion) Ordenar(ComandoItems::Nuevo);
      return true;
    case Qt::Key_F2:
      Ordenar(ComandoItems::Editar);
      return true;
    case Qt::Key_F9:
      if (edicion) {
        QString numero = txtCampo[size_t(Index)]->text();
        Currency resultado;
        if (UsarCalculadora(numero, resultado, -1)) txtCampo[size_t(Index)]->setText(resultado.toString());
      }
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      focusNextChild();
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
  if (t.size() != 1 || t[0].isDigit()) return false;
  if ((t == QLatin1String(".") || t == QLatin1String(",")) && !txtCampo[size_t(Index)]->isReadOnly())
    txtCampo[size_t(Index)]->insert(MarcaTecleada(t));
  return true;
}

// The hidden box opens only to the unlock code.
void FrmItemsPedidos::PedirClave() {
  const QString respuesta = zbt::ui::dialogs().inputBox(QStringLiteral("Digite clave..."), QString(), QString());
  if (!respuesta.isEmpty() && respuesta == ClaveDesbloqueo()) txtCampo[0]->setReadOnly(false);
}

// A click toggles a thumbnail and its enlargement in the frame; a double
// click spreads it over the window.
bool FrmItemsPedidos::ClicFoto(int Index, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick) {
    UbicarFotos(0, Index, *this, posiciones_);
    return true;
  }
  if (e->type() == QEvent::MouseButtonRelease) {
    const bool grande = ImgProd[size_t(Index)]->width() == zbt::ui::twipsToPixels(5400);
    UbicarFotos(grande ? 4 : 1, Index, *this, posiciones_);
    return true;
  }
  return false;
}

bool FrmItemsPedidos::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress && TeclaVentana(static_cast<QKeyEvent*>(e))) return true;
  if (o == txtCodigo) {
    if (e->type() == QEvent::KeyPress) return TeclaCodigo(static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::FocusIn) CodigoConFoco();
    else if (e->type() == QEvent::FocusOut) CodigoSinFoco(e);
    return DialogoItems::eventFilter(o, e);
  }
  for (int i = 0; i < 4; ++i)
    if (o == ImgProd[size_t(i)]) return ClicFoto(i, e) || DialogoItems::eventFilter(o, e);
  for (int i = 0; i < 9; ++i) {
    if (o != txtCampo[size_t(i)]) continue;
    if (e->type() == QEvent::KeyPress) return TeclaCaja(i, static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::FocusIn) CajaConFoco(i);
    if (e->type() == QEvent::FocusOut) {
      for (const CajaItems& c : variante_.cajas)
        if (c.indice == i && !c.tag.isEmpty()) {
          // Shown in the box's picture only when that reads as the very
          // number typed: a picture with fewer decimals would show, and the
          // save then write, another one.
          const auto n = NumeroExacto(txtCampo[size_t(i)]->text());
          if (!n) continue;
          const QString mostrado = Format(QVariant::fromValue(*n), c.tag);
          if (NumeroExacto(mostrado) == n) txtCampo[size_t(i)]->setText(mostrado);
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
      PedirClave();
      return true;
    }
  }
  return DialogoItems::eventFilter(o, e);
}

void FrmItemsPedidos::keyPressEvent(QKeyEvent* e) {
  if (TeclaVentana(e)) return;
  DialogoItems::keyPressEvent(e);
}
