#include "ZerbatSQL/items/DialogoItemsComun.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "ZerbatSQL/items/MarcoItems.h"
#include "ZerbatSQL/items/MoverLinea.h"
#include "ZerbatSQL/items/NumerosItems.h"
#include "ZerbatSQL/items/ValoresLinea.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/ConexionLista.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ValoresCampo.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/MensajesApp.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/VbError.h"

using zbt::recordset::RecordsetPtr;

namespace {

// The commands that work without any row.
bool SinFilas(int i) {
  namespace C = ComandoItems;
  return i == C::Nuevo || i == C::Cancelar || i == C::Guardar || i == C::Salir;
}

}  // namespace

const QString DialogoItemsComun::kSinProducto =
    QStringLiteral("Falta el producto de la línea: digite su código o búsquelo con F11 antes de guardar");

DialogoItemsComun::DialogoItemsComun(const ReglasItems& reglas, QWidget* parent) : DialogoItems(parent), reglas_(reglas) {}

zbt::ado::ZbtADO& DialogoItemsComun::ED() const {
  if (FrmPadre && FrmPadre->Botones().EntornoDatos()) return *FrmPadre->Botones().EntornoDatos();
  return *contexto_.ED;
}
Vigencia DialogoItemsComun::LeerDocumento(bool Bloquear) {
  if (!FrmPadre || !FrmPadre->Botones().FrmCfg || Llave.isNull() || Llave.toString().isEmpty()) return Vigencia::Vigente;
  const auto& m = FrmPadre->Botones().FrmCfg->SeccionM();
  if (m.TablaPri.trimmed().isEmpty() || m.LlaveUnica.trimmed().isEmpty()) return Vigencia::Vigente;
  zbt::ado::ZbtADO& ed = ED();
  if (!marcas_) marcas_ = LeerMarcasDocumento(ed, m.TablaPri);
  if (!marcas_) return Vigencia::SinLeer;
  // A pre-approved document takes a line only through its edit, which
  // reverts the pre-approval first: the day's figures were made without it.
  return VigenciaDocumento(ed, m.TablaPri, m.LlaveUnica, Llave.toString(), Bloquear, *marcas_);
}

bool DialogoItemsComun::AvisarDocumento(Vigencia v) {
  if (v == Vigencia::Eliminado)
    zbt::ui::message(QStringLiteral("Este documento ya no existe: otro puesto lo eliminó mientras se digitaban sus líneas.\r\n"
                                    "No se guardó ningún cambio."),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation);
  else if (v == Vigencia::Aprobado)
    zbt::ui::message(QStringLiteral("Este documento ya fué APROBADO y no se puede modificar"));
  else if (v == Vigencia::PreAprobado)
    // The dialog is open while its document is edited: that edit began
    // before the pre-approval and reverted nothing.
    zbt::ui::message(RazonDocumento(v, FrmPadre && (FrmPadre->Botones().EsEditado() || FrmPadre->Botones().EsNuevo())),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation);
  return v == Vigencia::Eliminado || v == Vigencia::Aprobado || v == Vigencia::PreAprobado;
}

// A document that cannot be read now is left to the write's own guard.
bool DialogoItemsComun::DocumentoVigente() { return !AvisarDocumento(LeerDocumento(false)); }

DialogoItemsComun::EnDocumento DialogoItemsComun::EscribirEnDocumento(const std::function<bool()>& escribir) {
  Vigencia leida = Vigencia::Vigente;
  const bool ok = zbt::ado::GuardarTodoOnada(ED(), [&] {
    leida = LeerDocumento(true);
    return leida == Vigencia::Vigente && escribir();
  });
  if (ok) return EnDocumento::Escrito;
  // Told once the row is let go.
  return AvisarDocumento(leida) ? EnDocumento::Rechazado : EnDocumento::Fallido;
}

