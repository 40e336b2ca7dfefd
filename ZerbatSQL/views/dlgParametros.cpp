/*
 * Asks for parameter values in a modal window with one row per parameter and writes the answers
 * into the caller's collection. MostrarVentanaParametros, the entry point that gets installed,
 * builds a window and runs exec. While it is open the answers live in the rows, not in the
 * parameters: typing marks a row as edited, leaving the box converts the text, and Aceptar
 * converts all rows before it stores anything. Scale, calculator and lookup results take the same
 * path as typed text. Ok tells an accepted window from a cancelled one.
 */
#include "ZerbatSQL/views/dlgParametros.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/shell/Calculadora.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"

using zbt::ado::TipoValor;
using zbt::basic::ZbtParametro;
using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

namespace {

const QString kMensajePorDefecto =
    QStringLiteral("Complete la información solicitada y haga Clik en Aceptar,o haga Click en el Boton Cancelar");
const QString kNoNumerico = QStringLiteral("El valor introducido en este campo debe ser numérico");
const QString kNoFecha = QStringLiteral("El valor introducido en este campo debe ser una Fecha");
const QString kSinBascula = QStringLiteral("No hay una pesa electrónica configurada");

// Window measures, in twips.
constexpr int kAnchoVentana = 6165;
constexpr int kTopFraRs = 960;
constexpr int kSeparacionFilas = 400;

// The parameter names whose default is the session's value, whatever the caller gave.
using FuenteClave = std::function<QVariant(const Sesion&)>;
// Keys are in capitals because cargarFila looks a name up trimmed and upper-cased. The table holds
// functions, not values: it is built once, yet a lookup reads the session as it is at that moment,
// so a changed PeriodoActivo shows in the next window.
const QHash<QString, FuenteClave>& clavesSesion() {
  static const QHash<QString, FuenteClave> tabla = [] {
    QHash<QString, FuenteClave> t;
    auto poner = [&t](std::initializer_list<const char*> nombres, FuenteClave f) {
      for (const char* n : nombres) t.insert(QString::fromUtf8(n), f);
    };
    poner({"FECHADIA", "FECHAPROG"}, [](const Sesion& s) { return QVariant(s.FechaPrograma); });
    poner({"FECHASO"}, [](const Sesion&) { return QVariant(QDate::currentDate()); });
    poner({"PERIODO"}, [](const Sesion& s) { return QVariant(s.PeriodoActivo); });
    poner({"SUCURSAL", "IDSUCURSAL"}, [](const Sesion& s) { return QVariant(int(s.SucursalActiva)); });
    poner({"MESINI"}, [](const Sesion& s) { return QVariant(s.MesInicial); });
    poner({"MESINICIAL"}, [](const Sesion& s) { return QVariant(s.MesCero); });
    poner({"MESACT"}, [](const Sesion& s) { return QVariant(s.MesActivo); });
    poner({"MESANT"}, [](const Sesion& s) { return QVariant(s.MesAnterior); });
    poner({"ANOACT", "AÑOACT"}, [](const Sesion&) { return QVariant(Programa().AnioBD.left(4)); });
    poner({"PUESTO", "PTOACT", "PUESTOACT"}, [](const Sesion& s) { return QVariant(int(s.PuestoActivo)); });
    poner({"CENCOS"}, [](const Sesion& s) { return QVariant(int(s.CentroCostosActivo)); });
    poner({"IDRS1"}, [](const Sesion&) { return QVariant(QString()); });
    return t;
  }();
  return tabla;
}

// A number typed with the program's marks, or with a decimal comma and thousands points.
std::optional<double> numeroTecleado(const QString& texto) {
  const QString t = texto.trimmed();
  // A blank box counts as zero, not as an error; text that is no number gives nothing, and the
  // callers decide what that means.
  if (t.isEmpty()) return 0.0;
  if (!EsNumeroTecleado(t)) return std::nullopt;
  return zbt::vb::Val(NormalizarNumero(t, QStringLiteral(".")));
}

// The shown text of a percentage is the value times 100.
// A number kept as typed when a double would show another one (sixteen
// digits or more): shown again, or refused by the window that asked, it
// must read as what the user typed, not as its rounding.
QVariant NumeroComoTecleado(const QString& texto, double n) {
  const auto exacto = NumeroExacto(texto.trimmed());
  // 12.5 comes back as a double. 12345678901234567 has no exact double (the nearest is
  // 12345678901234568), so it comes back as text with its digits unchanged.
  if (!exacto || zbt::vb::Decimal::fromDouble(n) == *exacto) return n;
  return exacto->toString();
}

bool esPorcentaje(const QString& formato) { return formato == QLatin1String("PERCENT"); }
// Rules whose shown text is the value itself.
bool esReglaDeTexto(const QString& formato) {
  return formato == QLatin1String("UCASE") || formato == QLatin1String("LCASE") || formato == QLatin1String("TCASE") ||
         formato == QLatin1String("SI/NO");
}

QString textoPlano(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return zbt::vb::CStr(v.toDouble());
    case QMetaType::QDate:
      return zbt::vb::formatDate(QDateTime(v.toDate(), QTime(0, 0)), QStringLiteral("Short Date"));
    default:
      return v.toString();
  }
}

