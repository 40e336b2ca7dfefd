/*
 * Runs a modal pick list in which the grid, the search text and the status panel all work on one
 * shared recordset. exec() first binds the rows, looks for the opening text and computes the
 * layout; when a step of that fails it returns without showing anything. From then on the grid's
 * key presses arrive through the event filter and become searches, steps, filters or a choice,
 * which act on the recordset's own cursor. The public fields must be set before exec(), because
 * opening reads them and turns the search column into a zero-based one.
 */
#include "ZerbatSQL/listas/OrigenFilas.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>

#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Criterios.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cCampos.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/RecordsetModel.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbKeys.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"
#include "ZerbatSQL/contexto/Conversiones.h"

namespace rs = zbt::recordset;
using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

namespace {

constexpr int kAltoPanel = 1575;  // the status panel under the grid
constexpr int kMarcoAlto = 500;   // caption and borders the original counted in the window's height
constexpr int kMarcoAncho = 90;

// Ninguna makes criterio() return an empty text, which its callers take as nothing to search.
enum class Busqueda { Texto, Numero, Ninguna };

// Text columns are searched for rows that contain the text (dates by the
// text they show), numbers for the number typed; other columns not at all.
Busqueda BusquedaDe(int tipo) {
  switch (tipo) {
    case rs::adError:
    case rs::adChar:
    case rs::adWChar:
    case rs::adVarChar:
    case rs::adLongVarChar:
    case rs::adVarWChar:
    case rs::adLongVarWChar:
    case rs::adDate:
    case rs::adDBDate:
    case rs::adDBTimeStamp:
      return Busqueda::Texto;
    case rs::adTinyInt:
    case rs::adUnsignedTinyInt:
    case rs::adSmallInt:
    case rs::adUnsignedSmallInt:
    case rs::adInteger:
    case rs::adUnsignedInt:
    case rs::adBigInt:
    case rs::adUnsignedBigInt:
    case rs::adSingle:
    case rs::adDouble:
    case rs::adCurrency:
    case rs::adDecimal:
    case rs::adNumeric:
    case rs::adVarNumeric:
      return Busqueda::Numero;
    default:
      return Busqueda::Ninguna;
  }
}

// Dates count as text for BusquedaDe() but not here, so abrir() compares them with "=" and not
// with LIKE.
bool EsTexto(int tipo) { return BusquedaDe(tipo) == Busqueda::Texto && tipo != rs::adDate && tipo != rs::adDBDate && tipo != rs::adDBTimeStamp; }

// A search text of wildcards alone finds everything: no search is made.
bool SoloComodines(const QString& t, int maxAsteriscos) {
  if (t.isEmpty()) return false;
  const QChar c = t[0];
  if (c != QLatin1Char('*') && c != QLatin1Char('%')) return false;
  // With maxAsteriscos 4, "***" and "%%%%" are wildcards alone, "*****" and "*%" are not. The
  // limit for "%" stays 4 whatever the argument.
  if (t.size() > (c == QLatin1Char('*') ? maxAsteriscos : 4)) return false;
  return t.count(c) == t.size();
}

using zbt::ado::LiteralCriterio;
using zbt::ado::NombreCriterio;

}  // namespace

// Each column's format and alignment as the layout set them.
class OrigenFilas::Delegado : public QStyledItemDelegate {
 public:
  explicit Delegado(OrigenFilas* w) : QStyledItemDelegate(w), w_(w) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The format is looked up each time a cell is drawn, so a new layout needs only a repaint. A
    // column beyond formatos_ gets a default format.
    const FormatoColumna f = w_->FormatoDe(index.column());
    option->text = TextoCelda(index.data(), f.formato);
    option->displayAlignment = f.alineacion;
  }

 private:
  OrigenFilas* w_;
};