zbt::ado::ZbtADO& DialogoItemsComun::EDSesion() const { return contexto_.sesion->ED(); }
ZbtVistas& DialogoItemsComun::Vistas() const { return VistasApp(*contexto_.sesion); }

QString DialogoItemsComun::Posicion(const RecordsetPtr& rs, bool comoViene) {
  // A recordset still closed after its recovery was given up has no
  // position to show; asking it would throw out of the button's handler.
  if (!rs || !rs->isOpen()) return QStringLiteral("0 / 0");
  qint64 p = rs->absolutePosition();
  if (!comoViene && p < 0) p = 0;
  return QString::number(p) + QStringLiteral(" / ") + QString::number(rs->recordCount());
}

void DialogoItemsComun::cmdBD_Click(int Index) {
  if (Index == ComandoItems::Salir) {
    Salir();
    return;
  }
  if (Index == ComandoItems::Guardar && LineaEnMano() && !ConProducto()) return;
  // The line in hand waits for a connection that comes back: found closed,
  // it is opened again before the save (quietly, else the user is asked);
  // refused, the line stays in hand.
  if (Index == ComandoItems::Guardar && LineaEnMano() && !ConexionParaLinea(ED())) return;
  const bool filaActual = RsPrimary && RsPrimary->isOpen() && RsPrimary->recordCount() > 0 && !RsPrimary->bof() && !RsPrimary->eof();
  if (((Index == ComandoItems::Guardar && LineaEnMano()) || (Index == ComandoItems::Eliminar && filaActual)) && !DocumentoVigente())
    return;
  bool refrescar = true;
  const auto r = CorrerComando(Index, [&] {
    if ((!RsPrimary || RsPrimary->recordCount() < 1) && !SinFilas(Index)) return;
    if (Index >= ComandoItems::Primero && Index <= ComandoItems::Ultimo) {
      MoverLinea(*RsPrimary, Index);
      MostrarLinea(Index);
    } else refrescar = Comando(Index);
  });
  if (!r || !refrescar) return;
  switch (reglas_.posicion) {
    case ReglasItems::Posicion::ComoViene:
      SetPanel(1, Posicion(RsPrimary, true));
      break;
    case ReglasItems::Posicion::DesdeCero:
      SetPanel(1, Posicion(RsPrimary, false));
      break;
    case ReglasItems::Posicion::SoloSiSigue:
      if (*r == zbt::ui::StepResult::Aborted || !RsPrimary) return;
      SetPanel(1, QString::number(RsPrimary->absolutePosition()) + QStringLiteral(" / ") + QString::number(RsPrimary->recordCount()));
      break;
  }
}

std::optional<zbt::ui::StepResult> DialogoItemsComun::CorrerComando(int, const std::function<void()>& paso) {
  return zbt::ui::runStep([&]() -> std::optional<zbt::ui::StepError> {
    try {
      paso();
    } catch (const zbt::vb::VbError& e) {
      return zbt::ui::StepError{e.number(), e.description(), {}};
    }
    return std::nullopt;
  });
}

void DialogoItemsComun::EmpezarLinea() {
  EstadoBotones(QStringLiteral("Edicion"));
  txtCodigo->setFocus();
  cmdBD[ComandoItems::Guardar]->setDefault(false);
  lblProducto->clear();
  codigoValido_.clear();
  Mostrar(true);
}

// Browsing first: the field controls show a value formatted only outside
// editing, and the caption is the shown line's, found again by its lookup.
void DialogoItemsComun::CancelarLinea() {
  SoltarLinea();
  EstadoBotones(QStringLiteral("Navegacion"));
  lblProducto->clear();
  MostrarLinea(-1);
}

void DialogoItemsComun::Reubicar(zbt::recordset::Recordset& rs, qint64 posicion) {
  if (rs.recordCount() < 1) return;
  if (posicion > rs.recordCount()) rs.moveLast();
  else rs.setAbsolutePosition(posicion);
}