// Turns a row's value into the text of its box. The rule names are compared in capitals; a rule
// that matches none of them is handed to Format as a format string. A rule that changes the
// number, as PERCENT does, needs its inverse in validar, or the value would drift when its box is
// edited.
QString formatear(const QVariant& valor, TipoValor tipo, const QString& formato) {
  if (formato.isEmpty()) {
    if (tipo == TipoValor::Fecha && zbt::vb::IsDate(valor)) return zbt::vb::Format(valor, QStringLiteral("Medium Date"));
    return textoPlano(valor);
  }
  if (formato == QLatin1String("PASSWORD")) return textoPlano(valor);
  if (formato == QLatin1String("UCASE")) return zbt::vb::UCase(textoPlano(valor));
  if (formato == QLatin1String("LCASE")) return zbt::vb::LCase(textoPlano(valor));
  if (formato == QLatin1String("TCASE")) return zbt::vb::StrConv(textoPlano(valor), zbt::vb::vbProperCase);
  if (formato == QLatin1String("SI/NO")) {
    static const QStringList si = {QStringLiteral("TRUE"), QStringLiteral("VERDADERO"), QStringLiteral("S"),
                                   QStringLiteral("SI"),   QStringLiteral("SÍ"),        QStringLiteral("1"),
                                   QStringLiteral("-1")};
    // A Boolean goes through -1 or 0, the VB values, so that true lands on "-1" in the list. A
    // text outside the list, an empty one included, shows NO.
    const QString t = valor.typeId() == QMetaType::Bool ? (valor.toBool() ? QStringLiteral("-1") : QStringLiteral("0"))
                                                        : textoPlano(valor).trimmed().toUpper();
    return si.contains(t) ? QStringLiteral("SI") : QStringLiteral("NO");
  }
  if (formato == QLatin1String("PERCENT")) {
    const auto n = numeroTecleado(textoPlano(valor));
    return n ? zbt::vb::CStr(*n * 100) : textoPlano(valor);
  }
  if (formato == QLatin1String("NUMERO")) return zbt::vb::Format(valor, QStringLiteral("Standard"));
  return zbt::vb::Format(valor, formato);
}

// The query and the column widths of a lookup origin; nothing for an origin
// that is no name of the company database.
struct ConsultaBusqueda {
  QString sql;
  QString anchos;
};