// Builds the widgets and their connections once. The sizes set at the end are provisional:
// AjustarOF() computes the real ones when the rows are known. Campos starts empty, which leaves
// the layout to AncColS.
OrigenFilas::OrigenFilas(QWidget* parent)
    : QDialog(parent), Campos(std::make_shared<zbt::app::cCampos>()) {
  setObjectName(QStringLiteral("OrigenFilas"));
  setWindowTitle(QStringLiteral("Buscar código"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("grdOrigen"));
  grid_->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->verticalHeader()->setDefaultSectionSize(twipsToPixels(250));
  grid_->verticalHeader()->setMinimumSectionSize(1);
  // Zero has to be an allowed size, because AjustarOF() gives leftover columns a width of 0.
  grid_->horizontalHeader()->setMinimumSectionSize(0);
  grid_->horizontalHeader()->setHighlightSections(false);
  grid_->verticalHeader()->setVisible(false);
  modelo_ = new rs::RecordsetModel({}, false, this);
  grid_->setModel(modelo_);
  // A view gets a new selection model with setModel(), so this link and the currentChanged
  // connection below must come after it.
  modelo_->followCursor(grid_->selectionModel());
  delegado_ = new Delegado(this);
  grid_->setItemDelegate(delegado_);
  // The grid holds the focus, so the window sees its keys first only through this filter.
  grid_->installEventFilter(this);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { filaColCambio(); });

  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("PicEstado"));
  panel_->setAutoFillBackground(true);
  estado_ = new QLabel(QStringLiteral("Buscando............"), panel_);
  estado_->setObjectName(QStringLiteral("LblEstado"));
  estado_->setFont(QFont(QStringLiteral("Times New Roman"), 20));
  estado_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  estado_->setWordWrap(true);
  AltoRejillaTw = 3615;
  AnchoRejillaTw = 6255;
  AjustarGeometria();
}

OrigenFilas::~OrigenFilas() = default;

// The context serves claveVendedorAceptada(), which refuses the choice when it carries no data
// environment.
void OrigenFilas::RecibirContexto(const ContextoVentana& contexto) { contexto_ = contexto; }

void OrigenFilas::AjustarGeometria() {
  const int ancho = AnchoVentanaTw - kMarcoAncho;
  const int alto = AltoVentanaTw - kMarcoAlto;
  // The heights count 250 twips a row and 200 for the column titles; where this
  // screen's titles and borders take more, the grid and the window grow by the
  // difference, so the counted rows are all in view.
  const int extra = std::max(0, AltoFilasVisibles() - twipsToPixels(AltoRejillaTw));
  setFixedSize(zbt::ui::twipsSize(ancho, alto) + QSize(0, extra));
  grid_->setGeometry(twipsRect(0, 0, AnchoRejillaTw, AltoRejillaTw).adjusted(0, 0, 0, extra));
  // AjustarOF() makes the window as high as grid, panel and frame together, so the panel starts
  // where the grid ends: for a grid of 1200 twips, 3275 - 500 - 1575 = 1200.
  panel_->setGeometry(twipsRect(0, alto - kAltoPanel, ancho, kAltoPanel).translated(0, extra));
  estado_->setGeometry(twipsRect(0, 0, ancho - 25, 1485));
}

int OrigenFilas::AltoFilasVisibles() const {
  const qint64 filas = datOrigen && datOrigen->isOpen() ? datOrigen->recordCount() : 0;
  // A list of 40 rows is measured as 16 and scrolls; a negative count is measured as no rows.
  const int contadas = int(std::min<qint64>(std::max<qint64>(filas, 0), 16));
  return grid_->horizontalHeader()->sizeHint().height() + contadas * grid_->verticalHeader()->defaultSectionSize() +
         2 * grid_->frameWidth();
}

// A failed opening never enters the dialog loop, so the caller must look at Descargado or
// DevolvioDato; the return value alone is the same as after Escape.
int OrigenFilas::exec() {
  abrir();
  if (HayQueCerrar) {
    // The opening failed: the window unloads itself before it is seen.
    Descargado = true;
    return Rejected;
  }
  grid_->setFocus();
  return QDialog::exec();
}

// ---- opening and layout ----------------------------------------------------

