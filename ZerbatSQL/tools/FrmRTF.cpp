/*
 * Shows and edits the text column of a recordset row by row, with two states, browsing and
 * editing, that FijarEstado switches through the buttons and the editor's lock. The field names
 * must be set before the data set, because setDataSet at once reads the key, loads the text and
 * builds the parameters for new rows. Typed text stays in the editor until Guardar writes it to
 * the recordset; textoGuardado_ holds what Cancelar puts back. Moves of the recordset come back
 * through Rs_MoveComplete, which keeps the key and the caption current.
 */
#include "ZerbatSQL/tools/FrmRTF.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextOption>
#include <QToolButton>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/data/AyudasRecordset.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/IconosEstandar.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowFactory.h"

using zbt::recordset::RecordsetError;
using zbt::ui::twipsToPixels;

namespace {

constexpr int kAltoBarra = 615;  // the toolbar strip, in twips
constexpr int kLadoBoton = 450;

// One toolbar button: its index is at once its place in botones_, part of its object name and the
// command that cmdBD_Click receives.
struct DefBoton {
  int indice;
  const char* consejo;
  QStyle::StandardPixmap icono;
};

// Three groups, left to right: browse, change, print.
const DefBoton kBotones[] = {
    {FrmRTF::kPrimero, "Primer registro", QStyle::SP_MediaSkipBackward},
    {FrmRTF::kAnterior, "Registro anterior", QStyle::SP_MediaSeekBackward},
    {FrmRTF::kSiguiente, "Registro Siguiente", QStyle::SP_MediaSeekForward},
    {FrmRTF::kUltimo, "Ultimo registro", QStyle::SP_MediaSkipForward},
    {FrmRTF::kNuevo, "Nuevo registro", QStyle::SP_FileIcon},
    {FrmRTF::kEditar, "Editar registro", QStyle::SP_FileDialogContentsView},
    {FrmRTF::kCancelar, "Cancelar", QStyle::SP_DialogCancelButton},
    {FrmRTF::kGuardar, "Guardar", QStyle::SP_DialogSaveButton},
    {FrmRTF::kVistaPreliminar, "Vista Preliminar", QStyle::SP_FileDialogDetailedView},
    {FrmRTF::kImprimir, "Imprimir", QStyle::SP_DialogApplyButton},
};

// True also for an empty recordset, which stands at both ends; reading or editing a row is refused
// then.
bool SinFilaActual(const zbt::recordset::Recordset& rs) { return rs.bof() || rs.eof(); }

// "12RsMenu" is shown as "RsMenu": a key led by a module number shows the
// rest; any other key is shown whole.
QString TituloDeLlave(const QString& llave) {
  // The comparison is between texts, not numbers: "00" sorts before "01", so a key led by it is
  // shown whole.
  const QString dos = llave.trimmed().left(2);
  if (dos.size() == 2 && dos >= QLatin1String("01") && dos <= QLatin1String("99")) return llave.mid(2);
  return llave;
}

}  // namespace

FrmRTF::FrmRTF(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmRTF"));
  // The controls must exist before FijarEstado, which reaches four buttons and the editor without
  // checking them.
  Construir();
  // Loading: browse state, a locked editor.
  FijarEstado(false);
  setWindowTitle(QStringLiteral("Variables del Sistema"));
}

FrmRTF::~FrmRTF() = default;

void FrmRTF::RecibirContexto(const ContextoVentana& contexto) { contexto_ = contexto; }

