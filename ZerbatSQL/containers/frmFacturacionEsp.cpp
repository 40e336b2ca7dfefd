/*
 * Lets the user prepare and import the purchase workbook of a container and see the imported rows
 * in a read-only grid, beside a page with the lists and buttons for invoices. The buttons and list
 * clicks start their steps through Correr, which drops a new step while another is running;
 * closing the window obeys the same flag. The container being worked on is kept in the session's
 * EstadoFacturacion and not in the window, so the steps pass it to each other there. Rows reach
 * the grid through MostrarRejilla, either from an import or from VerSalida. RecibirContexto has to
 * supply the session before any step touches that state.
 */
#include "ZerbatSQL/containers/frmFacturacionEsp.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTreeWidget>

#include "ZerbatSQL/containers/EstadoFacturacion.h"
#include "ZerbatSQL/containers/ImportacionLibro.h"
#include "ZerbatSQL/containers/PreparacionLibro.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/BotonSalir.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/reports/ImpresionPorRegistro.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

namespace {

const QString kTitulo = QStringLiteral("Facturacion IMP");
// The bar of open windows writes the window's name with its accent.
const QString kTituloBarra = QStringLiteral("Facturación IMP");

// A button of the window: caption, place and size in twips.
struct Boton {
  // Becomes the widget's object name, while texto is what the user reads.
  const char* nombre;
  const char* texto;
  int izquierda, arriba, ancho, alto;
};
const Boton kVincular = {"CmdVincular", "Preparar Datos...", 120, 120, 1935, 735};
const Boton kImportar = {"cmdImportarDatos", "Importar Datos...", 2280, 120, 1935, 735};
const Boton kCompra = {"cmdCompra", "Generar COMPRA", 4560, 120, 2055, 735};
const Boton kVenta = {"cmdVenta", "Preparar VENTAS", 6840, 120, 2055, 735};
// From here on the coordinates are relative to Frame1; the four buttons above are placed inside
// Picture1_.
const Boton kNuevo = {"cmdNuevo", "Nueva FV", 240, 360, 1935, 615};
const Boton kImportarFV = {"ChameleonBtn1", "Importar FV", 2280, 360, 1935, 615};
const Boton kInformes = {"cmdInformes", "Imprimir...", 4320, 360, 1935, 615};

QPushButton* CrearBoton(QWidget* padre, const Boton& b) {
  auto* w = new QPushButton(QString::fromUtf8(b.texto), padre);
  w->setObjectName(QString::fromLatin1(b.nombre));
  w->setGeometry(twipsRect(b.izquierda, b.arriba, b.ancho, b.alto));
  w->setAutoDefault(true);
  return w;
}

// A list with its caption above it; places in twips.
QTreeWidget* CrearLista(QWidget* padre, const char* nombre, const QString& etiqueta, const QStringList& columnas, int izquierda,
                        int ancho) {
  auto* l = new QLabel(etiqueta, padre);
  // The caption ends at 240 + 255 = 495 twips and the list starts at 540, which leaves a gap of 45
  // between them.
  l->setGeometry(twipsRect(izquierda, 240, ancho, 255));
  auto* lista = new QTreeWidget(padre);
  lista->setObjectName(QString::fromLatin1(nombre));
  lista->setRootIsDecorated(false);
  lista->setHeaderLabels(columnas);
  // The columns share the list's width: nothing to scroll sideways for.
  lista->header()->setSectionResizeMode(QHeaderView::Stretch);
  lista->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list ends at 540 + 4815 = 5355 twips, just above the button frame that
  // ConstruirFacturacion puts at 5520.
  lista->setGeometry(twipsRect(izquierda, 540, ancho, 4815));
  return lista;
}

}  // namespace

frmFacturacionEsp::frmFacturacionEsp(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmFacturacionEsp"));
  setWindowTitle(kTitulo);
  setProperty("TituloBarra", kTituloBarra);
  // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent finds the
  // children that Construir creates next.
  resize(twipsRect(0, 0, 13245, 9345).size());
  Construir();
}

frmFacturacionEsp::~frmFacturacionEsp() = default;

