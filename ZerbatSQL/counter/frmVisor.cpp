// The price checker's window: its controls in twips, its opening (the price
// list, the price-code formula, the label key), its layout on every resize
// and its closing.
#include "ZerbatSQL/counter/frmVisor.h"

#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/counter/AperturaVenta.h"
#include "ZerbatSQL/counter/BusquedaVenta.h"
#include "ZerbatSQL/counter/LugarTwips.h"
#include "ZerbatSQL/data/AyudasRecordset.h"
#include "ZerbatSQL/views/ModulosCfg.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"

namespace {

// The four photo boxes' places in the mosaic, inside the photo frame.
const int kFotos[4][2] = {{120, 240}, {2860, 240}, {120, 2880}, {2860, 2880}};

// The box belongs to padre through Qt's parent link, so nothing here deletes it. The object name
// must be plain Latin-1 text.
QGroupBox* marco(QWidget* padre, const QString& titulo, const char* nombre) {
  auto* f = new QGroupBox(titulo, padre);
  f->setObjectName(QString::fromLatin1(nombre));
  return f;
}

// Makes the large bold italic label used for the product's texts. The caller sets its alignment
// and place, and padre owns it.
QLabel* etiquetaGrande(QWidget* padre, const QString& nombre) {
  auto* l = new QLabel(padre);
  l->setObjectName(nombre);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPointSize(27);
  f.setBold(true);
  f.setItalic(true);
  l->setFont(f);
  return l;
}

// Runs one step of the layout; a window too small for it skips it.
void Paso(const std::function<void()>& paso) {
  // Whatever the step did before the exception stays done; the rest of it is dropped and the
  // caller goes on with its next step. Exceptions not derived from std::exception still get
  // through.
  try {
    paso();
  } catch (const std::exception&) {
  }
}

}  // namespace

// The controls are made first because Form_Resize, reached through the resize event, uses the
// bands, frames and labels without checking them for null.
frmVisor::frmVisor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmVisor"));
  setWindowTitle(QStringLiteral("Visor de Precios"));
  // Closing the window also deletes it, so it must be created with new, and pointers to it are
  // invalid after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  CrearControles();
  resize(zbt::ui::twipsToPixels(14505), zbt::ui::twipsToPixels(9030));
  Conectar();
}

// TMP is a child of the window and is destroyed later, by the base class. Stopping it here keeps
// it from ticking while the window is being taken down.
frmVisor::~frmVisor() {
  if (TMP) TMP->stop();
}

void frmVisor::CrearBandas() {
  PicSup = new QWidget(this);
  PicSup->setObjectName(QStringLiteral("PicSup"));
  auto* rotulo = new QLabel(QStringLiteral("Codigo:"), PicSup);
  UbicarTwips(rotulo, 120, 300, 1000, 375);
  txtCodigo = new QLineEdit(PicSup);
  txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
  QFont letra(QStringLiteral("Liberation Serif"));
  letra.setPointSize(24);
  txtCodigo->setFont(letra);
  txtCodigo->setAlignment(Qt::AlignCenter);
  // The box takes no typing until Abrir has got past its checks and settled the formula and the
  // list.
  txtCodigo->setReadOnly(true);
  UbicarTwips(txtCodigo, 1200, 120, 5200, 735);
  cmdBuscar = new QPushButton(QStringLiteral("Buscar"), PicSup);
  cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
  UbicarTwips(cmdBuscar, 6500, 180, 1100, 615);
  cmdImprimir = new QPushButton(QStringLiteral("Imprimir"), PicSup);
  // The object name differs from the member's name, so a search by object name must use cmdBD11.
  cmdImprimir->setObjectName(QStringLiteral("cmdBD11"));
  cmdImprimir->setToolTip(QStringLiteral("Imprimir"));
  UbicarTwips(cmdImprimir, 7700, 180, 1100, 615);
  PicInf = new QWidget(this);
  PicInf->setObjectName(QStringLiteral("PicInf"));
  FraExistencias = marco(PicInf, QStringLiteral("Referencia: "), "FraExistencias");
  // Form_Resize reads this place back and lays the status frames out to its right: 100 + 3735 +
  // 100 puts the first one at 3935.
  UbicarTwips(FraExistencias, 100, 0, 3735, 2200);
  DGprod = new QTableView(FraExistencias);
  DGprod->setObjectName(QStringLiteral("DGprod"));
  DGprod->verticalHeader()->hide();
  DGprod->setEditTriggers(QAbstractItemView::NoEditTriggers);
  UbicarTwips(DGprod, 100, 300, 3535, 1800);
  const char* titulos[] = {"Existencia: ", "Precio: ", "Referencia: "};
  for (int i = 0; i < 3; ++i) {
    // The three frames share one object name, so reach them through the FraStatus array. Lbl is
    // shifted by one, as Lbl[0] is the description.
    FraStatus[i] = marco(PicInf, QString::fromLatin1(titulos[i]), "FraStatus");
    // Left and width are provisional, since Form_Resize works them out again; top and height stay
    // as set here.
    UbicarTwips(FraStatus[i], 4000 + i * 3000, 0, 2900, 2200);
    Lbl[i + 1] = etiquetaGrande(FraStatus[i], QStringLiteral("Lbl%1").arg(i + 1));
    Lbl[i + 1]->setAlignment(Qt::AlignCenter);
    UbicarTwips(Lbl[i + 1], 100, 600, 2500, 900);
  }
}

