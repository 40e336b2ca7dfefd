#include "ZerbatSQL/controls/Campo.h"

#include <QApplication>
#include <QCheckBox>
#include <algorithm>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>

#include "libs/ZbtApp/cCampo.h"
#include "platform/ui/Forma.h"
#include "platform/ui/IconosEstandar.h"
#include "platform/ui/MascaraPartes.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbKeys.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/ExpansionSQL.h"
#include "ZerbatSQL/controls/ValorCampo.h"

namespace {

using P = ParteCampo;
namespace k = zbt::ui::vbKey;

const QColor kAmarilloEnfoque(255, 255, 192);
constexpr int kF3 = k::F1 + 2, kF6 = k::F1 + 5, kF11 = k::F1 + 10, kF12 = k::F1 + 11;

QString FechaCorta(const QVariant& v) { return zbt::vb::Format(zbt::vb::CDate(v), QStringLiteral("dd/mm/yyyy")); }

QString NoEsFecha(const QVariant& v) {
  return QStringLiteral("El valor introducido << ") + TextoDeValor(v) + QStringLiteral(" >> no es una Fecha");
}

void Fuente(QWidget* w, const QString& familia, double puntos, bool negrita, bool cursiva = false) {
  QFont f(familia);
  f.setPointSizeF(puntos);
  f.setBold(negrita);
  f.setItalic(cursiva);
  w->setFont(f);
}

void Colores(QWidget* w, const QColor& texto, const QColor& fondo) {
  QPalette p = w->palette();
  if (texto.isValid()) p.setColor(QPalette::Text, texto);
  if (fondo.isValid()) p.setColor(QPalette::Base, fondo);
  w->setPalette(p);
}

QColor Sistema(QPalette::ColorRole r) { return QPalette().color(r); }

}  // namespace

Campo::Campo(QWidget* parent) : QWidget(parent) {
  lblCampo_ = new QLabel(QStringLiteral("Identificación:"), this);
  shaCampo_ = new zbt::ui::Forma(this);
  lblDes_ = new QLabel(QStringLiteral("Descripción"), this);
  txt_ = new QLineEdit(this);
  casilla_ = new QCheckBox(this);
  buscar_ = new QToolButton(this);
  lblCampo_->setObjectName(QStringLiteral("lblCampo"));
  shaCampo_->setObjectName(QStringLiteral("shaCampo"));
  lblDes_->setObjectName(QStringLiteral("lblDes"));
  txt_->setObjectName(QStringLiteral("txtCampo"));
  casilla_->setObjectName(QStringLiteral("Casilla"));
  buscar_->setObjectName(QStringLiteral("cmdBuscar"));

  for (QLabel* l : {lblCampo_, lblDes_}) {
    Fuente(l, QStringLiteral("MS Sans Serif"), 9.75, true, true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Sistema(QPalette::Highlight));
    l->setPalette(p);
  }
  // The value's rounded frame: a thin border of the palette's mid tone
  // around the base colour the text boxes have.
  shaCampo_->setRadio(6);
  shaCampo_->setColorBorde(QPalette::Mid);
  shaCampo_->setRelleno(QPalette::Base);
  txt_->setFrame(false);
  txt_->setReadOnly(true);
  Fuente(txt_, QStringLiteral("Times New Roman"), 11.25, false);
  casilla_->setLayoutDirection(Qt::RightToLeft);
  buscar_->setIconSize(QSize(16, 16));
  // The search button is reached by a click or F11, never by Tab: Tab goes
  // from field to field, and what is typed always lands in a text box.
  buscar_->setFocusPolicy(Qt::NoFocus);
  shaCampo_->lower();

  txt_->installEventFilter(this);
  casilla_->installEventFilter(this);
  buscar_->installEventFilter(this);
  connect(buscar_, &QToolButton::clicked, this, [this] { cmdBuscar_Click(); });
  connect(txt_, &QLineEdit::textChanged, this, [this] { alCambiarTexto(); });
  connect(txt_, &QLineEdit::textEdited, this, [this] { tecleado_ = true; });
  connect(casilla_, &QCheckBox::toggled, this, [this] { alClicCasilla(); });
  // Giving the control the focus puts the cursor where the user types.
  setFocusProxy(txt_);
  aplicarDisposicion();
  // Its width runs past the description, and fields placed side by side in
  // a row may reach over each other: a click on the field beside must reach
  // that field, not the empty end of this one.
  zbt::ui::RecortarAPartes(this);
}