void OrigenFilas::abrir() {
  // The grid's moves while it is bound and laid out are not the user's.
  abriendo_ = true;
  // Clears abriendo_ on every way out, the early returns included; if it stayed set,
  // filaColCambio() would ignore the user's moves.
  struct FinApertura {
    bool& b;
    ~FinApertura() { b = false; }
  } fin{abriendo_};
  // ColBus becomes zero-based here while ColDep keeps counting from 1: a caller's 2 turns into 1,
  // and both 0 and 1 turn into 0. A second exec() on the same window would shift ColBus once more.
  ColBus = ColBus > 0 ? ColBus - 1 : 0;
  if (ColDep == 0) ColDep = 1;
  DevolvioDato = HayQueCerrar = Descargado = false;
  // A missing recordset still lets the window open, without rows; a closed one, tested below,
  // counts as a failed opening.
  if (!datOrigen) return;
  // Every failing step of the opening closes the window instead of showing it.
  auto paso = [this](const std::function<void()>& f) {
    try {
      f();
    } catch (const zbt::vb::VbError&) {
      HayQueCerrar = true;
    }
  };
  if (!datOrigen->isOpen()) {
    HayQueCerrar = true;
    return;
  }
  modelo_->setRecordset(datOrigen);
  if (datOrigen->recordCount() > 0) {
    paso([this] {
      datOrigen->moveFirst();
      if (ParteIni.isEmpty() || SoloComodines(ParteIni, 4)) return;
      const rs::FieldInfo& f = datOrigen->fields().at(ColBus);
      const QString nombre = NombreCriterio(f.name);
      // Text must begin with ParteIni. On other types it goes in unquoted, so "12" asks for
      // name=12, and a text that the recordset cannot compare raises the error that closes the
      // window.
      const QString criterio = EsTexto(f.type) ? nombre + QStringLiteral(" LIKE ") + LiteralCriterio(ParteIni + QLatin1Char('%'))
                                               : nombre + QLatin1Char('=') + ParteIni;
      datOrigen->find(criterio, 0, rs::adSearchForward);
    });
    // Also runs when the search was skipped. At eof nothing matched, and the list goes back to its
    // first row so that there is a current one.
    paso([this] {
      if (datOrigen->eof()) {
        datOrigen->moveFirst();
        estadoNoEncontrado();
      } else {
        setWindowTitle(QStringLiteral("Buscando: <<  ") + ParteIni.toUpper() + QStringLiteral(" >>- Buscando por: ") +
                       nombreBusqueda());
      }
    });
  }
  NumCol = 0;
  paso([this] { AjustarOF(); });
}

// The height comes from the row count, the width from the columns, and AjustarGeometria() applies
// both, so it must follow them.
void OrigenFilas::AjustarOF() {
  const int columnas = modelo_->columnCount();
  AltoRejillaTw = AltoRejilla(datOrigen && datOrigen->isOpen() ? datOrigen->recordCount() : 0);
  AltoVentanaTw = AltoRejillaTw + kAltoPanel + kMarcoAlto;
  // Before there is a current cell its row is -1, which is taken as row 0.
  const int fila = std::max(grid_->currentIndex().row(), 0);
  if (ColBus < columnas && fila < modelo_->rowCount()) grid_->setCurrentIndex(modelo_->index(fila, ColBus));
  formatos_ = QVector<FormatoColumna>(columnas);
  auto* cabecera = grid_->horizontalHeader();
  int total = 0;
  if (Campos && Campos->Count() > 0) {
    // The definitions govern the columns; the types format nothing.
    const int n = std::min(Campos->Count(), columnas);
    for (int i = 1; i <= n; ++i) {
      const auto c = Campos->Item(i);
      const int col = i - 1;
      cabecera->resizeSection(col, twipsToPixels(c->AnchoCampo));
      grid_->setColumnHidden(col, c->AnchoCampo <= 0);
      formatos_[col].alineacion = (c->Alineacion == 1   ? Qt::AlignRight
                                   : c->Alineacion == 2 ? Qt::AlignHCenter
                                                        : Qt::AlignLeft) |
                                  Qt::AlignVCenter;
      // Only number definitions pass their format on; the other columns keep the default one.
      if (c->Clase == zbt::ado::TipoValor::Numero) formatos_[col].formato = c->Formato;
      total += c->AnchoCampo;
    }
    for (int col = n; col < columnas; ++col) {
      cabecera->resizeSection(col, 0);
      grid_->setColumnHidden(col, true);
    }
  } else {
    const AnchosColumnas a = LeerAnchosColumnas(AncColS, columnas);
    for (int col = 0; col < a.ancho.size(); ++col) {
      // A negative width leaves the section at the size it had; the hidden flag is applied in
      // either case.
      if (a.ancho[col] >= 0) cabecera->resizeSection(col, twipsToPixels(a.ancho[col]));
      grid_->setColumnHidden(col, a.oculta[col]);
    }
    NumCol = a.NumCol;
    total = a.total;
    for (int col = 0; col < columnas; ++col) {
      const rs::FieldInfo& f = datOrigen->fields().at(col);
      formatos_[col] = FormatoPorTipo(f.name, f.type);
    }
  }
  // A column total of 4800 gives a window of 5550 twips and a grid of 5450, which leaves 650
  // beside the columns.
  AnchoVentanaTw = total + 750;
  AnchoRejillaTw = AnchoVentanaTw - 100;
  AjustarGeometria();
  // Centred as designed, then its top edge at 2000 twips.
  if (QScreen* s = screen()) move(s->availableGeometry().center().x() - twipsToPixels(6300) / 2, twipsToPixels(2000));
  grid_->viewport()->update();
}