void frmVisor::CrearControles() {
  CrearBandas();
  Frame1 = marco(this, QStringLiteral("Descripcion: "), "Frame1");
  Lbl[0] = etiquetaGrande(Frame1, QStringLiteral("Lbl0"));
  Lbl[0]->setWordWrap(true);
  Lbl[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  fraFotos = marco(this, QStringLiteral("Fotos: "), "fraFotos");
  // Form_Resize moves this frame but reads back its width and height, so this is where the size of
  // the photo area is decided.
  UbicarTwips(fraFotos, 8650, 1075, 5655, 5535);
  for (int i = 0; i < 4; ++i) {
    ImgProd[i] = new QLabel(fraFotos);
    ImgProd[i]->setObjectName(QStringLiteral("ImgProd%1").arg(i));
    ImgProd[i]->setAlignment(Qt::AlignCenter);
    // A QLabel has no click signal, so presses and double clicks on the photos are picked up in
    // eventFilter.
    ImgProd[i]->installEventFilter(this);
    UbicarTwips(ImgProd[i], kFotos[i][0], kFotos[i][1], 2650, 2535);
    // The box is stored as top, left, height, width, while UbicarTwips takes left, top, width,
    // height. Photo 1 is placed at 2860, 240 and stored as {240, 2860, 2535, 2650}.
    Posicion.cajas[i] = {kFotos[i][1], kFotos[i][0], 2535, 2650};
  }
  Posicion.izquierdaGrande = 120;
  Posicion.anchoGrande = 5400;
  Posicion.altoGrande = 5200;
  TMP = new QTimer(this);
  TMP->setInterval(200);
}

// The context must be stored before Abrir runs, because Abrir reads both ED and contexto_.
void frmVisor::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  ED = contexto.ED;
  Abrir();
}

// Needs a context with a session, which is dereferenced here without a check.
ZbtVistas& frmVisor::Vistas() const { return VistasApp(*contexto_.sesion); }

void frmVisor::Estado(const QString& texto) {
  estados_ << texto;
  MensajeEstado(texto, 1);
}

// The label key, the price-code formula and the default price list, each
// with its fallback and the status text that says it was needed.
void frmVisor::Abrir() {
  // Without a database or a session the opening stops here, and the code box stays read-only.
  if (!ED || !contexto_.sesion) return;
  const bool depuracion = Programa().EnDepuracion;
  // The "1" applies when parametros has no generarclave row. A query that cannot be opened gives
  // an empty text instead.
  GenerarClave = AbrirConsulta(QStringLiteral("parametros"), QStringLiteral("variable"), QStringLiteral("generarclave"),
                               QStringLiteral("Valor"), QStringLiteral("'"), QStringLiteral("1"), *ED);
  auto cfg = contexto_.sesion->Cache<ModulosCfg>().CfgMod(*ED, QStringLiteral("03VENTAS"));
  // The setting is handed over as a call, so it is read when ResolverFormulaCF asks for it. This
  // step is outside Paso: an exception here leaves Abrir before the code box is enabled.
  const FormulaPredeterminada formula = ResolverFormulaCF(
      FormulaCF, depuracion, [&] { return cfg->ValorCol(QStringLiteral("FormulaCF"), QStringLiteral("Valor")); });
  for (const QString& aviso : formula.Avisos) Estado(aviso);
  FormulaCF = formula.Formula;
  // If reading the list throws, ListaPred keeps the value it had, "0" on a first opening, and the
  // window still becomes usable.
  Paso([&] {
    const ListaPredeterminada r = ResolverListaPred(
        ListaPred, depuracion, [&] { return cfg->ValorCol(QStringLiteral("ListaPred"), QStringLiteral("Valor"), QStringLiteral("0")); },
        [&] {
          return AbrirConsulta(QStringLiteral("parametros"), QStringLiteral("variable"), QStringLiteral("ListaPred"),
                               QStringLiteral("Valor"), QStringLiteral("'"), QStringLiteral("0"), *ED);
        });
    for (const QString& aviso : r.Avisos) Estado(aviso);
    ListaPred = r.Lista;
  });
  txtCodigo->setEnabled(true);
  txtCodigo->setReadOnly(false);
  // The window opens ready for a code: typed or scanned, it goes to the box.
  setFocusProxy(txtCodigo);
  // The zero delay sets the focus once control is back in the event loop, after the present call
  // chain. With txtCodigo as the context object, the call is dropped if the box is destroyed
  // first.
  QTimer::singleShot(0, txtCodigo, [caja = txtCodigo] { caja->setFocus(); });
  VaciarEtiquetas();
}

