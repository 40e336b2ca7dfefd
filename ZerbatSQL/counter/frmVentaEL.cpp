/*
 * Builds the fixed control tree of a counter sales window and routes its input to the handlers
 * that do the work. The constructor creates the controls in twips. A session context and the
 * connection ED must then be in place before the lookups work or a resize lays anything out.
 * Stock, totals and photos are delegated to free functions that receive the window's state. One
 * event filter turns drops, focus changes and clicks on the watched controls into calls, with
 * OrigenArrastre carrying the source of a drag from the list to the code box.
 */
#include "ZerbatSQL/counter/frmVentaEL.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QUrl>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/ZbtData.h"
#include "ZerbatSQL/counter/ExistenciasVenta.h"
#include "ZerbatSQL/counter/LugarTwips.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/ui/DialogService.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

namespace {

QGroupBox* Marco(QWidget* padre, const QString& titulo) {
  auto* m = new QGroupBox(titulo, padre);
  return m;
}

// The object name is set so that the label can be found by name; word wrap lets long product texts
// break inside their box.
QLabel* Etiqueta(QWidget* padre, const QString& nombre) {
  auto* l = new QLabel(padre);
  l->setObjectName(nombre);
  l->setWordWrap(true);
  return l;
}

}  // namespace

QRect frmVentaEL::Twips(const QWidget* w) { return LugarTwips(w); }

frmVentaEL::frmVentaEL(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmVentaEL"));
  setWindowTitle(QStringLiteral("Visor de Precios"));
  // Closing destroys the object, so a pointer kept by whoever opened the window is invalid after
  // close().
  setAttribute(Qt::WA_DeleteOnClose);
  // The window's fixed twips widths were drawn for 8-point letters; the
  // scaling on a larger screen grows them from there.
  QFont letra = font();
  letra.setPointSizeF(8);
  setFont(letra);
  CrearControles();
}

frmVentaEL::~frmVentaEL() = default;

// Parents are made before their children, and CrearBandas comes last because it ends by naming
// controls from both panels.
void frmVentaEL::CrearControles() {
  PicIzq = new QWidget(this);
  PicIzq->hide();
  ListView1 = new QListWidget(PicIzq);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setDragEnabled(true);
  ListView1->installEventFilter(this);
  PicCD = new QWidget(PicIzq);
  ZbtDataCD = new ZbtData(PicCD);
  UbicarTwips(ListView1, 60, 60, 3855, 3000);
  UbicarTwips(PicCD, 0, 3060, 4815, 975);
  CmdAM = new QPushButton(PicCD);
  CmdAM->setObjectName(QStringLiteral("CmdAM"));
  CmdAM->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  CmdAM->setToolTip(QStringLiteral("Exportar el catálogo como página web"));
  UbicarTwips(CmdAM, 60, 540, 420, 375);
  connect(CmdAM, &QPushButton::clicked, this, [this] { CmdAM_Click(); });
  PicDer = new QWidget(this);
  CrearBandas();
}