// Leaving hides the dialog; the opener reads Imprimir and deletes it.
void DialogoItemsComun::Salir() {
  if (!reglas_.salirPregunta && LineaEnMano()) return;
  if (!PuedeCerrar()) return;
  cerrando_ = true;
  accept();
}

// Closing with a line in hand asks first; "Regresar al documento" keeps the
// dialog open as it was.
bool DialogoItemsComun::PuedeCerrar() {
  if (ErrorCarga || cargaDetenida_ || !LineaEnMano()) return true;
  if (PreguntaCerrarConLinea() != 0) return false;
  cmdBD_Click(ComandoItems::Cancelar);
  return true;
}

void DialogoItemsComun::closeEvent(QCloseEvent* e) {
  if (!cerrando_ && !PuedeCerrar()) {
    e->ignore();
    return;
  }
  cerrando_ = true;
  DialogoItems::closeEvent(e);
}

// Escape: with a line in hand it cancels the line, otherwise it leaves.
void DialogoItemsComun::reject() {
  if (LineaEnMano()) {
    cmdBD_Click(ComandoItems::Cancelar);
    return;
  }
  cerrando_ = true;
  DialogoItems::reject();
}

// A load that failed is told as the dialog shows, and the dialog closes (the
// opener's modal show returns at once); one stopped on purpose closes untold.
void DialogoItemsComun::showEvent(QShowEvent* e) {
  DialogoItems::showEvent(e);
  if (cerrando_ || (!ErrorCarga && !cargaDetenida_)) return;
  cerrando_ = true;
  const bool contar = !cargaDetenida_;
  QTimer::singleShot(0, this, [this, contar] {
    if (contar) zbt::ui::message(reglas_.errorCarga);
    DialogoItems::reject();
  });
}

QString DialogoItemsComun::Panel(int n) const { return n >= 1 && n <= int(paneles_.size()) ? paneles_[size_t(n - 1)]->text() : QString(); }

void DialogoItemsComun::CrearPaneles(QStatusBar* barra, std::initializer_list<int> anchos) {
  for (int ancho : anchos) {
    auto* l = new QLabel(barra);
    l->setMinimumWidth(zbt::ui::twipsToPixels(ancho));
    barra->addWidget(l);
    paneles_.push_back(l);
  }
}

void DialogoItemsComun::SetPanel(int n, const QString& texto) {
  if (n >= 1 && n <= int(paneles_.size())) paneles_[size_t(n - 1)]->setText(texto);
}

bool DialogoItemsComun::Permitido(int Index) const {
  const auto detalle = FrmCfg ? FrmCfg->SeccionDPtr() : nullptr;
  if (!detalle) return true;
  if (Index == ComandoItems::Nuevo) return detalle->PermitirADD;
  if (Index == ComandoItems::Editar) return detalle->PermitirEDIT;
  if (Index == ComandoItems::Eliminar) return detalle->PermitirDELETE;
  return true;
}

std::optional<bool> DialogoItemsComun::EstadoComun(const QString& Modo) {
  const QString modo = Modo.toUpper();
  const bool edicion = modo == QLatin1String("EDICION");
  if (!edicion && modo != QLatin1String("NAVEGACION")) return std::nullopt;
  namespace C = ComandoItems;
  for (int i = C::Primero; i <= C::Eliminar; ++i) {
    const bool deLinea = i == C::Cancelar || i == C::Guardar;
    cmdBD[i]->setEnabled(edicion ? deLinea : (!deLinea && Permitido(i)));
  }
  BloquearCodigo(txtCodigo, !edicion);
  return edicion;
}

// A locked box shows the window's colour behind its text, as a label does:
// what is typed there while browsing goes nowhere, and the box says so.
void DialogoItemsComun::BloquearCodigo(QLineEdit* caja, bool bloqueada) {
  caja->setReadOnly(bloqueada);
  QPalette p = caja->palette();
  p.setColor(QPalette::Base, bloqueada ? p.color(QPalette::Window) : QApplication::palette(caja).color(QPalette::Base));
  caja->setPalette(p);
}