// ---- texts -------------------------------------------------------------------

QString OrigenFilas::nombreBusqueda() const {
  if (!datOrigen || !datOrigen->isOpen() || ColBus < 0 || ColBus >= datOrigen->fieldCount()) return {};
  return datOrigen->fields().at(ColBus).name;
}

void OrigenFilas::tituloBusqueda() {
  setWindowTitle(QStringLiteral("Buscando: << ") + ParteIni.toUpper() + QStringLiteral(" >> - Buscando por: ") +
                 nombreBusqueda());
}

// The hint goes on a line of its own under the searched text.
void OrigenFilas::estadoNoEncontrado() {
  estado_->setText(QStringLiteral("No se encontro: ") + ParteIni.toUpper() + QLatin1Char('\n') +
                   QStringLiteral(" << F4 = SIGUIENTE >>   << F5 = ANTERIOR >>"));
}

// Reads the recordset's current row, so call it after the search has moved there. A list of one
// field shows that field.
void OrigenFilas::estadoFila() {
  const int campo = datOrigen->fieldCount() > 1 ? 1 : 0;
  estado_->setText(TextoCelda(datOrigen->value(campo)));
}

// Takes the same format as the delegate, so the value handed back reads like the cell on screen.
QString OrigenFilas::textoActual(int columna) const {
  return TextoCelda(datOrigen->value(columna), formatos_.value(columna).formato);
}

// ---- keys ----------------------------------------------------------------------

bool OrigenFilas::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows the key, false lets the grid handle it. The window's own keys are
  // tried first, then moves and edits, then printable characters.
  if (watched != grid_ || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  // Once Enter or Escape started to close the window no key does anything.
  if (Cerrando) return true;
  auto* k = static_cast<QKeyEvent*>(event);
  namespace vk = zbt::ui::vbKey;
  const int tecla = zbt::ui::vbKeyCode(k->key(), k->modifiers());
  if (teclaVentana(tecla)) return true;
  switch (tecla) {
    case vk::Left:
    case vk::Right:
    case vk::Up:
    case vk::Down:
    case vk::Tab:
      // teclaRejilla() has run before the grid moves; when the cell then changes, filaColCambio()
      // sets ColBus from the cell itself.
      teclaRejilla(tecla);
      return false;  // the grid moves its current cell as usual
    case vk::Delete:
      // Delete drops the whole search text, Backspace only its last character.
      teclaRejilla(tecla);
      return true;
    case vk::Back:
      teclear(QString());
      return true;
    default:
      break;
  }
  const QString texto = k->text();
  // Keys that yield no single printable character fall through to the grid.
  if (texto.size() == 1 && texto[0].isPrint()) {
    teclear(texto);
    return true;  // the grid never searches by itself
  }
  return false;
}