// Chooses the query behind the "..." button. The fixed names are tested first; what is left must
// pass as a simple identifier, because it goes into the SQL as a table name. The filter is used
// for TERCEROS, PRODUCTOS and 06CUENTAS; the other origins list everything their query gives.
std::optional<ConsultaBusqueda> consultaDeOrigen(const QString& origen, const QString& filtro) {
  using zbt::ado::CondicionLike;
  const QString o = origen.toUpper();
  auto donde = [&](const QString& columna, const QString& prefijo) {
    return filtro.isEmpty() ? QString() : QStringLiteral(" WHERE ") + CondicionLike(columna, filtro, prefijo, QStringLiteral("%"));
  };
  // The inner SELECT gives the joined name an alias that the outer WHERE can use, which a WHERE at
  // the same level could not. With the "%" prefix the typed text may stand anywhere in the name.
  if (o == QLatin1String("TERCEROS"))
    return ConsultaBusqueda{QStringLiteral("SELECT * FROM (SELECT IdTercero, CONCAT(Nombre, ' ', Apellido) NombreCompleto , "
                                           "TipoTercero FROM terceros) t ") +
                                donde(QStringLiteral("NombreCompleto"), QStringLiteral("%")) +
                                QStringLiteral(" ORDER BY NombreCompleto"),
                            QStringLiteral("1800; 5000; 1000")};
  if (o == QLatin1String("PRODUCTOS"))
    return ConsultaBusqueda{QStringLiteral("SELECT * FROM (SELECT IdProd, CONCAT(NomProd, ' ', Marca, ' ', Referencia) "
                                           "NombreProd FROM productos) as p ") +
                                donde(QStringLiteral("NombreProd"), QStringLiteral("%")) +
                                QStringLiteral(" ORDER BY NombreProd"),
                            QStringLiteral("2000; 5000")};
  // No prefix here: a typed 11 finds accounts whose code begins with 11, not those that merely
  // contain it.
  if (o == QLatin1String("06CUENTAS"))
    return ConsultaBusqueda{QStringLiteral("SELECT * FROM 06cuentas ") + donde(QStringLiteral("Codigo"), QString()) +
                                QStringLiteral(" ORDER BY Codigo"),
                            QStringLiteral("1800; 5000; 1000")};
  const auto cuentas = [](const char* clase) {
    return ConsultaBusqueda{QStringLiteral("SELECT Codigo as Cuenta, Descripcion FROM 06cuentas WHERE "
                                           "ManejaSaldosIniciales AND Codigo LIKE '") +
                                QLatin1String(clase) + QStringLiteral("%'"),
                            QStringLiteral("1200; 4000")};
  };
  if (o == QLatin1String("ESCOGERCTACXC")) return cuentas("1");
  if (o == QLatin1String("ESCOGERCTACXP")) return cuentas("2");
  // Any other origin is a table or view of the company database, named as stored.
  if (!zbt::ado::EsIdentificadorSimple(origen)) return std::nullopt;
  return ConsultaBusqueda{QStringLiteral("SELECT * FROM ") + zbt::ado::NombreSQL(origen) + QStringLiteral(";"),
                          QStringLiteral("2000; 5000")};
}

// The weight of a scale frame: "WTST", two characters, the weight in seven, three more.
double pesoDeTrama(const QString& trama) {
  // In "WTST01  12.50kg " the seven characters from position 6 are "  12.50", which gives 12.5.
  const QString campo = trama.mid(6, 7).trimmed();
  qsizetype fin = 0;
  bool punto = false;
  // Takes the leading part that reads as a number: a sign in first place, digits and one point. It
  // stops at any other character, so "12.5kg" gives 12.5 and a blank field gives 0.
  while (fin < campo.size()) {
    const QChar c = campo[fin];
    if (c.isDigit() || (fin == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')))) {
      ++fin;
    } else if (c == QLatin1Char('.') && !punto) {
      punto = true;
      ++fin;
    } else {
      break;
    }
  }
  return zbt::vb::Val(campo.left(fin));
}

QPalette fondo(const QWidget* w, const QColor& color) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, color);
  p.setColor(QPalette::Button, color);
  return p;
}

}  // namespace

// One row of the window. prm points into the caller's collection, which therefore has to outlive
// the dialog and keep its items in place; the widgets belong to fraRs_. txt and chk exclude each
// other, chk being for logical parameters, and buscar is null when the parameter has no origin.
struct dlgParametros::Fila {
  ZbtParametro* prm = nullptr;
  QLabel* lbl = nullptr;
  QLineEdit* txt = nullptr;
  QCheckBox* chk = nullptr;
  QToolButton* buscar = nullptr;
  QVariant valor;        // the row's value while the dialog is open
  bool editado = false;  // the box holds text typed since the value was last read from it
};