// A line is written for a product: with the code box empty the save is
// refused, told, and the cursor goes back to the box.
bool DialogoItemsComun::ConProducto() {
  if (!txtCodigo->text().trimmed().isEmpty()) return true;
  zbt::ui::message(kSinProducto, zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, QStringLiteral("Falta el producto"));
  txtCodigo->setFocus();
  return false;
}

// A line is written only when every value it writes reads as its field's
// type: the first that does not is told by its field's caption, and the
// line stays in hand as typed, nothing written.
bool DialogoItemsComun::ValoresLegibles(const zbt::app::cSeccion& seccion) {
  const auto ilegible = seccion.CampoNoLegible();
  if (!ilegible) return true;
  const zbt::app::cCampo& c = *ilegible->campo;
  const QString campo = c.Titulo.trimmed().isEmpty() ? c.Nombre : c.Titulo.trimmed();
  zbt::ui::message(zbt::app::mensajes::valorIlegible(ilegible->valor.toString(), campo, c.Clase), zbt::ui::Buttons::Ok,
                   zbt::ui::Icon::Exclamation, zbt::app::mensajes::kTituloValorIlegible);
  return false;
}

// A line's amount that reads as a number but that no amount holds (twenty
// digits, a fifth decimal) is refused by its field's caption and the limit,
// the line left in hand: read as another value it priced the line at 0, and
// the price box given back then held the list price, which was stored. One
// that is an amount is held to its column on every digit, and to its role's
// rules (ValoresLinea.h: a unit value not negative, a discount a fraction).
bool DialogoItemsComun::MontosEnLimite(const zbt::app::cSeccion& seccion) {
  for (const char* nombre : {"Cant", "ValorUnit", "DtoDir"}) {
    zbt::app::cCampoPtr cmp;
    if (!seccion.Campos().ExisteCmp(QString::fromLatin1(nombre), cmp) || !cmp) continue;
    const auto literal = zbt::ado::LiteralLinea(cmp->ValorActual(), zbt::ado::TipoValor::Numero);
    const auto numero = literal ? zbt::vb::Decimal::parse(*literal) : std::nullopt;
    if (!numero) continue;
    const QString campo = cmp->Titulo.trimmed().isEmpty() ? cmp->Nombre : cmp->Titulo.trimmed();
    const QString aviso = RechazoNumeroLinea(*numero, cmp->ValorActual().toString(), campo, QString::fromLatin1(nombre),
                                             LimiteColumna(cmp->TablaAct, cmp->CampoAct));
    if (aviso.isEmpty()) continue;
    zbt::ui::message(aviso, zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, zbt::app::mensajes::kTituloValorIlegible);
    return false;
  }
  return true;
}

// A text of the line (a description, a note a company's own section
// writes) is held to its column as the record toolbar holds a master's:
// the first that does not fit is told by its field's caption, the line left
// in hand as typed.
bool DialogoItemsComun::TextosEnColumna(const zbt::app::cSeccion& seccion) {
  for (const auto& [tabla, cmp] : seccion.CamposPorEscribir()) {
    if (!zbt::ado::EsTipoTexto(cmp->Clase) && cmp->Clase != zbt::ado::TipoValor::Otro) continue;
    if (!columnas_) columnas_.emplace(&ED());
    const QString campo = cmp->Titulo.trimmed().isEmpty() ? cmp->Nombre : cmp->Titulo.trimmed();
    const QString aviso = RechazoTextoLinea(cmp->ValorActual().toString(), campo, columnas_->De(tabla, cmp->CampoAct));
    if (aviso.isEmpty()) continue;
    zbt::ui::message(aviso, zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, zbt::app::mensajes::kTituloValorIlegible);
    return false;
  }
  return true;
}