void frmFacturacionEsp::Construir() {
  Picture1_ = new QFrame(this);
  Picture1_->setObjectName(QStringLiteral("Picture1"));
  Picture1_->setFrameShape(QFrame::StyledPanel);
  CmdVincular_ = CrearBoton(Picture1_, kVincular);
  cmdImportarDatos_ = CrearBoton(Picture1_, kImportar);
  cmdCompra_ = CrearBoton(Picture1_, kCompra);
  cmdVenta_ = CrearBoton(Picture1_, kVenta);
  cmdSalir_ = CrearBotonSalir(Picture1_);
  RecibirTeclas(this);
  connect(CmdVincular_, &QPushButton::clicked, this, [this] { Correr(&frmFacturacionEsp::CmdVincular_Click); });
  connect(cmdImportarDatos_, &QPushButton::clicked, this, [this] { Correr(&frmFacturacionEsp::cmdImportarDatos_Click); });
  connect(cmdCompra_, &QPushButton::clicked, this, [this] { Correr(&frmFacturacionEsp::cmdCompra_Click); });
  connect(cmdVenta_, &QPushButton::clicked, this, [this] { Correr(&frmFacturacionEsp::cmdVenta_Click); });
  // Connected directly and not through Correr: Correr would set ocupado_, and closeEvent refuses
  // to close while that flag is set.
  connect(cmdSalir_, &QPushButton::clicked, this, &frmFacturacionEsp::cmdSalir_Click);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  // Created without a parent because addTab hands the page over to the tab widget.
  auto* salida = new QWidget;
  FraDoc_ = new QGroupBox(QStringLiteral("Documentos: "), salida);
  FraDoc_->setObjectName(QStringLiteral("FraDoc"));
  FraDoc_->move(twipsToPixels(120), twipsToPixels(120));
  RejillaDoc_ = new RejillaEsp(FraDoc_);
  RejillaDoc_->setObjectName(QStringLiteral("RejillaDoc"));
  RejillaDoc_->move(twipsToPixels(200), twipsToPixels(300));
  RejillaDoc_->setTituloSup(QString());
  RejillaDoc_->setTituloInf(QString());
  RejillaDoc_->ModoBt(false);
  tabs_->addTab(salida, QStringLiteral("Salida: "));
  auto* facturacion = new QWidget;
  ConstruirFacturacion(facturacion);
  tabs_->addTab(facturacion, QStringLiteral("Facturacion"));
  // The window opens on the invoicing page; MostrarRejilla switches to page 0 when there are rows
  // to show.
  tabs_->setCurrentIndex(1);
}

void frmFacturacionEsp::ConstruirFacturacion(QWidget* pagina) {
  LstMarcas_ = CrearLista(pagina, "LstMarcas", QStringLiteral("Marcas"), {QStringLiteral("Marca")}, 240, 2535);
  // The goods still to invoice: one entry per container row, named by its
  // item, without column headers.
  LstPrivAsig_ = CrearLista(pagina, "LstPrivAsig", QStringLiteral("Mcia Disponible"), {QStringLiteral("Item")}, 3480, 4695);
  LstPrivAsig_->setHeaderHidden(true);
  LstFV_ = CrearLista(pagina, "LstFV", QStringLiteral("Facturas"),
                      {QStringLiteral("Documento"), QStringLiteral("Fecha"), QStringLiteral("Cliente")}, 8880, 3855);
  // The arrows between the lists are drawn as designed and never act.
  const char* const flechas[] = {"<<", "<", ">", ">>"};
  // The column of arrows fills the space between two lists: the goods list ends at 3480 + 4695 =
  // 8175, the arrows span 8235 to 8790, and the invoices start at 8880. Their tops are 1440, 1920,
  // 2400 and 2880, with 105 twips between one arrow and the next.
  for (int i = 0; i < 4; ++i) {
    auto* f = new QPushButton(QString::fromLatin1(flechas[i]), pagina);
    f->setObjectName(QStringLiteral("cmdFlecha_%1").arg(i));
    f->setGeometry(twipsRect(8235, 1440 + i * 480, 555, 375));
    f->setEnabled(false);
  }
  auto* Frame1 = new QGroupBox(pagina);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(twipsRect(240, 5520, 6495, 1095));
  cmdNuevo_ = CrearBoton(Frame1, kNuevo);
  ChameleonBtn1_ = CrearBoton(Frame1, kImportarFV);
  cmdInformes_ = CrearBoton(Frame1, kInformes);
  connect(cmdNuevo_, &QPushButton::clicked, this, [this] { Correr(&frmFacturacionEsp::cmdNuevo_Click); });
  connect(ChameleonBtn1_, &QPushButton::clicked, this, [this] { Correr(&frmFacturacionEsp::ChameleonBtn1_Click); });
  connect(cmdInformes_, &QPushButton::clicked, this, [this] { Correr(&frmFacturacionEsp::cmdInformes_Click); });
  connect(LstMarcas_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    // The text is copied before the step starts, so the step does not depend on the list item
    // still existing if the list is refilled.
    const QString marca = item->text(0);
    Correr([this, marca] { LstMarcas_ItemClick(marca); });
  });
  connect(LstFV_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    // Rows are passed on counted from 1: a click on the first invoice sends 1.
    const int indice = LstFV_->indexOfTopLevelItem(item) + 1;
    Correr([this, indice] { LstFV_ItemClick(indice); });
  });
}