dlgParametros::dlgParametros(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgParametros"));
  // These flags ask for a title bar without a close button, so the user leaves through Aceptar,
  // Cancelar or Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  fraMensaje_ = new QFrame(this);
  fraMensaje_->setObjectName(QStringLiteral("fraMensaje"));
  shapeMsg_ = new QFrame(fraMensaje_);
  shapeMsg_->setObjectName(QStringLiteral("ShapeMsg"));
  lblMensaje_ = new QLabel(fraMensaje_);
  lblMensaje_->setObjectName(QStringLiteral("lblMensaje"));
  lblMensaje_->setWordWrap(true);
  fraRs_ = new QFrame(this);
  fraRs_->setObjectName(QStringLiteral("fraRs"));
  fraRs_->setFrameShape(QFrame::Box);
  fraRs_->setFrameShadow(QFrame::Sunken);
  fraBotones_ = new QFrame(this);
  fraBotones_->setObjectName(QStringLiteral("FraBotones"));
  auto* shapeBt = new QFrame(fraBotones_);
  shapeBt->setObjectName(QStringLiteral("ShapeBt"));
  shapeBt->setGeometry(twipsRect(120, 240, 5775, 735));
  cancelar_ = new QPushButton(QStringLiteral("Cancelar"), fraBotones_);
  cancelar_->setObjectName(QStringLiteral("CancelButton"));
  cancelar_->setGeometry(twipsRect(480, 360, 2175, 495));
  ok_ = new QPushButton(QStringLiteral("Aceptar"), fraBotones_);
  ok_->setObjectName(QStringLiteral("OKButton"));
  ok_->setGeometry(twipsRect(3360, 360, 2175, 495));
  for (QPushButton* b : {ok_, cancelar_}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  setStyleSheet(QStringLiteral("#ShapeMsg, #ShapeBt { border: 1px solid #808080; border-radius: 8px; }"));
  connect(ok_, &QPushButton::clicked, this, &dlgParametros::OKButton_Click);
  connect(cancelar_, &QPushButton::clicked, this, &dlgParametros::CancelButton_Click);
}

// Defined here because Fila is complete only in this file, and destroying filas_ needs the whole
// type.
dlgParametros::~dlgParametros() = default;

void dlgParametros::Show(QWidget* owner) {
  Ok = false;
  // This object does not run its own exec here: the request carries the pointer to the collection,
  // so the answers arrive in Parametros and just the outcome comes back as Ok.
  PeticionParametros p;
  p.Parametros = Parametros;
  p.Titulo = DlgTitulo;
  p.Mensaje = DlgMensaje;
  p.Dueno = owner;
  p.SesionValores = SesionDlg;
  Ok = MostrarDialogoParametros(p);
}

int dlgParametros::exec() {
  Ok = false;
  // A collection that is missing, empty or too long is rejected without showing anything; Ok is
  // already false, so the caller sees the same result as a cancelled window.
  if (!Parametros || Parametros->Count() == 0 || Parametros->Count() > kMaxParametrosDialogo) return Rejected;
  cargar();
  return QDialog::exec();
}

QLabel* dlgParametros::lblCampo(int fila) const { return fila < int(filas_.size()) ? filas_[fila]->lbl : nullptr; }
QLineEdit* dlgParametros::txtCampo(int fila) const { return fila < int(filas_.size()) ? filas_[fila]->txt : nullptr; }
QCheckBox* dlgParametros::ChkCampo(int fila) const { return fila < int(filas_.size()) ? filas_[fila]->chk : nullptr; }
QToolButton* dlgParametros::cmdBuscar(int fila) const {
  return fila < int(filas_.size()) ? filas_[fila]->buscar : nullptr;
}

QString dlgParametros::DarFormato(const ZbtParametro& prm) {
  return formatear(prm.Valor(), prm.Clase(), prm.Formato);
}

void dlgParametros::cargar() {
  // A wait cursor set by the caller would otherwise stay over the window while the user is being
  // asked.
  QApplication::restoreOverrideCursor();
  if (DlgMensaje.isEmpty()) DlgMensaje = kMensajePorDefecto;
  if (DlgTitulo.isEmpty()) DlgTitulo = QStringLiteral("Parametros");
  setWindowTitle(DlgTitulo);
  lblMensaje_->setText(DlgMensaje);
  lblMensaje_->setFixedWidth(twipsToPixels(5200));
  lblMensaje_->move(twipsToPixels(380), twipsToPixels(195));
  // heightForWidth needs the final width, so that is fixed first. The frames below are placed from
  // this height: a longer message moves the rows and buttons down and makes the window taller.
  lblMensaje_->setFixedHeight(lblMensaje_->heightForWidth(lblMensaje_->width()));
  const int alto = lblMensaje_->height() + twipsToPixels(240);
  shapeMsg_->setGeometry(twipsToPixels(120), twipsToPixels(120), twipsToPixels(5775), alto);
  fraMensaje_->setGeometry(0, 0, twipsToPixels(6015), shapeMsg_->y() + alto);
  const int topRs = fraMensaje_->height() + twipsToPixels(60);

  filas_.clear();
  for (int i = 0; i < Parametros->Count(); ++i) cargarFila(i, Parametros->Item(i + 1));
  // Tab goes down the rows, box then search button, and from the last one to Cancelar and Aceptar.
  // focusNextChild follows this same chain, so the Enter key depends on it too.
  QWidget* anterior = nullptr;
  for (const auto& f : filas_) {
    for (QWidget* w : {static_cast<QWidget*>(f->txt), static_cast<QWidget*>(f->chk), static_cast<QWidget*>(f->buscar)}) {
      if (!w) continue;
      if (anterior) setTabOrder(anterior, w);
      anterior = w;
    }
  }
  if (anterior) {
    setTabOrder(anterior, cancelar_);
    setTabOrder(cancelar_, ok_);
  }
  // The top of the last row plus half of kTopFraRs gives the frame height: with three rows the
  // last one starts at 240 + 400 * 2 = 1040 twips, and 480 more close the frame.
  const int ultimo = twipsToPixels(240 + kSeparacionFilas * (int(filas_.size()) - 1));
  fraRs_->setGeometry(twipsToPixels(120), topRs, twipsToPixels(5895), ultimo + twipsToPixels(kTopFraRs) / 2);
  fraBotones_->setGeometry(0, fraRs_->geometry().bottom() + 1 + twipsToPixels(100), twipsToPixels(6015), twipsToPixels(1005));
  setFixedSize(twipsToPixels(kAnchoVentana), fraBotones_->geometry().bottom() + 1 + twipsToPixels(120));

  // The first row that takes input gets the focus.
  for (const auto& f : filas_) {
    QWidget* w = f->chk ? static_cast<QWidget*>(f->chk) : f->txt;
    if (w->isEnabled() && !(f->txt && f->txt->isReadOnly())) {
      w->setFocus();
      break;
    }
  }
}

void dlgParametros::cargarFila(int i, ZbtParametro& prm) {
  if (prm.ValorPred().toString() == QLatin1String("*")) prm.setValorPred(QString());
  const auto& claves = clavesSesion();
  // A session name overrides the caller's default, but just when a session was given; without one
  // the caller's default stands.
  if (const auto it = claves.constFind(prm.Nombre.trimmed().toUpper()); SesionDlg && it != claves.constEnd())
    prm.setValorPred(it.value()(*SesionDlg));

  auto f = std::make_unique<Fila>();
  f->prm = &prm;
  f->valor = prm.Valor();
  const int top = 240 + kSeparacionFilas * i;
  f->lbl = new QLabel(prm.Nombre, fraRs_);
  f->lbl->setObjectName(QStringLiteral("lblCampo_%1").arg(i));
  f->lbl->setGeometry(twipsRect(240, top, 1695, 255));
  if (prm.Clase() == TipoValor::Logico) {
    f->chk = new QCheckBox(fraRs_);
    f->chk->setObjectName(QStringLiteral("ChkCampo_%1").arg(i));
    f->chk->setGeometry(twipsRect(2000, top, 2775, 400));
    // Set before toggled is connected, so loading does not count as an answer and valor keeps the
    // loaded value until the user changes the box.
    f->chk->setChecked(f->valor.toBool());
    f->chk->setEnabled(!prm.Locked);
    f->chk->installEventFilter(this);
    // The lambda holds the address of the Fila itself, which stays put when filas_ grows, because
    // the vector stores pointers.
    connect(f->chk, &QCheckBox::toggled, this, [fila = f.get()](bool marcado) { fila->valor = marcado ? -1 : 0; });
  } else {
    f->txt = new QLineEdit(fraRs_);
    f->txt->setObjectName(QStringLiteral("txtCampo_%1").arg(i));
    f->txt->setGeometry(twipsRect(2000, top, 2775, 400));
    f->txt->setText(formatear(f->valor, prm.Clase(), prm.Formato));
    if (prm.Clase() == TipoValor::Numero) f->txt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (prm.Clase() == TipoValor::Fecha) f->txt->setAlignment(Qt::AlignCenter);
    if (prm.Formato.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0) f->txt->setEchoMode(QLineEdit::Password);
    f->txt->setReadOnly(Parametros->Item(prm.Nombre).Locked);
    f->txt->installEventFilter(this);
    // textEdited fires for typing and not for setText, so formatting a box does not mark it as
    // edited.
    connect(f->txt, &QLineEdit::textEdited, this, [fila = f.get()] { fila->editado = true; });
  }
  if (!prm.Origen.isEmpty()) {
    f->buscar = new QToolButton(fraRs_);
    f->buscar->setObjectName(QStringLiteral("cmdBuscar_%1").arg(i));
    f->buscar->setText(QStringLiteral("..."));
    f->buscar->setToolTip(prm.Origen);
    f->buscar->setFocusPolicy(Qt::StrongFocus);
    f->buscar->setGeometry(twipsRect(5160, top, 375, 375));
    connect(f->buscar, &QToolButton::clicked, this, [this, i] { cmdBuscar_Click(i); });
  }
  filas_.push_back(std::move(f));
}

dlgParametros::Fila* dlgParametros::filaDe(QObject* control) {
  for (const auto& f : filas_)
    if (f->txt == control || f->chk == control) return f.get();
  return nullptr;
}

// Converts the typed text into the row's value; true also when there is nothing to convert. On
// failure valor keeps the last accepted value and editado stays set, which is how OKButton_Click
// recognises a refused row after calling with avisar false.
bool dlgParametros::validar(Fila& f, bool avisar) {
  if (!f.txt || f.txt->isReadOnly() || !f.editado) return true;
  const TipoValor tipo = f.prm->Clase();
  const QString texto = f.txt->text();
  QVariant valor = texto;
  if (tipo == TipoValor::Numero || (esPorcentaje(f.prm->Formato) && numeroTecleado(texto))) {
    const auto n = numeroTecleado(texto);
    if (!n) {
      if (avisar) zbt::ui::message(kNoNumerico, zbt::ui::Buttons::Ok, zbt::ui::Icon::Information);
      return false;
    }
    // The box of a percentage holds the value times 100, so a typed 19 is stored as 0.19. Other
    // numbers keep the digits that a double would lose.
    valor = esPorcentaje(f.prm->Formato) ? QVariant(*n / 100) : NumeroComoTecleado(texto, *n);
  } else if (tipo == TipoValor::Fecha) {
    if (!zbt::vb::IsDate(texto.trimmed())) {
      if (avisar) zbt::ui::message(kNoFecha, zbt::ui::Buttons::Ok, zbt::ui::Icon::Information);
      return false;
    }
    valor = zbt::vb::CDate(texto.trimmed()).date();
  }
  // The value takes the form the box will show, so "si" under SI/NO is stored as "SI".
  if (esReglaDeTexto(f.prm->Formato)) valor = formatear(valor, tipo, f.prm->Formato);
  f.valor = valor;
  f.editado = false;
  return true;
}

// Prepares a box for editing: the plain value replaces the formatted one, except for a percentage,
// which stays multiplied by 100 since validar will divide it again. Text still waiting for
// conversion is left alone, otherwise a refused entry would vanish when the focus returns to it.
void dlgParametros::alEntrar(Fila& f) {
  if (f.chk) {
    f.chk->setPalette(fondo(f.chk, QColor(0xff, 0xff, 0xe1)));
    return;
  }
  if (!f.editado) {
    const bool porcentaje = esPorcentaje(f.prm->Formato);
    f.txt->setText(porcentaje ? formatear(f.valor, f.prm->Clase(), f.prm->Formato) : textoPlano(f.valor));
  }
  f.txt->selectAll();
  f.txt->setPalette(fondo(f.txt, QColor(0xff, 0xff, 0xe1)));
}

void dlgParametros::alSalir(Fila& f, Qt::FocusReason motivo) {
  if (f.chk) {
    f.chk->setPalette(QPalette());
    return;
  }
  // A click on Cancelar checks nothing (the values are dropped); a click on
  // Aceptar leaves the check to Aceptar, which names the row.
  QWidget* destino = QApplication::focusWidget();
  const bool clicBoton = motivo == Qt::MouseFocusReason && (destino == cancelar_ || destino == ok_);
  if (!clicBoton && !validar(f, true)) {
    // The focus is still on its way to another widget, so it is called back once this event has
    // finished. The box is the timer's context: if it is destroyed first, the call is dropped.
    QTimer::singleShot(0, f.txt, [t = f.txt] {
      t->setFocus();
      t->selectAll();
    });
    return;
  }
  // A row still edited here means that a button was clicked: the text stays as typed for Aceptar
  // to convert.
  if (!f.editado) f.txt->setText(formatear(f.valor, f.prm->Clase(), f.prm->Formato));
  f.txt->setPalette(fondo(f.txt, Qt::white));
}

bool dlgParametros::eventFilter(QObject* objeto, QEvent* evento) {
  Fila* f = filaDe(objeto);
  if (!f) return QDialog::eventFilter(objeto, evento);
  switch (evento->type()) {
    case QEvent::FocusIn:
      alEntrar(*f);
      break;
    case QEvent::FocusOut:
      // Switching to another window or opening a popup menu is not leaving the row; checking then
      // would raise the message while the user is busy elsewhere.
      if (const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
          motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
        alSalir(*f, motivo);
      break;
    case QEvent::KeyPress: {
      auto* tecla = static_cast<QKeyEvent*>(evento);
      if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
      }
      if (f->txt && tecla->key() == Qt::Key_F4) {
        leerBascula(*f);
        return true;
      }
      if (f->txt && tecla->key() == Qt::Key_F9) {
        usarCalculadora(*f);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(objeto, evento);
}

void dlgParametros::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    CancelButton_Click();
    return;
  }
  // Enter on a button presses it; elsewhere it only moves on (handled by the rows).
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget())) b->click();
    // Returning without the base class keeps QDialog from looking for a default button to press.
    return;
  }
  QDialog::keyPressEvent(evento);
}