// The four bands of the right panel at their design places.
void frmVentaEL::CrearBandas() {
  // PicM1 gets no place here, while PicM2 and PicInf are placed at y 0; only PicSup has a vertical
  // offset of its own.
  PicSup = new QWidget(PicDer);
  PicM1 = new QWidget(PicDer);
  PicM2 = new QWidget(PicDer);
  PicInf = new QWidget(PicDer);
  UbicarTwips(PicSup, 20, 20, 12000, 1000);
  UbicarTwips(PicM2, 20, 0, 12000, 1275);
  UbicarTwips(PicInf, 20, 0, 12000, 1455);

  VerCD = new QPushButton(QStringLiteral(">>"), PicSup);
  VerCD->setToolTip(QStringLiteral("Catálogo dinámico"));
  UbicarTwips(VerCD, 30, 30, 495, 375);
  connect(VerCD, &QPushButton::clicked, this, [this] { VerCD_Click(); });
  auto* codigo = new QLabel(QStringLiteral("Codigo:"), PicSup);
  // Right-aligned against the code box, with the room before it for larger letters.
  codigo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  UbicarTwips(codigo, 540, 120, 930, 300);
  ShaCodigo = new QFrame(PicSup);
  // ShaCodigo is declared as a plain QWidget, so the cast is needed to reach the frame shape; it
  // holds because the line above creates a QFrame.
  static_cast<QFrame*>(ShaCodigo)->setFrameShape(QFrame::Box);
  UbicarTwips(ShaCodigo, 1500, 30, 3600, 420);
  txtCodigo = new QLineEdit(PicSup);
  txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
  txtCodigo->setReadOnly(true);
  txtCodigo->setEnabled(false);
  txtCodigo->setAcceptDrops(true);
  // The filter handles drags and drops before the line edit does, so its own way of inserting
  // dropped text never runs.
  txtCodigo->installEventFilter(this);
  UbicarTwips(txtCodigo, 1560, 40, 3480, 400);
  cmdBuscar = new QPushButton(QStringLiteral("Buscar"), PicSup);
  UbicarTwips(cmdBuscar, 5130, 30, 1000, 420);
  ChkOcultarAgotados = new QCheckBox(QStringLiteral("OcultarAgotados"), PicSup);
  ChkDestacados = new QCheckBox(QStringLiteral("Solo destacados"), PicSup);
  UbicarTwips(ChkOcultarAgotados, 1500, 480, 2000, 300);
  UbicarTwips(ChkDestacados, 3600, 480, 2000, 300);
  BarraH1 = new zbt::modulo::cModulo(PicSup);
  UbicarTwips(BarraH1, 7560, 30, 4000, 615);

  FraMciaDisp = Marco(PicM1, QStringLiteral("Mercancia disponible:"));
  UbicarTwips(FraMciaDisp, 60, 0, 6000, 735);
  DataMciaDisp = new ZbtData(FraMciaDisp);
  chkCargarIni = new QCheckBox(FraMciaDisp);
  chkCargarIni->setToolTip(QStringLiteral("Cargar al inicio"));
  UbicarTwips(chkCargarIni, 5000, 240, 255, 255);
  FraDescrip = Marco(PicM1, QStringLiteral("Descripcion: "));
  LblNombreProd = Etiqueta(FraDescrip, QStringLiteral("LblNombreProd"));
  lblDP = Etiqueta(FraDescrip, QStringLiteral("lblDP"));
  LblDatosProd = Etiqueta(FraDescrip, QStringLiteral("LblDatosProd"));
  lblDP->hide();
  LblDatosProd->hide();
  UbicarTwips(lblDP, 60, 0, 1400, 1200);
  fraFotos = Marco(PicM1, QStringLiteral("Fotos: "));
  fraFotos->setObjectName(QStringLiteral("fraFotos"));
  for (int i = 0; i < 4; ++i) {
    ImgProd[i] = Etiqueta(fraFotos, QStringLiteral("ImgProd_%1").arg(i));
    ImgProd[i]->setAlignment(Qt::AlignCenter);
    // Each photo box starts with the tag NONE; the filter installed next is what makes a box react
    // to clicks.
    ImgProd[i]->setProperty("Tag", QStringLiteral("NONE"));
    ImgProd[i]->installEventFilter(this);
  }

  FraDetalles = Marco(PicM2, QString());
  FraDetalles->setFlat(true);
  // Two rows of three: boxes 0 to 2 go at y 0 and boxes 3 to 5 at y 640, so "ID: " (index 4)
  // starts at 0, 640. All six share x 0 here.
  const char* detalles[] = {"Referencia: ", "Unidad Empaque", "Exist. Local ", "Precio Venta: ", "ID: ", "Exist. Global: "};
  for (int i = 0; i < 6; ++i) {
    FraDet[i] = Marco(FraDetalles, QString::fromUtf8(detalles[i]));
    UbicarTwips(FraDet[i], 0, i < 3 ? 0 : 640, 1500, 600);
    LblDet[i] = Etiqueta(FraDet[i], QStringLiteral("LblDet_%1").arg(i));
  }
  DGprod = new QTableView(PicM2);
  DGprod->verticalHeader()->hide();
  UbicarTwips(DGprod, 0, 0, 2600, 1275);

  const char* encabezados[] = {"Documento ", "FormaPago", "Cliente", "TOTAL :  "};
  const int anchosEnc[] = {2535, 2055, 4815, 2000};
  // The null entry gives the first item box no title, since it will hold the ZbtData1 control
  // instead of a label.
  const char* items[] = {nullptr, "Cant.  ", "Precio:   ", "Subtotal:  "};
  const int anchosItems[] = {6735, 1095, 1575, 2000};
  for (int i = 0; i < 4; ++i) {
    FraEnc[i] = Marco(PicInf, QString::fromUtf8(encabezados[i]));
    UbicarTwips(FraEnc[i], 0, 0, anchosEnc[i], 615);
    LblEnc[i] = Etiqueta(FraEnc[i], QStringLiteral("LblEnc_%1").arg(i));
    // The label keeps a margin of 60 twips on both sides: in the first header box, 2535 - 120
    // leaves 2415.
    UbicarTwips(LblEnc[i], 60, 240, anchosEnc[i] - 120, 300);
    FraItems[i] = Marco(PicInf, items[i] ? QString::fromUtf8(items[i]) : QString());
    UbicarTwips(FraItems[i], 0, 720, anchosItems[i], 620);
    // LblItems[0] therefore stays null, and loops over the item labels must start at 1.
    if (i == 0) continue;
    LblItems[i] = Etiqueta(FraItems[i], QStringLiteral("LblItems_%1").arg(i));
    UbicarTwips(LblItems[i], 60, 240, anchosItems[i] - 120, 300);
  }
  ZbtData1 = new ZbtData(FraItems[0]);
  // Nombrar dereferences its pointers without a null check, so it runs only after the last
  // control, ZbtData1, exists.
  Nombrar();
  ConectarEntrada();
  ConectarItems();
}