// The multi-line box and the subtotal's frame are made the first time the
// field shows or uses them: most fields on a window are single-line, and
// the text editor is by far the dearest part of the control to build.
QPlainTextEdit* Campo::cuadroML() {
  if (txtML_) return txtML_;
  txtML_ = new QPlainTextEdit(this);
  txtML_->setObjectName(QStringLiteral("txtCampoML"));
  txtML_->setFrameShape(QFrame::NoFrame);
  txtML_->setTabChangesFocus(true);
  txtML_->setReadOnly(mlSoloLectura_);
  Fuente(txtML_, QStringLiteral("Times New Roman"), 11.25, false);
  const LugarParte& l = lay_[P::txtCampoML];
  txtML_->setGeometry(zbt::ui::twipsRect(l.Left, l.Top, l.Width, l.Height));
  txtML_->setVisible(l.Visible);
  // Same place among the parts as if it had been made with them: above the
  // single-line box, below the check box and the search button, and right
  // after the single-line box when tabbing (a widget made late goes to the
  // end of the window's tab chain).
  txtML_->stackUnder(casilla_);
  const Qt::FocusPolicy antes = txt_->focusPolicy();
  txt_->setFocusPolicy(Qt::StrongFocus);
  QWidget::setTabOrder(txt_, txtML_);
  txt_->setFocusPolicy(antes);
  txtML_->installEventFilter(this);
  connect(txtML_, &QPlainTextEdit::textChanged, this, [this] {
    recortarMultilinea();
    HuboCambios = true;
    if (txtML_->hasFocus()) tecleado_ = true;
    const QString t = txt_->text();
    const bool porcentaje = Formato == QLatin1String("0,00%") || Formato == QLatin1String("PERCENT");
    if (Formato.isEmpty() || Formato == QLatin1String("FECHA")) valor_ = t;
    else if (porcentaje && !EsGemelo()) valor_ = t.trimmed();
    else if (Formato == QLatin1String("LCASE") || Formato == QLatin1String("UCASE"))
      valor_ = AplicarCaso(t, Formato);
    else
      valor_ = zbt::vb::Format(t, QStringLiteral("General Number"));
  });
  return txtML_;
}

void Campo::setLargoMaximo(qint64 n) {
  largoMax_ = std::max<qint64>(n, 0);
  txt_->setMaxLength(largoMax_ > 0 ? int(std::min<qint64>(largoMax_, 32767)) : 32767);
}