bool OrigenFilas::teclaVentana(int tecla) {
  namespace vk = zbt::ui::vbKey;
  switch (tecla) {
    case vk::F1 + 3: siguiente(true); return true;   // F4
    case vk::F1 + 4: siguiente(false); return true;  // F5
    case vk::F1 + 6: estrechar(); return true;       // F7
    case vk::Return: elegir(); return true;
    case vk::Escape: reject(); return true;
    default: return false;
  }
}

void OrigenFilas::teclaRejilla(int tecla) {
  namespace vk = zbt::ui::vbKey;
  if (tecla == vk::Left && ColBus > 0) --ColBus;
  // NumCol is 0 when Campos governs, so Right changes nothing here and ColBus follows only from
  // the grid's move.
  if (tecla == vk::Right && ColBus < NumCol - 1) ++ColBus;
  ParteIni.clear();
  tituloBusqueda();
}

// Builds the condition for ParteIni on the current column, for find() and for the filter alike. On
// a text column "ana" matches anywhere in the cell, unlike the opening search, which wants it at
// the start. An empty result means no search.
QString OrigenFilas::criterio(bool tecleado) const {
  if (!datOrigen || !datOrigen->isOpen() || ColBus >= datOrigen->fieldCount()) return {};
  const rs::FieldInfo& f = datOrigen->fields().at(ColBus);
  const QString nombre = NombreCriterio(f.name);
  switch (BusquedaDe(f.type)) {
    case Busqueda::Texto:
      return nombre + QStringLiteral(" LIKE ") + LiteralCriterio(QLatin1Char('%') + ParteIni + QLatin1Char('%'));
    case Busqueda::Numero:
      // Typing looks only for a number; F4, F5 and F7 take the text as typed,
      // and a recordset that cannot read it says so.
      if (!tecleado) return nombre + QStringLiteral(" = ") + ParteIni;
      // Letters typed on a number column stay in ParteIni but start no search.
      if (!zbt::vb::IsNumeric(ParteIni)) return {};
      return nombre + QStringLiteral(" = ") + NormalizarNumero(ParteIni, QStringLiteral("."));
    case Busqueda::Ninguna:
      break;
  }
  return {};
}

void OrigenFilas::teclear(const QString& caracter) {
  if (caracter.isEmpty()) {
    if (!ParteIni.isEmpty()) ParteIni.chop(1);
  } else if (caracter == QLatin1String("'")) {
    // An apostrophe is dropped: ParteIni stays as it was and no search follows.
    return;
  } else {
    ParteIni += caracter;
  }
  if (ParteIni.isEmpty()) {
    tituloBusqueda();
    grid_->setFocus();
    return;
  }
  // The wildcards remain in ParteIni and the row stays put until another character gives something
  // to look for.
  if (SoloComodines(ParteIni, 5)) {
    grid_->setFocus();
    return;
  }
  const QString buscado = criterio(true);
  if (buscado.isEmpty()) return;
  // Every keystroke searches the whole list again from its first row.
  zbt::ui::runStep([&]() -> std::optional<zbt::ui::StepError> {
    try {
      rs::Recordset& r = *datOrigen;
      // The bookmark has to name a real row, since a miss returns to it; at eof there is none to
      // save.
      if (r.eof()) r.moveFirst();
      Marcador = r.bookmark();
      r.moveFirst();
      r.find(buscado, 0, rs::adSearchForward);
      if (r.eof()) {
        // On a miss the row returns but ParteIni keeps the new character, so Backspace takes up
        // the earlier search again.
        r.setBookmark(Marcador);
        estadoNoEncontrado();
      } else {
        tituloBusqueda();
        estadoFila();
      }
      return std::nullopt;
    } catch (const zbt::vb::VbError& e) {
      // The error is handed to runStep() as a result, so no exception leaves the lambda.
      zbt::ui::StepError error;
      error.number = e.number();
      error.description = e.description();
      return error;
    }
  });
  grid_->setFocus();
}