void frmFacturacionEsp::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  RejillaDoc_->RecibirContexto(contexto_);
}

// Returns a reference, so what a step assigns stays in the session's object. The session is
// dereferenced without a check, which makes this usable only after RecibirContexto has delivered
// one.
EstadoFacturacion& frmFacturacionEsp::Estado() const { return contexto_.sesion->Cache<EstadoFacturacion>(); }

// Withdraws the three edit permissions before loading the rows. With no recordset the grid keeps
// what it was showing.
void frmFacturacionEsp::ActualizarRejilla() {
  RejillaDoc_->SePuedeInsertar = false;
  RejillaDoc_->SePuedeActualizar = false;
  RejillaDoc_->SePuedeEliminar = false;
  RejillaDoc_->EsPrincipal = true;
  RejillaDoc_->Modo = 1;
  if (RsRejillaDoc) RejillaDoc_->Cargar(RsRejillaDoc);
}

// Works from the outside in, because the document frame takes its height from the tabs and the
// grid its size from the frame; changing the order would use the sizes of the previous event. At
// the initial height of 9345 twips the tabs end at 60 + 7545 = 7605 and the bottom bar starts at
// 8250. The lower limit of 0 keeps a very small window from producing negative sizes.
void frmFacturacionEsp::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int alto = twipsToPixels(1095);
  Picture1_->setGeometry(0, height() - alto, width(), alto);
  cmdSalir_->setGeometry(std::max(width() - twipsToPixels(800), 0), twipsToPixels(240), twipsToPixels(615), twipsToPixels(615));
  tabs_->setGeometry(twipsToPixels(60), twipsToPixels(60), std::max(width() - twipsToPixels(120), 0),
                     std::max(height() - twipsToPixels(1800), 0));
  FraDoc_->resize(std::max(width() - twipsToPixels(400), 0), std::max(tabs_->height() - twipsToPixels(500), 0));
  RejillaDoc_->resize(std::max(FraDoc_->width() - twipsToPixels(400), 0), std::max(FraDoc_->height() - twipsToPixels(400), 0));
}

void frmFacturacionEsp::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  MaximizarMarco(this, maximizada_);
}

// The exit button is the default and the cancel button (not while a print runs).
void frmFacturacionEsp::keyPressEvent(QKeyEvent* e) {
  // Keys that TeclaSalir does not take continue to the normal handling.
  if (!TeclaSalir(e, cmdSalir_, salirCancela_)) QWidget::keyPressEvent(e);
}

void frmFacturacionEsp::closeEvent(QCloseEvent* e) {
  // ocupado_ is tested first, so during a running step the close is refused without asking the
  // question.
  const bool cerrar = !ocupado_ && zbt::ui::message(QStringLiteral("Esta seguro(a) que desea cerrar esta ventana?"),
                                                    zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question,
                                                    QStringLiteral("Advertencia...")) == zbt::ui::Answer::Yes;
  if (!cerrar) {
    e->ignore();
    return;
  }
  // The lists and recordsets are released only once the user has confirmed; a refused close leaves
  // the window as it was.
  for (QTreeWidget* l : {LstMarcas_, LstPrivAsig_, LstFV_}) l->clear();
  RsRejillaDoc.reset();
  RsFacturas.reset();
  QWidget::closeEvent(e);
}

void frmFacturacionEsp::cmdSalir_Click() {
  // Clicks can arrive in the middle of a step, because the workbook steps process pending events
  // between rows.
  if (ocupado_) return;
  CerrarConMarco(this);
}

// Wraps a member function so that the button steps go through the same guard as the lambdas of the
// lists.
void frmFacturacionEsp::Correr(void (frmFacturacionEsp::*paso)()) {
  Correr([this, paso] { (this->*paso)(); });
}

// Admits one step at a time: a request made while another runs is dropped, not queued. The
// rollback object restores ocupado_ on leaving, also when the step throws, so the window cannot
// stay locked.
void frmFacturacionEsp::Correr(const std::function<void()>& paso) {
  if (ocupado_) return;
  QScopedValueRollback<bool> guardia(ocupado_, true);
  paso();
}