void dlgParametros::CancelButton_Click() {
  Ok = false;
  reject();
}

void dlgParametros::OKButton_Click() {
  // Every value is converted first; the collection is written only when all of them are.
  std::vector<QVariant> finales;
  for (const auto& f : filas_) {
    // Silent, because the message below names the row. A box that was converted when the focus
    // left it is no longer edited and is skipped.
    if (f->txt && f->editado) validar(*f, false);
    const TipoValor tipo = f->prm->Clase();
    QVariant v = f->valor;
    const bool bloqueado = f->txt ? f->txt->isReadOnly() : !f->chk->isEnabled();
    QString error;
    if (f->txt && f->editado) {
      error = tipo == TipoValor::Fecha ? kNoFecha : kNoNumerico;
    } else if (tipo == TipoValor::Fecha) {
      if (zbt::vb::IsDate(v)) v = FechaSQL(zbt::vb::CDate(v).date());
      else error = kNoFecha;
    } else if (tipo == TipoValor::Logico) {
      v = v.toBool() ? -1 : 0;
    } else if (tipo == TipoValor::Numero) {
      const auto n = numeroTecleado(textoPlano(v));
      // The empty case comes first, so an empty value becomes 0. Text is stored as normalised
      // digits with a point, not as a double, so long numbers keep their digits.
      if (v.toString().isEmpty()) v = 0;
      else if (!n) error = kNoNumerico;
      else if (v.typeId() == QMetaType::QString) v = NormalizarNumero(v.toString(), QStringLiteral("."));
    }
    if (!error.isEmpty() && bloqueado) {
      v = f->prm->Valor();  // a row the user cannot change keeps its value
      error.clear();
    }
    if (!error.isEmpty()) {
      zbt::ui::message(f->prm->Nombre + QStringLiteral(": ") + error, zbt::ui::Buttons::Ok, zbt::ui::Icon::Information,
                       DlgTitulo);
      if (f->txt) {
        f->txt->setFocus();
        f->txt->selectAll();
      }
      return;
    }
    finales.push_back(v);
  }
  for (size_t i = 0; i < filas_.size(); ++i) {
    const bool bloqueado = filas_[i]->txt ? filas_[i]->txt->isReadOnly() : !filas_[i]->chk->isEnabled();
    if (!bloqueado) filas_[i]->prm->setValor(finales[i]);
  }
  Ok = true;
  accept();
}