std::optional<LimiteNumero> DialogoItemsComun::LimiteColumna(const QString& tabla, const QString& columna) {
  if (tabla.trimmed().isEmpty() || columna.trimmed().isEmpty()) return std::nullopt;
  if (!columnas_) columnas_.emplace(&ED());
  return columnas_->Numero(tabla, columna);
}

QString DialogoItemsComun::RechazoEnLinea(const QString& tabla, const QString& columna, const QString& texto, const QString& campo,
                                          bool comoMonto) {
  return RechazoTecleadoLinea(texto, campo, columna, LimiteColumna(tabla, columna), comoMonto);
}

// F11 the search, F2 edit, F3 new (browsing) or the new-record window's new
// record, F6 edit (browsing) or its record of the typed code, Enter; letters
// are typed in capitals.
bool DialogoItemsComun::TeclaCodigo(QKeyEvent* k) {
  const bool modificador = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const bool conVentana = !reglas_.ventanaProducto.isEmpty();
  switch (k->key()) {
    case Qt::Key_F11:
      Buscar(modificador);
      return true;
    case Qt::Key_F2:
      Ordenar(ComandoItems::Editar);
      return true;
    case Qt::Key_F3:
      if (!LineaEnMano()) Ordenar(ComandoItems::Nuevo);
      else if (conVentana) AbrirProducto(1);
      return true;
    case Qt::Key_F6:
      if (!conVentana) break;
      if (!LineaEnMano()) Ordenar(ComandoItems::Editar);
      else AbrirProducto(2);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      EnterCodigo();
      return true;
    default:
      break;
  }
  const QString t = k->text();
  if (t.size() == 1 && t[0] >= u'a' && t[0] <= u'z' && !txtCodigo->isReadOnly()) {
    txtCodigo->insert(t.toUpper());
    if (auto* g = cmdBD[ComandoItems::Guardar]) g->setDefault(false);
    PresionoF1 = false;
    CodigoTecleado();
    return true;
  }
  return false;
}

// The new-record window for a new record (1) or the typed code (2); the
// code it hands back goes to the code box.
void DialogoItemsComun::AbrirProducto(int Modo) {
  PresionoF1 = true;
  QString clase = QStringLiteral("FrmNR"), devuelto;
  if (OpenNR(reglas_.ventanaProducto, clase, devuelto, Modo, txtCodigo->text())) {
    txtCodigo->setText(devuelto);
    CodigoTecleado();
  }
  PresionoF1 = false;
}

void DialogoItemsComun::CrearCajaCodigo(QWidget* marco, int l, int t, int w, int h, const std::function<void()>& alEditar) {
  txtCodigo = new QLineEdit(marco);
  txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
  txtCodigo->setGeometry(zbt::ui::twipsRect(l, t, w, h));
  txtCodigo->setFont(QFont(QStringLiteral("Times New Roman"), 24));
  txtCodigo->setAlignment(Qt::AlignCenter);
  txtCodigo->setFrame(false);
  BloquearCodigo(txtCodigo, true);
  txtCodigo->installEventFilter(this);
  connect(txtCodigo, &QLineEdit::textEdited, this, [this, alEditar] {
    cmdBD[ComandoItems::Guardar]->setDefault(false);
    PresionoF1 = false;
    if (alEditar) alEditar();
  });
}

void DialogoItemsComun::CodigoConFoco() {
  cmdBD[ComandoItems::Guardar]->setDefault(false);
  PresionoF1 = false;
  QTimer::singleShot(0, txtCodigo, &QLineEdit::selectAll);
}

// Leaving with a code not found keeps the focus in the box.
void DialogoItemsComun::CodigoSinFoco(QEvent* e) {
  if (cerrando_) return;
  auto* f = static_cast<QFocusEvent*>(e);
  if (f->reason() != Qt::PopupFocusReason && f->reason() != Qt::ActiveWindowFocusReason && !ValidarCodigo())
    QTimer::singleShot(0, txtCodigo, [this] { txtCodigo->setFocus(); });
}