void FrmRTF::Construir() {
  setWindowTitle(QStringLiteral("RTF"));
  Picture1_ = new QWidget(this);
  Picture1_->setObjectName(QStringLiteral("Picture1"));
  int x = twipsToPixels(60);
  // Stays -1 until the first button is placed, so no separator can be drawn ahead of the first
  // group.
  int anterior = -1;
  for (const DefBoton& b : kBotones) {
    // A vertical line between the groups.
    if (anterior >= 0 && (b.indice == kNuevo || b.indice == kVistaPreliminar)) {
      auto* linea = new QFrame(Picture1_);
      linea->setFrameShape(QFrame::VLine);
      linea->setGeometry(x + twipsToPixels(30), twipsToPixels(60), twipsToPixels(30), twipsToPixels(kLadoBoton));
      // Makes room for the separator: the line starts 30 twips in and is 30 wide, which leaves 60
      // before the next button.
      x += twipsToPixels(120);
    }
    auto* boton = new QToolButton(Picture1_);
    boton->setObjectName(QStringLiteral("cmdBD(%1)").arg(b.indice));
    boton->setToolTip(QString::fromUtf8(b.consejo));
    boton->setIcon(zbt::ui::iconoEstandar(this, b.icono));
    boton->setAutoRaise(true);
    boton->setGeometry(x, twipsToPixels(80), twipsToPixels(kLadoBoton), twipsToPixels(kLadoBoton));
    const int indice = b.indice;
    connect(boton, &QToolButton::clicked, this, [this, indice] { cmdBD_Click(indice); });
    // Indexes 8 to 13 have no button, so those places in the array stay null.
    botones_[size_t(b.indice)] = boton;
    x += twipsToPixels(kLadoBoton);
    anterior = b.indice;
  }
  fuente_ = new QPushButton(QStringLiteral("Fuente"), Picture1_);
  fuente_->setObjectName(QStringLiteral("Command1"));
  fuente_->setGeometry(x + twipsToPixels(240), twipsToPixels(120), twipsToPixels(1000), twipsToPixels(375));
  connect(fuente_, &QPushButton::clicked, this, &FrmRTF::Command1_Click);

  doc_ = new QPlainTextEdit(this);
  doc_->setObjectName(QStringLiteral("doc"));
  // Lines never wrap at the window's edge: a definition line stays one line.
  doc_->setLineWrapMode(QPlainTextEdit::NoWrap);
  resize(twipsToPixels(9000), twipsToPixels(6000));
}

QToolButton* FrmRTF::cmdBD(int Index) const {
  // Null for an index outside the array and also for the unused places inside it, so callers must
  // check the answer.
  return Index >= 0 && Index < int(botones_.size()) ? botones_[size_t(Index)] : nullptr;
}

// There is no separate flag: the state is read from the buttons, so whatever changes their
// enabling also decides whether closing asks about unsaved work.
bool FrmRTF::EnEdicion() const { return botones_[kCancelar]->isEnabled() || botones_[kGuardar]->isEnabled(); }

// Browsing: new row and edit offered, the editor locked; editing: only
// cancel and save, the editor open.
void FrmRTF::FijarEstado(bool edicion) {
  botones_[kNuevo]->setEnabled(!edicion);
  botones_[kEditar]->setEnabled(!edicion);
  botones_[kCancelar]->setEnabled(edicion);
  botones_[kGuardar]->setEnabled(edicion);
  doc_->setReadOnly(!edicion);
}

void FrmRTF::setDataSet(const zbt::recordset::RecordsetPtr& rs) {
  // The former recordset may live on with its opener; without this its moves would go on calling
  // this window.
  if (movimientos_) disconnect(movimientos_);
  Rs_ = rs;
  if (!Rs_) {
    zbt::ui::message(QStringLiteral("No se pudo abrir el DataSet"));
    return;
  }
  // Connected before the positioning below, so that a moveFirst made there already updates the key
  // and the caption.
  movimientos_ = connect(Rs_.get(), &zbt::recordset::Recordset::moveComplete, this, &FrmRTF::Rs_MoveComplete);
  // An empty set ends here, before ArmarParametros, so with a first data set that is empty
  // NuevoRegistro finds no parameters and does nothing.
  if (Rs_->recordCount() <= 0) {
    MensajeEstado(QStringLiteral("No hay registros para mostrar"), 1);
    return;
  }
  // A recordset already standing on a row keeps its place, and since no move happens the key and
  // caption are refreshed by a direct call; without a row it goes to the first.
  const qint64 pos = Rs_->absolutePosition();
  if (pos == zbt::recordset::adPosUnknown || pos == zbt::recordset::adPosBOF || pos == zbt::recordset::adPosEOF)
    Rs_->moveFirst();
  else
    Rs_MoveComplete();
  CargarTextoActual();
  ArmarParametros();
}