// The controls by their names, as a person reading a fault or a test finds them.
void frmVentaEL::Nombrar() {
  const std::pair<QWidget*, const char*> nombres[] = {
      {PicIzq, "PicIzq"},     {PicDer, "PicDer"},         {PicSup, "PicSup"},           {PicM1, "PicM1"},
      {PicM2, "PicM2"},       {PicInf, "PicInf"},         {PicCD, "PicCD"},             {ShaCodigo, "ShaCodigo"},
      {ZbtData1, "ZbtData1"}, {DataMciaDisp, "DataMciaDisp"}, {ZbtDataCD, "ZbtDataCD"}, {BarraH1, "BarraH1"},
      {FraMciaDisp, "FraMciaDisp"}, {FraDescrip, "FraDescrip"}, {FraDetalles, "FraDetalles"}, {DGprod, "DGprod"},
      {cmdBuscar, "cmdBuscar"}, {VerCD, "VerCD"},         {ChkDestacados, "ChkDestacados"},
      {ChkOcultarAgotados, "ChkOcultarAgotados"},         {chkCargarIni, "chkCargarIni"}};
  for (const auto& [w, nombre] : nombres) w->setObjectName(QString::fromLatin1(nombre));
  for (int i = 0; i < 4; ++i) FraEnc[i]->setObjectName(QStringLiteral("FraEnc_%1").arg(i));
  for (int i = 0; i < 4; ++i) FraItems[i]->setObjectName(QStringLiteral("FraItems_%1").arg(i));
  for (int i = 0; i < 6; ++i) FraDet[i]->setObjectName(QStringLiteral("FraDet_%1").arg(i));
}

void frmVentaEL::Estado(const QString& texto) {
  // The text is kept as well as shown, so Estados() can return the whole sequence while the status
  // bar holds just the latest.
  estados_ << texto;
  MensajeEstado(texto, 1);
}

// Only failures derived from std::exception are swallowed; whatever the step did before throwing
// stays done.
void frmVentaEL::Paso(const std::function<void()>& paso) {
  try {
    paso();
  } catch (const std::exception&) {
    // The layout goes on with its next step; the control keeps its place.
  }
}

// Needs the session from the window's context, so it must not be called before that context has
// arrived.
ZbtVistas& frmVentaEL::Vistas() const { return VistasApp(*contexto_.sesion); }

zbt::vb::Decimal frmVentaEL::fExist(const QString& Codigo, const QString& Ambito, std::uint8_t Puesto) {
  // The leading :: is required: inside the class the plain name finds this member, which hides the
  // free function. ED and the session must both be set.
  return ::fExist(Vistas(), *ED, contexto_.sesion->PuestoActivo, Codigo, Ambito, Puesto);
}

// Without a connection the total is a zero amount, so this can be called before ED is set.
zbt::vb::Currency frmVentaEL::SubTotal() { return ED ? ::SubTotal(*ED, IdDocumento) : zbt::vb::Currency(); }

void frmVentaEL::BuscarFotos() {
  // The trimmed folder is written back to the program-wide setting, so other readers see it
  // trimmed too.
  Programa().CarpetaFotos = Programa().CarpetaFotos.trimmed();
  ::BuscarFotos(txtCodigo->text(), Programa().CarpetaFotos, ImgProd, fotos_);
}

void frmVentaEL::CambiarTamaño(int Accion, int Index) { ::CambiarTamaño(Accion, Index, *fraFotos, ImgProd, Posicion); }