// The container dialog: the container chosen last proposed, the containers
// in process to pick from. Cancelled, the container chosen before stays.
bool frmFacturacionEsp::ElegirSalida(bool* aceptada) {
  // The result says whether there is a container to work with, not whether the dialog was
  // accepted. If A10 was active and the user cancels, the function returns true with A10 still
  // active, and only aceptada tells the difference.
  zbt::basic::ZbtParametros prm;
  prm.Add(QStringLiteral("SALIDA"), QStringLiteral("TEXTO"), QString(), Estado().SalidaActiva,
          QStringLiteral("v_contenedores_proceso"));
  PeticionParametros peticion;
  peticion.Parametros = &prm;
  peticion.Dueno = this;
  peticion.SesionValores = contexto_.sesion.get();
  const bool ok = MostrarDialogoParametros(peticion);
  if (ok) Estado().SalidaActiva = prm.Item(QStringLiteral("SALIDA")).Valor().toString();
  if (aceptada) *aceptada = ok;
  // A code made only of blanks counts as no container.
  return !Estado().SalidaActiva.trimmed().isEmpty();
}

void frmFacturacionEsp::CmdVincular_Click() {
  // The connection is tested first, so without one the container dialog does not open.
  if (!contexto_.ED || !ElegirSalida()) return;
  const zbt::ui::FileResult f = zbt::ui::dialogs().openFile(
      {QStringLiteral("Importar Compra"), QStringLiteral("Excel 2007-2010 (*.xlsx)|*.xlsx|Excel 97-2003 (*.xls)|*.xls"), {}, {}});
  if (f.cancelled() || f.path.isEmpty()) return;
  OpcionesPreparacion opciones;
  opciones.estado = [](const QString& texto) { MensajeEstado(texto); };
  // Lets the window repaint and answer during a long workbook; it is also what makes the guard in
  // Correr necessary.
  opciones.entreFilas = [] { QCoreApplication::processEvents(); };
  opciones.abrir = AbrirArchivo;
  setCursor(Qt::BusyCursor);
  PrepararLibro(*contexto_.ED, Estado().SalidaActiva, f.path, opciones);
  unsetCursor();
}

void frmFacturacionEsp::cmdImportarDatos_Click() {
  if (!contexto_.ED) return;
  const zbt::ui::FileResult f = zbt::ui::dialogs().openFile(
      {QStringLiteral("Importar Compra"), QStringLiteral("Excel 2007-2010 (*.xlsx)|*.xlsx|Excel 97-2003 (*.xls)|*.xls"), {}, {}});
  // Cancelling the file dialog is a way in, not just a way out: the user is then asked for a
  // container whose rows were imported earlier.
  if (f.cancelled() || f.path.isEmpty()) {
    VerSalida();
    return;
  }
  OpcionesImportacion opciones;
  opciones.estado = [](const QString& texto) { MensajeEstado(texto); };
  opciones.entreFilas = [] { QCoreApplication::processEvents(); };
  setCursor(Qt::BusyCursor);
  const ResultadoImportacion r = ImportarLibro(*contexto_.ED, *contexto_.sesion, Estado(), f.path, opciones);
  unsetCursor();
  // Without rows in the result, the grid and the current page stay as they were.
  if (r.filas) MostrarRejilla(r.filas);
}

// The rows already imported for a container the user types.
void frmFacturacionEsp::VerSalida() {
  const QString salida = zbt::ui::dialogs().inputBox(QStringLiteral("Digite el numero de SALIDA"), QString(), QString());
  // The typed code replaces the active container even when it is empty, so an empty answer clears
  // the choice; ElegirSalida, in contrast, keeps the earlier one on cancel.
  Estado().SalidaActiva = salida;
  if (salida.isEmpty()) return;
  const auto rs = contexto_.ED->OpenRS(ConsultaFilasSalida(salida), 1, 3);
  if (!rs) {
    zbt::ui::message(QStringLiteral("Errot accediendo a la Tabla << productos_facturacion >>"));
    return;
  }
  // A code without rows remains the active container, but the grid is not touched.
  if (rs->recordCount() == 0) return;
  rs->moveFirst();
  // The code is taken again from the first row, so the state holds it as stored and not as typed.
  // The exchange rate comes from that same row.
  Estado().SalidaActiva = rs->value(QStringLiteral("Salida")).toString();
  Estado().TasaCambioSalida = zbt::vb::Currency::fromVariant(rs->value(QStringLiteral("TasaCambio")));
  MostrarRejilla(rs);
}

// The container's rows in the grid, read-only and without a definition.
void frmFacturacionEsp::MostrarRejilla(const zbt::recordset::RecordsetPtr& rs) {
  tabs_->setCurrentIndex(0);
  RejillaDoc_->setVisible(true);
  // Has to be assigned before ActualizarRejilla, which loads the grid from this member.
  RsRejillaDoc = rs;
  ActualizarRejilla();
}