// Every column but the text one, typed as the report dialogs type them; the
// values typed for a new row stay for the next one.
void FrmRTF::ArmarParametros() {
  // A fresh list for each data set, so columns and values of an earlier one cannot linger.
  parametros_ = std::make_unique<zbt::basic::ZbtParametros>();
  for (const auto& campo : Rs_->fields()) {
    if (campo.name.compare(campoRtf_, Qt::CaseInsensitive) == 0) continue;
    parametros_->Add(campo.name, TipoCampoReporte(campo.type), QString(), QVariant(), QString(), QVariant(), false,
                     QString(), QString());
  }
}

void FrmRTF::CargarTextoActual() {
  doc_->setPlainText(Rs_ && !SinFilaActual(*Rs_) ? zbt::ado::zbtAdoBL().CargarTexto(Rs_, campoRtf_) : QString());
}

void FrmRTF::cmdBD_Click(int Index) {
  // Browsing goes ahead of the null check because Navegar makes its own and must still bring the
  // window back to the browsing state.
  if (Index >= kPrimero && Index <= kUltimo) return Navegar(Index);
  // Cancelar and Guardar use the recordset without checking it; this line covers them here.
  if (!Rs_) return;  // nothing to change without a data set
  switch (Index) {
    case kNuevo: NuevoRegistro(); break;
    case kEditar:
      if (SinFilaActual(*Rs_)) return;
      // Kept before the editor opens, so that Cancelar can restore the text as it was.
      textoGuardado_ = doc_->toPlainText();
      FijarEstado(true);
      break;
    case kCancelar: Cancelar(); break;
    case kGuardar: Guardar(); break;
    default: break;
  }
}

void FrmRTF::Navegar(int Index) {
  if (Rs_ && Rs_->recordCount() > 0) {
    // A row added and not saved is given up: browsing ends an edit unsaved.
    if (Rs_->editMode() != zbt::recordset::adEditNone) Rs_->cancelUpdate();
    // Read after the cancelled update, because giving up an added row can change the current
    // position.
    const qint64 pos = Rs_->absolutePosition();
    switch (Index) {
      case kPrimero: Rs_->moveFirst(); break;
      case kAnterior:
        // Stops at the first row instead of stepping to BOF. The next case does likewise: in a set
        // of 5 rows, position 5 does not move. The text is reloaded either way, which drops
        // unsaved typing.
        if (pos > 1 && !Rs_->bof()) Rs_->movePrevious();
        break;
      case kSiguiente:
        if (pos < Rs_->recordCount() && !Rs_->eof()) Rs_->moveNext();
        break;
      case kUltimo: Rs_->moveLast(); break;
    }
    CargarTextoActual();
  }
  textoGuardado_ = doc_->toPlainText();
  FijarEstado(false);
}

void FrmRTF::NuevoRegistro() {
  if (!parametros_) return;  // an empty data set offers no columns to fill
  PeticionParametros peticion;
  peticion.Parametros = parametros_.get();
  peticion.Dueno = this;
  if (!MostrarDialogoParametros(peticion)) {
    // A cancelled dialog empties the default values of the parameters, counted from 1.
    for (int i = 1; i <= parametros_->Count(); ++i) parametros_->Item(i).setValorPred(QVariant());
    return;
  }
  // The key column must be among the parameters, which leave out the text column; a wrong field
  // name is caught here, before a row is added.
  if (!parametros_->Existe(campoLlave_)) {
    zbt::ui::message(QStringLiteral("Ocurrió un error inesperado. El nombre del campo llave no concuerda"));
    return;
  }
  const QString llave = parametros_->Item(campoLlave_).Valor().toString();
  // A blank key adds no row and gives no message.
  if (llave.trimmed().isEmpty()) return;
  try {
    // The row is only pending after this block: Guardar sends it with update, and Cancelar,
    // browsing or a refused value drops it.
    Rs_->addNew();
    for (int i = 1; i <= parametros_->Count(); ++i) {
      const auto& p = parametros_->Item(i);
      Rs_->setValue(p.Nombre, p.Valor());
    }
  } catch (const RecordsetError& e) {
    // A value the column cannot take: the row is given up and said why.
    if (Rs_->editMode() != zbt::recordset::adEditNone) Rs_->cancelUpdate();
    zbt::ui::message(e.description());
    return;
  }
  llave_ = llave;
  FijarEstado(true);
  doc_->clear();
  textoGuardado_.clear();
}