// Enters a value on the user's behalf. setText does not emit textEdited, so editado is set by
// hand. With the focus in the box, as after F4 or F9, conversion waits until the box is left;
// after a click on "..." the focus is elsewhere and no such event will come, so the value is
// converted at once.
void dlgParametros::comoTecleado(Fila& f, const QString& texto) {
  f.txt->setText(texto);
  f.editado = true;
  if (!f.txt->hasFocus() && validar(f, true)) f.txt->setText(formatear(f.valor, f.prm->Clase(), f.prm->Formato));
}

void dlgParametros::cmdBuscar_Click(int fila) {
  if (fila < 0 || fila >= int(filas_.size())) return;
  Fila& f = *filas_[fila];
  const QString origen = f.prm->Origen;
  // A logical row has no box to take the choice.
  if (origen.isEmpty() || !f.txt) return;
  // What is typed narrows the list for text parameters; for the other types the filter stays empty
  // and the full list is shown.
  const QString filtro = zbt::ado::EsTipoTexto(f.prm->Clase()) ? f.txt->text().trimmed() : QString();
  const auto consulta = consultaDeOrigen(origen, filtro);
  if (!consulta) {
    MensajeEstado(QStringLiteral("El origen de la busqueda no es un nombre valido: ") + origen);
    return;
  }
  zbt::ado::ZbtADO* ed = SesionDlg ? SesionDlg->fmED : nullptr;
  if (!ed) return;
  OrigenLista o;
  o.SQLLista = consulta->sql;
  o.ModoOrigen = QStringLiteral("BOUND");
  EleccionLista e;
  if (!ElegirDeLista(*ed, consulta->anchos, QString(), 0, o, e)) return;
  if (f.txt->isReadOnly() || e.ValorDev.isEmpty()) return;
  comoTecleado(f, e.ValorDev);
  focusNextChild();
}