// Runs a step and shows its VbError in a message. The false result matters to elegir(), which must
// not go on after a failed key check.
bool OrigenFilas::avisarFallo(const std::function<void()>& paso) {
  try {
    paso();
    return true;
  } catch (const zbt::vb::VbError& e) {
    zbt::ui::message(QStringLiteral("Ocurrio el error: ") + QString::number(e.number()) + QStringLiteral(": ") +
                     e.description());
    return false;
  }
}

void OrigenFilas::siguiente(bool adelante) {
  if (adelante && (ParteIni.isEmpty() || ParteIni == QLatin1String("%") || ParteIni == QLatin1String("%%"))) return;
  if (!adelante && ParteIni.trimmed().isEmpty()) return;
  const QString buscado = criterio(false);
  if (buscado.isEmpty()) return;
  avisarFallo([&] {
    rs::Recordset& r = *datOrigen;
    Marcador = r.bookmark();
    // Skipping one row starts the search at the neighbour; with 0 the current match would be found
    // again.
    r.find(buscado, 1, adelante ? rs::adSearchForward : rs::adSearchBackward);
    // No wrap-around: past either end the row stays where it was.
    if (r.eof() || r.bof()) {
      r.setBookmark(Marcador);
      estadoNoEncontrado();
    } else {
      tituloBusqueda();
      estadoFila();
    }
  });
}

void OrigenFilas::estrechar() {
  if (ParteIni.isEmpty()) return;
  const QString buscado = criterio(false);
  if (buscado.isEmpty()) return;
  avisarFallo([&] {
    rs::Recordset& r = *datOrigen;
    // Narrowings add up, over any column; nothing in the window removes them.
    const QString actual = r.filterText();
    // A filter text of at most one character counts as none. With a filter in place the new
    // condition is joined to it by AND, so a row must meet both.
    r.setFilter(actual.size() <= 1 ? buscado : actual + QStringLiteral(" AND ") + buscado);
    if (r.recordCount() > 0) r.moveFirst();
    // Reached only when the filter was accepted; after an error the typed text is still there to
    // correct.
    ParteIni.clear();
  });
}

void OrigenFilas::filaColCambio() {
  // Cell changes made by the opening itself, or after the window is due to close, must not alter
  // ColBus or the status text.
  if (HayQueCerrar || abriendo_ || !datOrigen || !datOrigen->isOpen()) return;
  const QModelIndex actual = grid_->currentIndex();
  if (!actual.isValid() || actual.row() >= datOrigen->recordCount()) {
    estadoNoEncontrado();
    return;
  }
  try {
    // The current cell decides the search column, so a click on another column also changes where
    // typing searches.
    ColBus = actual.column();
    // The grid's row may be a step ahead of the recordset here.
    if (datOrigen->fieldCount() > 1) {
      const QVariant segundo = datOrigen->valueAt(actual.row(), 1);
      // A Null second field leaves the status text as it was.
      if (segundo.isValid() && !segundo.isNull()) estado_->setText(TextoCelda(segundo));
    }
    tituloBusqueda();
  } catch (const zbt::vb::VbError& e) {
    zbt::ui::message(QStringLiteral("Error inesperado ") + QString::number(e.number()) + QStringLiteral(": ") +
                         e.description(),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, QStringLiteral("RowColChange"));
  }
}

// ---- choice ----------------------------------------------------------------------

void OrigenFilas::elegir() {
  if (Cerrando || !datOrigen || !datOrigen->isOpen()) return;
  // Tag is compared in capitals, so "Vendedores" matches too.
  if (Tag.toUpper() == QLatin1String("VENDEDORES")) {
    bool aceptada = false;
    // A failed check and a refused key both leave the window open for another try.
    if (!avisarFallo([&] { aceptada = claveVendedorAceptada(); }) || !aceptada) return;
  }
  aceptar();
}

