/*
 * Builds and runs a modal form that turns a subheading's specification text into one text field
 * per element and joins the answers into a single description. exec calls construir, which reads
 * the subpartidas row, splits its EspMin with ElementosEspMin and fills the fields from the public
 * members. From then on componer rewrites the label at each change, and OKButton_Click takes that
 * label's text as the result. campos_ and elementos_ run in parallel by index. The caller must
 * hand over the context and set the members before exec.
 */
#include "ZerbatSQL/inventory/FrmMascara.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/ColoresBoton.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;

namespace {

constexpr int kFilas = 21;  // the four fixed elements and up to seventeen more

// Turns a missing or null value into an empty string, so a null column or an untouched field has
// length 0 in the checks below.
QString texto(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

}  // namespace

// Gathers characters into titulo and closes an element at each separator. "Color 3;Talla" gives
// the four fixed elements, then Color with minimum 3 and Talla with minimum 1: six in all.
QVector<ElementoEspMin> ElementosEspMin(const QString& EspMin) {
  QVector<ElementoEspMin> e{{QStringLiteral("Nombre"), 3},
                            {QStringLiteral("Marca"), 1},
                            {QStringLiteral("Ref."), 1},
                            {QStringLiteral("Mat. Constitutivo."), 2}};
  if (EspMin.isEmpty()) return e;
  QString titulo;
  auto cerrar = [&] {
    // Once the list is full, further elements are dropped without an error.
    if (e.size() >= kFilas) return;
    ElementoEspMin el{titulo, 1};
    // The test against 128 admits only the digits 0 to 9; digits of other scripts stay in the
    // title. Only the last character is read, and chop(2) also takes the blank before it: "Color
    // 3" becomes "Color" with minimum 3.
    if (!titulo.isEmpty() && titulo.back().isDigit() && titulo.back().unicode() < 128) {
      el.minimo = titulo.back().digitValue();
      el.titulo.chop(2);
    }
    e << el;
    titulo.clear();
  };
  for (const QChar c : EspMin) {
    if (c == QLatin1Char(';') || c == QLatin1Char(':') || c == QLatin1Char(',')) {
      cerrar();
      continue;
    }
    titulo += c;
    // Leading blanks never gather; inner and trailing ones stay.
    while (titulo.startsWith(QLatin1Char(' '))) titulo.remove(0, 1);
  }
  // The last element has no separator after it, so it is closed here. Text that ends in a
  // separator therefore adds one untitled element with minimum 1.
  cerrar();
  return e;
}

FrmMascara::FrmMascara(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmMascara"));
  setWindowTitle(QStringLiteral("Especificaciones mínimas"));
  // A title bar without a close button: the user leaves by the two buttons, by Enter in the last
  // field or by Esc.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(zbt::ui::twipsSize(11910, 7605));
  area_ = new QWidget(this);
  explicacion_ = new QTextEdit(this);
  explicacion_->setObjectName(QStringLiteral("rtbExplicacion"));
  explicacion_->setGeometry(twipsRect(7440, 0, 4815, 5295));
  pie_ = new QWidget(this);
  pie_->setObjectName(QStringLiteral("Picture1"));
  descripcion_ = new QLabel(pie_);
  descripcion_->setObjectName(QStringLiteral("lblNombre"));
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSize(12);
  f.setBold(true);
  descripcion_->setFont(f);
  descripcion_->setWordWrap(true);
  descripcion_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette paleta = descripcion_->palette();
  paleta.setColor(QPalette::WindowText, ColorDesdeBGR(TranslateColor(0x80000001u)));  // the desktop's colour
  descripcion_->setPalette(paleta);
  botones_ = new QWidget(pie_);
  botones_->setObjectName(QStringLiteral("fraOkCancel"));
  botones_->resize(zbt::ui::twipsSize(1695, 1815));
  auto* ok = new QPushButton(QStringLiteral("Aceptar"), botones_);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setGeometry(twipsRect(240, 480, 1215, 375));
  // Inside a QDialog a push button would otherwise answer Enter by itself; here Enter belongs to
  // the fields, which use it to move on.
  ok->setAutoDefault(false);
  auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), botones_);
  cancelar->setObjectName(QStringLiteral("CancelButton"));
  cancelar->setGeometry(twipsRect(240, 1080, 1215, 375));
  cancelar->setAutoDefault(false);
  // Both buttons, Cancelar included, first ask the field last left; while it refuses, the click
  // does nothing.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (validarUltimo()) OKButton_Click();
  });
  connect(cancelar, &QPushButton::clicked, this, [this] {
    if (validarUltimo()) CancelButton_Click();
  });
  // distribuir reads the explanation's width and the description's height back from the widgets
  // and keeps them, so both need their size before its first call.
  explicacion_->resize(zbt::ui::twipsSize(4815, 5295));
  descripcion_->resize(zbt::ui::twipsSize(9855, 1815));
  distribuir();
}

// Needed before exec: without a connection in ED, construir takes its error path.
void FrmMascara::RecibirContexto(const ContextoVentana& contexto) { contexto_ = contexto; }