void dlgParametros::leerBascula(Fila& f) {
  if (f.txt->isReadOnly()) return;
  // Created at the first reading and kept for the next ones; the port number is set while the port
  // is closed.
  if (!puerto_) puerto_ = std::make_unique<zbt::serial::PuertoSerie>(QStringLiteral("ZerbatSQL"));
  auto& puerto = *puerto_;
  if (!puerto.PortOpen()) puerto.setCommPort(1);
  puerto.setSettings(QStringLiteral("9600,N,8,1"));
  if (!puerto.PortOpen() && !puerto.setPortOpen(true)) {
    MensajeEstado(kSinBascula);
    return;
  }
  // Frames follow one another: a frame is complete once the next marker has come.
  QString leido;
  qsizetype p = -1;
  qsizetype q = -1;
  QElapsedTimer reloj;
  reloj.start();
  // Waits for LimiteBasculaMs at most. A frame cut at the start of the data is passed over, since
  // the search begins at the first full marker; the marker after it shows that the frame has
  // ended.
  while (q < 0 && reloj.elapsed() < LimiteBasculaMs) {
    leido += puerto.Input();
    p = leido.indexOf(QLatin1String("WTST"));
    q = p >= 0 ? leido.indexOf(QLatin1String("WTST"), p + 10) : -1;
    if (q < 0) {
      // Repaints go on during the wait, but keys and clicks are held back, so the user cannot
      // close the window in the middle of a reading.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      QThread::msleep(5);
    }
  }
  // Closed before the result is looked at, so a timeout releases the port too; the box then keeps
  // its text.
  puerto.setPortOpen(false);
  if (q < 0) return;
  comoTecleado(f, zbt::vb::CStr(pesoDeTrama(leido.mid(p, 16))));
}