// Asks the server for two counts: whether the seller has a key at all, and then whether it equals
// the typed one. A seller whose key is Null or empty is accepted without a question.
bool OrigenFilas::claveVendedorAceptada() {
  rs::Recordset& r = *datOrigen;
  // The row is found on the server by its key; the seller's key is only compared there.
  const QString id = TextoCelda(r.value(QStringView(u"IdVendedor")));
  if (!contexto_.ED) return false;
  zbt::ado::ZbtADO& ed = *contexto_.ED;
  const QString fila = QStringLiteral("SELECT COUNT(*) FROM vendedores WHERE IdVendedor = ") + zbt::ado::ValorSQL(id);
  auto contar = [&](const QString& condicion) {
    const QVariant n = ed.Formula(fila + condicion);
    // An invalid result is a failed query. Read as a number it would be 0, which the first count
    // takes as "no key" and accepts; the exception makes avisarFallo() report it and the choice
    // stops.
    if (!n.isValid()) throw zbt::vb::VbError(int(ed.LastErrorNumber()), ed.LastErrorDesc());
    return n.toLongLong();
  };
  if (contar(QStringLiteral(" AND IFNULL(Clave, '') <> ''")) == 0) return true;
  zbt::basic::ZbtParametros p;
  const int nombre = r.fieldIndex(u"Nombre");
  // The name is only shown, to tell whose key is asked; a list without the field Nombre shows an
  // empty text.
  p.Add(QStringLiteral("Vendedor"), QStringLiteral("TEXTO"), QStringLiteral("TCASE"),
        nombre >= 0 ? r.value(nombre) : QVariant(QString()), QString(), QString(), true, QString(), QString());
  p.Add(QStringLiteral("Clave"), QStringLiteral("TEXTO"), QStringLiteral("PASSWORD"), QString(), QString(), QString(),
        false, QString(), QString());
  // Whether the dialog was accepted is not asked: the key typed decides.
  MostrarDialogoParametros(p, QString());
  const QString clave = p.Item(QStringLiteral("Clave")).Valor().toString();
  // BINARY compares byte by byte, so "Ana" and "ana" are different keys.
  return contar(QStringLiteral(" AND BINARY Clave = BINARY ") + zbt::ado::ValorSQL(clave)) > 0;
}

void OrigenFilas::aceptar() {
  // Once accepted nothing stops the choice: a failing step is skipped.
  auto paso = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const zbt::vb::VbError&) {
    }
  };
  DevolvioDato = true;
  paso([this] {
    // The recordset's row is the choice, and the grid's cell is brought to it in column ColDep. If
    // ColDep lies outside the grid the cell stays, and ValorDev comes from the column it is in.
    const int fila = int(datOrigen->currentIndex());
    const int col = ColDep - 1;
    if (col >= 0 && col < modelo_->columnCount()) grid_->setCurrentIndex(modelo_->index(fila, col));
    ValorDev = textoActual(std::max(grid_->currentIndex().column(), 0));
  });
  // From here on filaColCambio() ignores further cell changes.
  HayQueCerrar = true;
  paso([this] {
    const bool vendedores = Tag.toUpper() == QLatin1String("VENDEDORES");
    QStringList pares;
    for (int i = 0; i < datOrigen->fieldCount(); ++i) {
      const QString& nombre = datOrigen->fields().at(i).name;
      // A seller's key never leaves the window.
      if (vendedores && nombre.compare(QLatin1String("Clave"), Qt::CaseInsensitive) == 0) continue;
      // Fields Id 7 and Nombre Ana give "Id=7|Nombre=Ana". Unlike ValorDev, these texts do not
      // take the layout's column format.
      pares << nombre + QLatin1Char('=') + TextoCelda(datOrigen->value(i));
    }
    RegOF = pares.join(QLatin1Char('|'));
  });
  // Set before hiding, so that keys still arriving do nothing.
  Cerrando = true;
  hide();
  QDialog::done(Accepted);
}

void OrigenFilas::reject() {
  // Qt also calls reject() when a dialog is closed by its window. If Cerrando is already set, a
  // choice made by aceptar() keeps its DevolvioDato and ValorDev.
  if (!Cerrando) {
    DevolvioDato = false;
    ValorDev.clear();
    Cerrando = true;
  }
  hide();
  QDialog::reject();
}