void FrmMascara::resizeEvent(QResizeEvent* evento) {
  QDialog::resizeEvent(evento);
  distribuir();
}

// Works in twips from the window's current size, with lower limits so that a small window gives no
// negative sizes. At the design width of 11910 and an explanation of 4815, the fields get about
// 11910 - 4815 - 550 = 6545. Each field keeps its own top and height.
void FrmMascara::distribuir() {
  using zbt::ui::pixelsToTwips;
  const int W = pixelsToTwips(width()), H = pixelsToTwips(height());
  const int anchoExp = pixelsToTwips(explicacion_->width()), anchoBot = pixelsToTwips(botones_->width());
  const int altoDes = pixelsToTwips(descripcion_->height()), altoPie = 1935;
  pie_->setGeometry(twipsRect(0, H - altoPie, W, altoPie));
  explicacion_->setGeometry(twipsRect(W - anchoExp - 150, 50, anchoExp, std::max(H - altoDes - 680, 375)));
  botones_->move(zbt::ui::twipsToPixels(std::max(W - anchoBot - 200, 0)), 0);
  descripcion_->setGeometry(twipsRect(120, 0, std::max(W - anchoBot - 300, 375), altoDes));
  area_->setGeometry(twipsRect(0, 0, std::max(W - anchoExp - 150, 0), std::max(H - altoPie, 0)));
  const int anchoCampo = std::max(W - anchoExp - 550, 1000);
  for (ZbtCampo* c : campos_) {
    c->setGeometry(twipsRect(50, pixelsToTwips(c->y()), anchoCampo, pixelsToTwips(c->height())));
    c->setAnchoTxt(std::max(anchoCampo - c->AnchoTit(), 0));
    // The field adds its own margin past the text box: taken off the text box
    // so the field ends where the rule puts it, short of the explanation.
    const int sobra = pixelsToTwips(c->width()) - anchoCampo;
    if (sobra > 0) c->setAnchoTxt(std::max(c->AnchoTxt() - sobra, 0));
  }
}

int FrmMascara::exec() {
  // Opens over the whole screen, as the designed window does.
  setWindowState(windowState() | Qt::WindowMaximized);
  // The fields are made anew at each exec, from the public members as they stand now.
  construir();
  if (!campos_.isEmpty()) campos_.first()->setFocus();
  return QDialog::exec();
}

void FrmMascara::construir() {
  qDeleteAll(campos_);
  campos_.clear();
  EspMin.clear();
  // Esc rejects the dialog without passing through CancelButton_Click; clearing here leaves the
  // result empty in that case too.
  NombreFiscal.clear();
  elementos_ = ElementosEspMin(QString());
  // The subheading, found by its code as a value, never as SQL.
  const auto rs = contexto_.ED ? contexto_.ED->OpenRS(QStringLiteral("SELECT * FROM subpartidas WHERE Codigo = ") +
                                                         zbt::ado::ValorSQL(GrupoEM.trimmed()),
                                                     1, 3, false, true)
                               : nullptr;
  // When the query fails, the form opens with one bare field that has no title and no connections
  // to componer or to Enter.
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras consultaba la tabla [subpartidas]"));
    auto* c = new ZbtCampo(area_);
    c->setGeometry(twipsRect(120, 120, 3255, 375));
    c->show();
    campos_ << c;
    return;
  }
  // A code that is not found is no error: EspMin stays empty and only the four fixed elements are
  // shown.
  if (rs->recordCount() > 0) {
    EspMin = texto(rs->value(QStringView(u"EspMin")));
    explicacion_->setPlainText(QStringLiteral("EXPLICACION: \r\r") + texto(rs->value(QStringView(u"Ejemplo"))));
  }
  rs->close();
  elementos_ = ElementosEspMin(EspMin);

  int anchoTit = 0;
  for (int i = 0; i < elementos_.size(); ++i) {
    const ElementoEspMin& e = elementos_[i];
    auto* c = new ZbtCampo(area_);
    c->setObjectName(QStringLiteral("Campos_%1").arg(i));
    c->setGeometry(twipsRect(120, 120 + 500 * i, 3255, 375));
    c->NombreCampo = e.titulo;
    c->setTitulo(e.titulo);
    c->setTipoDatos(QStringLiteral("TEXTOSL"));
    c->NuevoEditado = true;
    c->setLocked(false);
    c->setAnchoTit(2000);
    c->setAnchoTxt(3000);
    c->setDescripcion(QString());
    c->setAnchoDes(0);
    c->LongitudMin = uint8_t(std::max(e.minimo, 0));
    const QString t = e.titulo.toUpper();
    if (t == QLatin1String("NOMBRE")) {
      QString n = Nombre;
      // Only the first word of a longer name is proposed: "Taza grande" gives "Taza". Names of up
      // to three characters are taken whole.
      if (n.size() > 3 && n.contains(QLatin1Char(' '))) n = n.section(QLatin1Char(' '), 0, 0).trimmed();
      c->setTexto(n);
    } else if (t == QLatin1String("MARCA")) {
      c->setTexto(Marca);
    } else if (t == QLatin1String("REF.")) {
      c->setTexto(Referencia);
    }
    // Keeps the widest title, enlarged by 1.7 and rounded. Every field then gets that width plus
    // 20, so the text boxes line up: a widest title of 1000 twips gives 1720.
    anchoTit = std::max(anchoTit, int(zbt::ui::pixelsToTwips(QFontMetrics(font()).horizontalAdvance(e.titulo)) * 1.7 + 0.5));
    connect(c, &Campo::FueModificado, this, &FrmMascara::componer);
    // Enter moves on with the Tab reason, so eventFilter treats it as the user's own move and has
    // the field checked. In the last field the key is swallowed and the form is accepted directly.
    connect(c, &Campo::KeyPress, this, [this, i](ArgsCaracter& a) {
      if (a.KeyAscii != 13) return;
      if (i + 1 < campos_.size()) {
        campos_[i + 1]->setFocus(Qt::TabFocusReason);
      } else {
        a.KeyAscii = 0;
        OKButton_Click();
      }
    });
    // The filter goes on the inner text box, the object eventFilter compares with, because that is
    // what loses the focus.
    if (QLineEdit* t = c->txtCampo()) t->installEventFilter(this);
    c->show();
    campos_ << c;
  }
  for (ZbtCampo* c : campos_) c->setAnchoTit(anchoTit + 20);
  distribuir();
  // An earlier composition replaces the starting texts, matched by position. A text of five
  // characters or fewer, such as the "|||" of four empty fields, is ignored. Surplus values are
  // dropped, and fields without a value keep their text.
  if (NombreEM.size() > 5) {
    const QStringList v = NombreEM.split(QLatin1Char('|'));
    for (int j = 0; j < v.size() && j < campos_.size(); ++j) campos_[j]->setTexto(v[j].trimmed());
  }
  componer();
}