bool FrmRTF::Guardar() {
  // An added row may not yet count as a current one, for example in a set that was empty, so a
  // pending addition is let through. Otherwise, without a row, nothing is written.
  if (SinFilaActual(*Rs_) && Rs_->editMode() != zbt::recordset::adEditAdd) return false;
  try {
    Rs_->setValue(campoRtf_, doc_->toPlainText());
    Rs_->update();
  } catch (const RecordsetError& e) {
    // The edit stays open with the typed text: the user corrects and saves
    // again, or cancels.
    const QString motivo = contexto_.ED && !contexto_.ED->LastErrorDesc().isEmpty() ? contexto_.ED->LastErrorDesc()
                                                                                    : e.description();
    zbt::ui::message(motivo, zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical);
    return false;
  }
  // Only after update succeeds does the typed text become the one Cancelar returns to.
  textoGuardado_ = doc_->toPlainText();
  FijarEstado(false);
  // Saving need not move the recordset, so the key and caption are refreshed by hand, which
  // matters for a row just added.
  Rs_MoveComplete();
  return true;
}

void FrmRTF::Cancelar() {
  // A plain edit touches the recordset only on saving, so there may be nothing pending; a new row
  // or a refused save does leave something to undo.
  if (Rs_->editMode() != zbt::recordset::adEditNone) Rs_->cancelUpdate();
  doc_->setPlainText(textoGuardado_);
  FijarEstado(false);
}

void FrmRTF::Rs_MoveComplete() {
  if (!Rs_ || SinFilaActual(*Rs_)) return;
  try {
    const QVariant v = Rs_->value(campoLlave_);
    // An empty or null key leaves the former key and caption in place.
    if (!v.isValid() || v.toString().isEmpty()) return;
    llave_ = v.toString();
    setWindowTitle(TituloDeLlave(llave_));
  } catch (const RecordsetError&) {
    // The caption keeps its last value.
  }
}

void FrmRTF::Command1_Click() {
  const auto f = zbt::ui::dialogs().pickFont(doc_->font());
  if (!f) return;  // cancelled: the editor keeps its font
  QFont nuevo = doc_->font();
  // Only the family is taken over; the size and style picked in the dialog are ignored.
  nuevo.setFamily(f->family());
  doc_->setFont(nuevo);
}

void FrmRTF::closeEvent(QCloseEvent* evento) {
  if (!EnEdicion()) return evento->accept();
  const int r = MsgBoxPersonal(QStringLiteral("¿Que desea hacer"), QStringLiteral("Hay cambios sin guardar"),
                               QStringLiteral("Guardar;Descartar;Volver"), 0, 2);
  // The answers follow the order of the buttons. Whatever is neither save nor discard keeps the
  // window open.
  switch (r) {
    case 0:
      // A save the database refuses keeps the window open on the edit.
      if (Guardar()) return evento->accept();
      return evento->ignore();
    // The pending change is undone before closing, because the opener may still hold the same
    // recordset.
    case 1: Cancelar(); return evento->accept();
    default: return evento->ignore();
  }
}

void FrmRTF::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  const int alto = twipsToPixels(kAltoBarra);
  Picture1_->setGeometry(0, 0, width(), alto);
  const int margen = twipsToPixels(60);
  // At least one pixel each way, since a window smaller than the toolbar and margins would give a
  // negative size.
  doc_->setGeometry(margen, alto + margen, std::max(width() - 2 * margen, 1),
                    std::max(height() - alto - 2 * margen, 1));
}

void RegistrarVentanaFrmRTF() {
  // The factory receives the parent and passes it to the window, so Qt's ownership by parent
  // applies to it.
  zbt::ui::registerWindow(QStringLiteral("FrmRTF"), [](QWidget* p) { return new FrmRTF(p); });
}