void frmVentaEL::txtCodigo_OLEDragDrop(const QMimeData& datos) {
  // A drag from the catalogue list carries the code as text; any other drop is read as a list of
  // files. The mark is cleared on both paths so that it cannot affect the next drop.
  if (OrigenArrastre == QLatin1String("CATALOGO")) {
    OrigenArrastre.clear();
    txtCodigo->setText(datos.text());
    // Focus moves to the code box only when exactly one product answers.
    if (EstaEnLista(txtCodigo->text())) txtCodigo->setFocus();
    return;
  }
  for (const QUrl& url : datos.urls()) {
    if (!url.isLocalFile()) continue;
    // completeBaseName removes only the last extension, so "A.10.jpg" yields "A.10". With several
    // files each is looked up in turn, and the last one's code stays in the box.
    txtCodigo->setText(CodigoDeArchivo(QFileInfo(url.toLocalFile()).completeBaseName()));
    EstaEnLista(txtCodigo->text());
  }
  OrigenArrastre.clear();
}

void frmVentaEL::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Resize events can arrive before the connection is set or after a cancelled opening; laying out
  // is skipped then.
  if (!Cancelado && ED) Form_Resize();
}

// Esc anywhere in the window asks before closing it.
void frmVentaEL::keyPressEvent(QKeyEvent* e) {
  // The item shortcuts get the key first, so Esc reaches the closing question only if they did not
  // act on it.
  if (TeclaItems(e)) return;
  if (e->key() != Qt::Key_Escape) return QWidget::keyPressEvent(e);
  if (zbt::ui::message(QStringLiteral("¿Realmente desea cerrar esta Ventana?"), zbt::ui::Buttons::YesNo,
                       zbt::ui::Icon::None, QStringLiteral("Cerrar")) == zbt::ui::Answer::Yes)
    close();
}

bool frmVentaEL::eventFilter(QObject* objeto, QEvent* evento) {
  // Returning true stops the event here. Keys typed in a watched control thus reach the item
  // shortcuts before the control itself.
  if (TeclaItems(evento)) return true;
  if (evento->type() == QEvent::MouseButtonDblClick) {
    // The comma runs the handler first and then returns true.
    if (objeto == PicInf) return PicInf_DblClick(), true;
    for (int i = 1; i < 4; ++i)
      if (objeto == LblItems[i]) return LblItems_DblClick(i), true;
  }
  if (objeto == txtCodigo && (evento->type() == QEvent::DragEnter || evento->type() == QEvent::DragMove)) {
    // Qt delivers the drop only if the drag was accepted, so enter and move events are both
    // accepted, whatever the data. Both event classes derive from QDropEvent, which makes the cast
    // valid.
    static_cast<QDropEvent*>(evento)->acceptProposedAction();
    return true;
  }
  if (objeto == txtCodigo && evento->type() == QEvent::Drop) {
    txtCodigo_OLEDragDrop(*static_cast<QDropEvent*>(evento)->mimeData());
    return true;
  }
  // Focus events are not consumed: the line edit still needs them for its cursor and selection.
  if (objeto == txtCodigo && evento->type() == QEvent::FocusIn) txtCodigo_GotFocus();
  if (objeto == txtCodigo && evento->type() == QEvent::FocusOut) txtCodigo_LostFocus();
  if (objeto == ListView1 && evento->type() == QEvent::FocusIn) OrigenArrastre.clear();
  if (evento->type() == QEvent::MouseButtonDblClick)
    for (int i = 0; i < 4; ++i)
      if (objeto == ImgProd[i]) return ImgProd_DblClick(i), true;
  if (objeto == ListView1 && evento->type() == QEvent::MouseMove) OrigenArrastre = QStringLiteral("CATALOGO");
  if (evento->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < 4; ++i) {
      if (objeto != ImgProd[i]) continue;
      // The width must be read before the resize changes it. A box already at anchoGrande is
      // restored (action 4) and MOSAICO saved; any other is enlarged (action 1) and SOLOUNA saved.
      const bool grande = Twips(ImgProd[i]).width() == Posicion.anchoGrande;
      Paso([&] { CambiarTamaño(grande ? 4 : 1, i); });
      // The style is saved even when the resize step failed and was skipped; without a form
      // configuration it goes under an empty section name.
      zbt::settings::SaveSetting(QStringLiteral("ZerbatSQL"), FrmCfg ? FrmCfg->ID : QString(), QStringLiteral("EstiloFotos"),
                                 grande ? QStringLiteral("MOSAICO") : QStringLiteral("SOLOUNA"));
      // Qt sends a press before a double click, so double-clicking a photo first toggles its size
      // once and then runs ImgProd_DblClick.
      return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

// No question is asked here: the confirmation belongs to the Esc key alone, and other ways of
// closing go straight through.
void frmVentaEL::closeEvent(QCloseEvent* e) { QWidget::closeEvent(e); }