void frmVisor::VaciarEtiquetas() {
  for (QLabel* l : Lbl) l->clear();
}

void frmVisor::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Form_Resize();
}

// The bands keep their heights; the status frames share the bottom band's
// width; the description takes what the photos leave.
void frmVisor::Form_Resize() {
  const int W = zbt::ui::pixelsToTwips(width()), H = zbt::ui::pixelsToTwips(height());
  Paso([&] { UbicarTwips(PicSup, 0, 0, W, 975); });
  Paso([&] { UbicarTwips(PicInf, 0, H - 2295, W, 2295); });
  const QRect ex = LugarTwips(FraExistencias);
  // R is the width to the right of the stock frame. With W = 14505 it is 14505 - 100 - 3735 =
  // 10670, and the three frames get widths of 2567, 4168 and 3534, starting at 3935, 6602 and
  // 10870. The last one ends at 14404, inside the band.
  const int R = W - ex.left() - ex.width();
  const double partes[] = {0.25, 0.4, 0.35};
  const int menos[] = {100, 100, 200};
  int izquierda = ex.left() + ex.width() + 100;
  for (int i = 0; i < 3; ++i) {
    Paso([&] {
      const int ancho = int(R * partes[i]) - menos[i];
      const QRect f = LugarTwips(FraStatus[i]);
      UbicarTwips(FraStatus[i], izquierda, f.top(), ancho, f.height());
      // This moves on after the frame is placed, so if placing it throws, the next frame starts at
      // the same left edge.
      izquierda += ancho + 100;
      MoverTwips(Lbl[i + 1], 100, {}, ancho - 400);
    });
  }
  const QRect fotos = LugarTwips(fraFotos);
  // At 14505 by 9030 this gives a frame 8550 wide and 5560 high with its top at 1075. It ends at
  // 6635, 100 above the bottom band at 6735.
  Paso([&] { UbicarTwips(Frame1, 100, 975 + 100, W - fotos.width() - 300, H - 975 - 2295 - 200); });
  // Must follow the placing of Frame1, whose top it copies to keep both frames level.
  Paso([&] { UbicarTwips(fraFotos, W - fotos.width() - 200, LugarTwips(Frame1).top(), fotos.width(), fotos.height()); });
  // Reads the size Frame1 has just been given, so it too has to come after that step.
  Paso([&] {
    const QRect f = LugarTwips(Frame1);
    UbicarTwips(Lbl[0], 150, 300, f.width() - 300, f.height() - 300);
  });
}

// Escape arrives here when the focused control leaves it unhandled. Other keys go on to the base
// class, and any answer but Yes keeps the window open.
void frmVisor::keyPressEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_Escape) return QWidget::keyPressEvent(e);
  if (zbt::ui::message(QStringLiteral("¿Realmente desea cerrar esta Ventana?"), zbt::ui::Buttons::YesNo,
                       zbt::ui::Icon::None, QStringLiteral("Cerrar")) == zbt::ui::Answer::Yes)
    close();
}

// The filter watches without consuming: the base class's answer is returned, so the control still
// handles the event. Qt sends a press before a double click, so a double click on a photo runs
// ImgProd_Click first and ImgProd_DblClick after it.
bool frmVisor::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == txtCodigo && evento->type() == QEvent::FocusIn) txtCodigo_GotFocus();
  if (objeto == txtCodigo && evento->type() == QEvent::FocusOut) txtCodigo_LostFocus();
  for (int i = 0; i < 4; ++i) {
    if (objeto != ImgProd[i]) continue;
    if (evento->type() == QEvent::MouseButtonPress) ImgProd_Click(i);
    if (evento->type() == QEvent::MouseButtonDblClick) ImgProd_DblClick(i);
  }
  return QWidget::eventFilter(objeto, evento);
}