void dlgParametros::usarCalculadora(Fila& f) {
  if (f.txt->isReadOnly()) return;
  QString numero = f.txt->text();
  zbt::vb::Currency resultado;
  if (!UsarCalculadora(numero, resultado, -1)) return;
  comoTecleado(f, resultado.toString());
  MensajeEstado(QStringLiteral("Evento KeyDown ") + f.txt->text());
}

namespace {

// Empty until InstalarVentanaParametros fills it; until then the window has no session defaults
// and no lookups unless the request names a session.
std::function<Sesion*()>& sesionDelDialogo() {
  static std::function<Sesion*()> sesion;
  return sesion;
}

}  // namespace

bool MostrarVentanaParametros(const PeticionParametros& peticion) {
  dlgParametros dlg(peticion.Dueno);
  dlg.SesionDlg = peticion.SesionValores;
  // The request's own session wins. The installed function is called at each showing that lacks
  // one, so the window gets the session that is current at that time.
  if (!dlg.SesionDlg && sesionDelDialogo()) dlg.SesionDlg = sesionDelDialogo()();
  dlg.Parametros = peticion.Parametros;
  dlg.DlgTitulo = peticion.Titulo;
  dlg.DlgMensaje = peticion.Mensaje;
  dlg.CargarCamposOk = false;
  dlg.exec();
  return dlg.Ok;
}

void InstalarVentanaParametros(std::function<Sesion*()> sesion) {
  sesionDelDialogo() = std::move(sesion);
  InstalarDialogoParametros(MostrarVentanaParametros);
}