// The multi-line box stops at the column's room as the single-line box does:
// what was just typed or pasted (before the cursor) is cut to fit. Each line
// break is stored as CR LF, two characters of the column.
void Campo::recortarMultilinea() {
  // Only the user's typing is cut: a value a routine sets is kept whole for
  // the save to refuse with its message.
  if (largoMax_ <= 0 || !txtML_ || !txtML_->hasFocus()) return;
  const QString t = txtML_->toPlainText();
  qint64 total = t.size() + t.count(QLatin1Char('\n'));
  if (total <= largoMax_) return;
  QTextCursor cursor = txtML_->textCursor();
  const int fin = cursor.position();
  int inicio = fin;
  for (; total > largoMax_ && inicio > 0; --inicio) total -= t.at(inicio - 1) == QLatin1Char('\n') ? 2 : 1;
  cursor.setPosition(inicio);
  cursor.setPosition(fin, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

QPlainTextEdit* Campo::txtCampoML() const { return const_cast<Campo*>(this)->cuadroML(); }

void Campo::AplicarPredeterminados() {
  setAnchoTit(2000);
  setAnchoTxt(3000);
  setAnchoDes(4000);
  setEstilo(QStringLiteral("Normal"));
}

void Campo::aplicarDisposicion() {
  if (!txtML_ && lay_[P::txtCampoML].Visible) cuadroML();
  if (!shaST_ && lay_[P::ShaST].Visible) {
    shaST_ = new zbt::ui::Forma(this);
    shaST_->setObjectName(QStringLiteral("ShaST"));
    shaST_->setRadio(6);
    shaST_->setColorBorde(QPalette::Dark);
    shaST_->lower();
    shaCampo_->lower();
  }
  // The search button takes its picture when a lookup first shows it.
  if (lay_[P::cmdBuscar].Visible && buscar_->icon().isNull())
    buscar_->setIcon(zbt::ui::iconoEstandar(this, QStyle::SP_FileDialogContentsView));
  const std::pair<P, QWidget*> partes[] = {{P::lblCampo, lblCampo_}, {P::shaCampo, shaCampo_}, {P::txtCampo, txt_},
                                           {P::txtCampoML, txtML_},  {P::Casilla, casilla_},   {P::cmdBuscar, buscar_},
                                           {P::ShaST, shaST_},       {P::lblDes, lblDes_}};
  for (const auto& [parte, w] : partes) {
    if (!w) continue;
    const LugarParte& l = lay_[parte];
    w->setGeometry(zbt::ui::twipsRect(l.Left, l.Top, l.Width, l.Height));
    w->setVisible(l.Visible);
  }
  const int alto = height() > 0 ? height() : zbt::ui::twipsToPixels(360);
  resize(zbt::ui::twipsToPixels(lay_.W), alto);
  ajustarMarcoST();
}

// The subtotal's frame is drawn within the box: a box made shorter than the
// frame's height would cut its lower border off.
void Campo::ajustarMarcoST() {
  if (!shaST_) return;
  const LugarParte& l = lay_[P::ShaST];
  const QRect lugar = zbt::ui::twipsRect(l.Left, l.Top, l.Width, l.Height);
  shaST_->setGeometry(lugar.x(), lugar.y(), lugar.width(), std::max(0, std::min(lugar.height(), height() - lugar.y())));
}

void Campo::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ajustarMarcoST();
}

void Campo::setAnchoTit(const QVariant& v) {
  lay_.AnchoTit(v.isNull() ? 0 : zbt::vb::CLng(v), v.isNull());
  aplicarDisposicion();
}

void Campo::setAnchoTxt(const QVariant& v) {
  const bool valido = !v.isNull() && zbt::vb::IsNumeric(v);
  lay_.AnchoTxt(valido ? zbt::vb::CLng(v) : 0, v.isNull(), valido);
  aplicarDisposicion();
}

void Campo::setAnchoDes(const QVariant& v) {
  lay_.AnchoDes(v.isNull() ? 0 : zbt::vb::CLng(v));
  aplicarDisposicion();
}

void Campo::setTitulo(const QString& t) {
  titulo_ = t;
  lblCampo_->setText(t + QLatin1Char(':'));
}

QString Campo::Descripcion() const { return lblDes_->text(); }

void Campo::setDescripcion(const QString& t) {
  descripcion_ = t;
  lblDes_->setText(t);
}

void Campo::setDescrip(const QString& t) { lblDes_->setText(t); }

void Campo::setVisibleTitulo(bool v) {
  visTitulo_ = v;
  lay_[P::lblCampo].Visible = v;
  aplicarDisposicion();
}

void Campo::setVisibleDescripcion(bool v) {
  visDes_ = v;
  lay_[P::lblDes].Visible = v;
  aplicarDisposicion();
}

void Campo::setVisibleTexto(bool v) {
  visTexto_ = v;
  lay_[P::txtCampo].Visible = v;
  aplicarDisposicion();
}

void Campo::setEstilo(const QString& e) {
  estilo_ = e;
  lay_.Estilo(e, claseDatos_);
  const QString n = e.toUpper();
  const QColor caraBoton = Sistema(QPalette::Button);
  if (n == QLatin1String("NUMERACION")) {
    Colores(txt_, QColor(192, 0, 0), caraBoton);
    Fuente(txt_, QStringLiteral("Arial Black"), 17, true);
  } else if (n == QLatin1String("ETIQUETA")) {
    Colores(txt_, {}, caraBoton);
    Fuente(txt_, QStringLiteral("Arial Black"), 18, true);
    txt_->setReadOnly(true);
  } else if (n == QLatin1String("SUBTOTAL")) {
    txt_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Colores(txt_, {}, caraBoton);
    Fuente(txt_, QStringLiteral("Arial Black"), 12, true);
  } else if (n != QLatin1String("TITULOTEXTO") && n != QLatin1String("TEXTODESCRIPCION") &&
             n != QLatin1String("DESCRIPCION") && claseDatos_ != zbt::ado::TipoValor::Logico &&
             claseDatos_ != zbt::ado::TipoValor::TextoML) {
    Colores(txt_, Sistema(QPalette::Text), {});
  }
  aplicarDisposicion();
}

void Campo::setLocked(bool v) {
  locked_ = v;
  txt_->setReadOnly(v);
  mlSoloLectura_ = v;
  if (txtML_) txtML_->setReadOnly(v);
  casilla_->setEnabled(!v);
}

void Campo::setTipoDatos(const QString& t) {
  tipoDatos_ = t.toUpper();
  claseDatos_ = zbt::ado::LeerTipoValor(tipoDatos_);
  lay_.TipoDatos(claseDatos_);
  const bool logico = claseDatos_ == zbt::ado::TipoValor::Logico, ml = claseDatos_ == zbt::ado::TipoValor::TextoML;
  txt_->setFocusPolicy(logico || ml ? Qt::NoFocus : Qt::StrongFocus);
  if (ml) cuadroML()->setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(logico ? static_cast<QWidget*>(casilla_) : ml ? static_cast<QWidget*>(txtML_) : txt_);
  if (claseDatos_ == zbt::ado::TipoValor::Numero) txt_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  aplicarDisposicion();
}

void Campo::Multilinea(int alto) {
  tipoDatos_ = QStringLiteral("TEXTOML");
  claseDatos_ = zbt::ado::TipoValor::TextoML;
  setFocusProxy(cuadroML());
  const bool ok = lay_.Multilinea(alto);
  aplicarDisposicion();
  if (!ok) throw std::invalid_argument("Multilinea: height below the frame");
  EsMultilinea = true;
}

int Campo::Alineacion() const {
  const Qt::Alignment a = txt_->alignment();
  return a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0;
}

void Campo::setAlineacion(int a) {
  const Qt::Alignment h = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  txt_->setAlignment(h | Qt::AlignVCenter);
}

void Campo::setFormatoCampo(const QString& f) {
  Formato = f.toUpper();
  // Masking stays on once set, as the boxes kept their password character.
  if (Formato == QLatin1String("PASSWORD")) txt_->setEchoMode(QLineEdit::Password);
}

void Campo::setValorAnterior(const QString& v) {
  valorAnterior_ = v;
  if (Cmp) Cmp->setValorAnterior(v);
}

void Campo::escribirTexto(const QString& t) {
  if (txt_->text() == t) return;
  // A value written while the whole text is selected (a default the host
  // offers as the box takes the focus) stays selected, so what the user
  // types replaces it instead of running on after it.
  const bool todo = !txt_->text().isEmpty() && txt_->selectedText() == txt_->text();
  txt_->setText(t);
  if (todo) txt_->selectAll();
  // setText leaves the caret, and so the view, at the end: a box nobody is
  // typing in shows where its text begins, as a record's value is read.
  else if (!txt_->hasFocus()) txt_->home(false);
}

void Campo::setTexto(const QVariant& v) {
  // A value the program puts in replaces the text a check refused.
  rechazado_ = tecleado_ = false;
  if (EsGemelo()) return setTextoGemelo(v);
  MovPrivado = true;
  using zbt::ado::TipoValor;
  const TipoValor tipo = claseDatos_;
  const QString f = Formato.toUpper();
  if (tipo == TipoValor::Texto) {
    valor_ = ColapsarBlancos(v);
    if (f == QLatin1String("FECHA")) {
      if (zbt::vb::IsDate(valor_)) escribirTexto(FechaCorta(valor_));
      else zbt::ui::statusText(NoEsFecha(v), 1);
    } else {
      escribirTexto(AplicarCaso(TextoDeValor(valor_), f));
    }
  } else if (tipo == TipoValor::TextoML) {
    valor_ = v;
    cuadroML()->setPlainText(LineasDeCaja(AplicarCaso(TextoDeValor(v), f)));
  } else if (tipo == TipoValor::Fecha) {
    if (zbt::vb::isNullValue(v) || !v.isValid() || TextoDeValor(v).trimmed().isEmpty()) {
      // An empty date clears the box: the date of the record shown before is not this one's.
      valor_ = QVariant();
      escribirTexto(QString());
    } else {
      valor_ = v.typeId() == QMetaType::QString ? QVariant(ColapsarBlancos(v.toString().trimmed())) : v;
      if (zbt::vb::IsDate(valor_)) escribirTexto(FechaCorta(valor_));
      else zbt::ui::message(NoEsFecha(v));
    }
  } else if (tipo == TipoValor::Logico) {
    const bool si = VerdadCampo(v);
    valor_ = si;
    if (f == QLatin1String("SI/NO")) escribirTexto(si ? QStringLiteral("Sí") : QStringLiteral("No"));
    else if (f == QLatin1String("S/N")) escribirTexto(si ? QStringLiteral("S") : QStringLiteral("N"));
    casilla_->setChecked(si);
  } else if (tipo == TipoValor::Numero) {
    valor_ = zbt::vb::isNullValue(v) || !v.isValid() || TextoDeValor(v).isEmpty() ? QVariant(0) : v;
    mostrarNumero();
  } else {
    valor_ = v;
  }
  if (Cmp) Cmp->setValorActual(valor_);
  MovPrivado = false;
}

// The bound twin holds what it is given before telling the types apart,
// reads a date field as text and shows a logical value either as its text
// or as the check box, never both.
void Campo::setTextoGemelo(const QVariant& v) {
  MovPrivado = true;
  valor_ = v;
  using zbt::ado::TipoValor;
  const TipoValor tipo = claseDatos_;
  const QString f = Formato.toUpper();
  if (tipo == TipoValor::Texto || tipo == TipoValor::Fecha) {
    valor_ = ColapsarBlancos(v);
    if (f == QLatin1String("FECHA")) escribirTexto(zbt::vb::Format(valor_, QStringLiteral("dd/mm/yyyy")));
    else escribirTexto(AplicarCaso(TextoDeValor(valor_), f));
  } else if (tipo == TipoValor::TextoML) {
    cuadroML()->setPlainText(LineasDeCaja(AplicarCaso(TextoDeValor(v), f)));
  } else if (tipo == TipoValor::Logico) {
    if (zbt::vb::isNullValue(v) || !v.isValid() || TextoDeValor(v).isEmpty()) valor_ = 0;
    const bool si = zbt::vb::IsNumeric(valor_) ? zbt::vb::CDbl(valor_) != 0 : VerdadCampo(valor_);
    if (f == QLatin1String("SI/NO")) escribirTexto(si ? QStringLiteral("Sí") : QStringLiteral("No"));
    else if (f == QLatin1String("S/N")) escribirTexto(si ? QStringLiteral("S") : QStringLiteral("N"));
    else casilla_->setChecked(si);
  } else if (tipo == TipoValor::Numero) {
    if (zbt::vb::isNullValue(v) || !v.isValid() || TextoDeValor(v).isEmpty()) valor_ = 0;
    mostrarNumero();
  }
  if (Cmp) Cmp->setValorActual(valor_);
  MovPrivado = false;
}

// A held number is shown plain while editing and formatted while browsing.
// A percentage is held as the fraction it is: only what the user types is
// read as a whole percentage, so showing a stored value never changes it.
void Campo::mostrarNumero() {
  if (Formato.isEmpty() || NuevoEditado) escribirTexto(TextoDeValor(valor_));
  else escribirTexto(zbt::vb::Format(valor_, Formato));
}

void Campo::TerminarEdicion() {
  NuevoEditado = false;
  if (claseDatos_ != zbt::ado::TipoValor::Numero) return;
  MovPrivado = true;
  mostrarNumero();
  MovPrivado = false;
}

QVariant Campo::Texto() {
  if (EsMultilinea) {
    QPlainTextEdit* ml = cuadroML();
    const QString t = ml->toPlainText().trimmed();
    if (t != ml->toPlainText()) ml->setPlainText(t);
    return LineasDeValor(t);
  }
  if (zbt::vb::isNullValue(valor_) || !valor_.isValid()) return EsGemelo() ? valor_ : QVariant(QString());
  valor_ = ColapsarBlancos(valor_);
  return valor_;
}

void Campo::alCambiarTexto() {
  // A one-line box holds one line: a line break or tab pasted or dropped
  // into it becomes a blank in the box itself (the box already showed it
  // so), and what is stored is what it shows. Its own change comes back here.
  if (!MovPrivado) {
    const QString texto = txt_->text(), linea = UnaLinea(texto);
    if (linea != texto) {
      const int cursor = txt_->cursorPosition();
      txt_->setText(linea);
      txt_->setCursorPosition(std::min(cursor, int(linea.size())));
      return;
    }
  }
  Describir(QStringLiteral("LIKE"));
  if (MovPrivado) return;
  if (NuevoEditado) HuboCambios = true;
  ValidacionPendiente = false;
  valor_ = ColapsarBlancos(txt_->text().trimmed());
  if (NuevoEditado) {
    if (claseDatos_ == zbt::ado::TipoValor::Logico) {
      const bool si = valor_.toString() == QLatin1String("-1");
      casilla_->setChecked(si);
      if (!si) valor_ = 0;
    } else {
      casilla_->setChecked(false);
      if (EsFormatoPorcentaje(Formato)) {
        if (txt_->text().isEmpty()) escribirTexto(QStringLiteral("0"));
        const QString t = txt_->text();
        // A text that is not a number yet (a lone "-") is kept as typed.
        if (zbt::vb::IsNumeric(t) && zbt::vb::CDbl(t) >= 1) valor_ = zbt::vb::CDbl(t) / 100;
        else valor_ = t;
      }
    }
  }
  emit FueModificado();
  if (Cmp) Cmp->setValorActual(valor_);
}

void Campo::alClicCasilla() {
  emit FueModificado();
  escribirTexto(casilla_->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
}

QColor Campo::ColorEnfoque() const { return kAmarilloEnfoque; }

void Campo::enfoqueEntra() {
  colorGuardado_ = txt_->palette().color(QPalette::Base);
  Colores(txt_, {}, ColorEnfoque());
  EstaBuscando = false;
  if (NuevoEditado) {
    MovPrivado = true;
    const bool porcentaje = Formato.endsWith(QLatin1Char('%')) || Formato.toUpper() == QLatin1String("PERCENT");
    if (porcentaje && zbt::vb::IsNumeric(valor_)) escribirTexto(zbt::vb::CStr(zbt::vb::CDbl(valor_) * 100));
    else escribirTexto(TextoDeValor(valor_));
    if (PermisosDe(FormaGenerar).Generar && txt_->text().isEmpty()) generarValor();
    MovPrivado = false;
  }
  txt_->setSelection(0, txt_->text().size());
  if (!MascaraAct && !grupoArt_.isEmpty()) {
    MascaraAct = true;
    emit MostrarMascara();
  }
}

// The multi-line box is painted white when it is left, whatever it was;
// its first focus on a field with an article group asks for the mask only
// while editing.
void Campo::enfoqueMultilinea(bool entra) {
  if (!entra) {
    Colores(txtML_, {}, Qt::white);
    return;
  }
  Colores(txtML_, {}, ColorEnfoque());
  EstaBuscando = false;
  ValidacionPendiente = false;
  if (!MascaraAct && !grupoArt_.isEmpty()) {
    MascaraAct = true;
    if (NuevoEditado) emit MostrarMascara();
  }
}

// The check box of a logical field shows the focus on itself and, in the
// plain control, on the frame behind it too.
void Campo::enfoqueCasilla(bool entra) {
  const QColor fondo = Sistema(QPalette::Base);
  casilla_->setAutoFillBackground(true);
  QPalette p = casilla_->palette();
  p.setColor(QPalette::Window, !entra ? fondo : EsGemelo() ? Sistema(QPalette::Dark) : kAmarilloEnfoque);
  casilla_->setPalette(p);
  if (EsGemelo()) return;
  shaCampo_->setRelleno(entra ? kAmarilloEnfoque : fondo);
}

void Campo::LostFocus() {
  Colores(txt_, {}, colorGuardado_.isValid() ? colorGuardado_ : txt_->palette().color(QPalette::Base));
  if (!NuevoEditado) return;
  valor_ = txt_->text();
  MovPrivado = true;
  const QString f = Formato.toUpper();
  if (f.isEmpty()) {
    if (claseDatos_ == zbt::ado::TipoValor::Fecha && zbt::vb::IsDate(valor_)) escribirTexto(FechaCorta(valor_));
  } else if (f == QLatin1String("LCASE") || f == QLatin1String("UCASE") || f == QLatin1String("TCASE")) {
    escribirTexto(AplicarCaso(valor_.toString(), f));
  } else if (f == QLatin1String("PASSWORD")) {
  } else if (EsFormatoPorcentaje(Formato)) {
    if (valor_.toString().isEmpty()) valor_ = 0;
    if (zbt::vb::IsNumeric(valor_)) {
      double d = zbt::vb::CDbl(valor_);
      if (d >= 1) d /= 100;
      valor_ = d;
      escribirTexto(zbt::vb::Format(d, Formato));
    }
  } else {
    escribirTexto(zbt::vb::Format(valor_, Formato));
  }
  MovPrivado = false;
}

// Delete, the function keys the control acts on, and the events the host sees.
bool Campo::teclaAbajo(int& keyCode, int shift) {
  if (locked_) return true;
  if (keyCode == k::Delete && !PermisosDe(FormaGenerar).Suprimir) {
    keyCode = 0;
    return false;
  }
  ArgsTecla a{keyCode, shift};
  emit KeyDown(a);
  emit PresionoTecla(a);
  keyCode = a.KeyCode;
  if (keyCode == kF11) cmdBuscar_Click();
  else if (keyCode == kF3 || keyCode == kF6) abrirNR(keyCode == kF3 ? 1 : 2);
  else if (keyCode == kF12 && shift == zbt::ui::vbCtrlMask) ValidacionPendiente = true;
  return true;
}

int Campo::caracter(int keyAscii) {
  ArgsCaracter a{keyAscii};
  emit KeyPress(a);
  if (a.KeyAscii == 0) return 0;
  return FiltrarCaracter(a.KeyAscii, claseDatos_, Formato, FormaGenerar, txt_->text());
}

bool Campo::eventFilter(QObject* obj, QEvent* ev) {
  const bool entra = ev->type() == QEvent::FocusIn, sale = ev->type() == QEvent::FocusOut;
  // A click into the box selects the whole text as the focus does: the
  // press put the caret where the pointer was, the release selects again,
  // unless the user dragged over a part of the text to select it.
  if (obj == txt_ && entra) seleccionTrasClic_ = static_cast<QFocusEvent*>(ev)->reason() == Qt::MouseFocusReason;
  if (obj == txt_ && ev->type() == QEvent::MouseButtonRelease && seleccionTrasClic_) {
    seleccionTrasClic_ = false;
    if (!txt_->hasSelectedText()) txt_->selectAll();
  }
  if (obj == txt_ && entra) enfoqueEntra();
  if (obj == txt_ && sale) LostFocus();
  if (obj == txtML_ && (entra || sale)) enfoqueMultilinea(entra);
  if (obj == casilla_ && (entra || sale)) enfoqueCasilla(entra);
  if (obj == buscar_ && entra) EstaBuscando = false;
  // The host hears when the value's box takes or leaves the focus, after the
  // box has done its own work (a left value is already formatted).
  const bool caja = obj == txt_ || obj == txtML_ || obj == casilla_;
  if (caja && (entra || sale)) vigilarClics(entra);
  if (caja && entra) emit RecibioEnfoque();
  if (caja && sale) emit PerdioEnfoque();
  if (ev->type() != QEvent::KeyPress) return QWidget::eventFilter(obj, ev);
  auto* ke = static_cast<QKeyEvent*>(ev);
  // Tab and Shift+Tab move between fields: never a character of the value,
  // and the host checks the field before the focus leaves it.
  const bool tab = ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab;
  if (caja && tab && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return !validarSalida();
  int code = zbt::ui::vbKeyCode(ke->key(), ke->modifiers());
  const int shift = zbt::ui::vbShift(ke->modifiers());
  const int ascii = zbt::ui::vbKeyAscii(ke->text());
  if (obj == buscar_) {
    if (code == kF12 && shift == zbt::ui::vbCtrlMask) ValidacionPendiente = true;
    return false;
  }
  if (obj == casilla_) {
    if (ascii) {
      ArgsCaracter a{ascii};
      emit KeyPress(a);
    }
    return false;
  }
  if (obj == txtML_) {
    if (code == k::Return && shift == zbt::ui::vbCtrlMask) return true;
    if (PermisosDe(FormaGenerar).FiltrarMultilinea && code != k::Return && code != k::PageUp &&
        code != k::PageDown && !(code >= k::Left && code <= k::Down))
      code = 0;
    if (code == kF11 && !EsGemelo()) {
      notaMultilinea();
      return true;
    }
    ArgsTecla t{code, shift};
    emit KeyDown(t);
    if (ascii == 0) return t.KeyCode == 0;
    ArgsCaracter a{ascii};
    emit KeyPress(a);
    return a.KeyAscii == 0 || a.KeyAscii == k::Return || PermisosDe(FormaGenerar).FiltrarMultilinea;
  }
  if (obj != txt_) return QWidget::eventFilter(obj, ev);
  teclaAbajo(code, shift);
  // Select all and copy change no value: the box does them in every field,
  // a number's too, whatever text the key brings.
  if (code != 0 && (ke->matches(QKeySequence::SelectAll) || ke->matches(QKeySequence::Copy))) return false;
  if (ascii == 0) return code == 0;
  const int queda = caracter(ascii);
  if (queda == 0) return true;
  if (queda == ascii) return false;
  txt_->insert(zbt::ui::charOfKeyAscii(queda));
  return true;
}

QString Campo::NormalizarSQL(const QString& texto) {
  return ExpandirVariables(texto, [this](const QString& nombre, const QString& escrito) -> Variable {
    const Sesion* s = contexto_.sesion.get();
    if (nombre == QLatin1String("@PUESTO")) return {Variable::Valor, s ? int(s->PuestoActivo) : 0};
    if (nombre == QLatin1String("@NOMPUESTO")) return {Variable::Valor, s ? s->NombrePuestoActivo : QString()};
    if (nombre == QLatin1String("@MES")) return {Variable::Valor, s ? s->MesActivo : QString()};
    if (nombre == QLatin1String("@PRED")) return {Variable::Valor, ValorPred.toString()};
    if (nombre == QLatin1String("@FECHAPROG")) return {Variable::Valor, s ? s->FechaPrograma : QDate()};
    if (nombre == QLatin1String("@LISTAPRED")) return {};
    ArgsBuscarDato a{nombre, {}, false};
    emit BuscarDato(a);
    if (a.Ok) return {Variable::Valor, a.Valor};
    if (nombre == QLatin1String("CLIENTE")) return {Variable::Valor, QStringLiteral("CV")};
    if (nombre == QLatin1String("TIPOCOMPROBANTE")) return {Variable::Vaciar, {}};
    zbt::ui::message(QStringLiteral("Variable ") + escrito + QStringLiteral(" no definida"));
    return {};
  });
}

QColor ZbtCampo::ColorEnfoque() const { return Sistema(QPalette::ToolTipBase); }

void ZbtCampo::setZbtCmp(zbt::app::cCampo* f) {
  Cmp = f;
  NombreCampo = f->Nombre;
  setTitulo(f->Titulo);
  setAnchoTit(f->AnchoTitulo);
  // Title and value together take 3500 twips.
  setAnchoTxt(3500 - f->AnchoTitulo);
  setAnchoDes(f->AnchoDesc);
  setTipoDatos(f->Tipo());
  setAlineacion(f->Alineacion);
  Formato = f->Formato;
  AccionENTER = f->AccionENTER;
  FormaGenerar = f->FormaGenerar;
}