QString FrmMascara::valores() const {
  QStringList v;
  for (ZbtCampo* c : campos_) v << texto(c->Texto());
  return v.join(QLatin1Char('|'));
}

// The first value stands without its title; each other one follows its title, even when empty.
// Taza, X, R1 and Loza give "Taza Marca X Ref. R1 Mat. Constitutivo. Loza".
void FrmMascara::componer() {
  QString d;
  for (int i = 0; i < campos_.size(); ++i) {
    if (i == 0) d = texto(campos_[i]->Texto());
    else d += QLatin1Char(' ') + elementos_.value(i).titulo + QLatin1Char(' ') + texto(campos_[i]->Texto());
  }
  descripcion_->setText(d.trimmed());
}

bool FrmMascara::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() != QEvent::FocusOut) return QDialog::eventFilter(objeto, evento);
  ZbtCampo* campo = nullptr;
  for (ZbtCampo* c : campos_)
    if (c->txtCampo() == objeto) campo = c;
  const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
  // Only the user's own moves are checked: a key or a click, not a window
  // that takes the focus for a while (a message, a list) nor the program.
  const bool delUsuario = motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason ||
                          motivo == Qt::ShortcutFocusReason;
  if (!campo || !delUsuario) return QDialog::eventFilter(objeto, evento);
  // Recorded before the mouse case returns, since validarUltimo relies on it when the button's
  // click arrives.
  ultimo_ = campo;
  // A button clicked with the mouse asks the field itself before its click.
  if (motivo == Qt::MouseFocusReason && qobject_cast<QPushButton*>(QApplication::focusWidget()))
    return QDialog::eventFilter(objeto, evento);
  // Asked once the move is done: a refusal takes the focus back to the field.
  QTimer::singleShot(0, campo, [campo] {
    // The field is the timer's context object, so if it is deleted before the timer fires the call
    // is dropped.
    bool cancelar = false;
    campo->Validar(cancelar);
  });
  return QDialog::eventFilter(objeto, evento);
}

bool FrmMascara::validarUltimo() {
  // Null until a field has been left, and again once construir deletes that field, because ultimo_
  // is a QPointer; then nothing holds the click back.
  if (!ultimo_) return true;
  bool cancelar = false;
  ultimo_->Validar(cancelar);
  return !cancelar;
}

void FrmMascara::OKButton_Click() {
  // Fields are checked in order, and the first one too short gets the focus and keeps the form
  // open. With a minimum of 3, "Ta" is refused and "Taz" passes.
  for (ZbtCampo* c : campos_) {
    if (texto(c->Texto()).size() < c->LongitudMin) {
      c->setFocus();
      zbt::ui::message(QStringLiteral("Este campo requiere minimo ") + QString::number(c->LongitudMin) +
                       QStringLiteral(" caracteres"));
      return;
    }
  }
  // The result is the label's text, so it is only as current as the last componer.
  NombreFiscal = descripcion_->text().trimmed();
  NombreEM = valores();
  hide();
  accept();
}

void FrmMascara::CancelButton_Click() {
  // NombreEM is left as it came in, so cancelling does not lose the earlier values.
  NombreFiscal.clear();
  hide();
  reject();
}
