/*
 * Runs a four-operation calculator as a dialog, with the on-screen buttons and the keyboard
 * feeding the same few methods. Typed text goes into the display, whose change signal keeps
 * NewValDisp equal to the number shown, while Acum holds the running result. EstadoEntrada links
 * the steps: an operator leaves it at 3, and the next digit or separator then starts a fresh
 * number. The caption of aceptar_ is state as well, since it decides whether Enter calculates or
 * closes.
 */
#include "ZerbatSQL/forms/frmCalculadora.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

namespace {

// Aceptar and InsertarTexto compare or restore this caption to tell the two ENTER steps apart, so
// changing the button's text anywhere else changes what Enter does.
const QString kEnter = QStringLiteral("ENTER");

// Positions and sizes are in twips; Boton converts them through twipsRect.
struct TeclaNumero {
  const char* texto;
  int left, top, width, height;
};
// The digit keys 0 to 9, "00" and "000" (index 10 and 11).
constexpr TeclaNumero kNumeros[] = {{"0", 120, 3360, 975, 500},  {"1", 120, 2760, 975, 500},  {"2", 1320, 2760, 975, 500},
                              {"3", 2520, 2760, 975, 500}, {"4", 120, 2160, 975, 500},  {"5", 1320, 2160, 975, 500},
                              {"6", 2520, 2160, 975, 500}, {"7", 120, 1560, 975, 500},  {"8", 1320, 1560, 975, 500},
                              {"9", 2520, 1560, 975, 500}, {"00", 1320, 3360, 975, 500}, {"000", 2520, 3360, 975, 500}};
// The operation keys: caption, operation, place.
struct Operador {
  const char* texto;
  char op;
  int left, top, width, height;
};
// Caption and operation differ on purpose: "X" applies '*' and "--" applies '-', the same
// characters the keyboard sends.
constexpr Operador kOperadores[] = {{"/", '/', 120, 960, 1575, 495},
                                    {"X", '*', 1920, 960, 1575, 495},
                                    {"--", '-', 3720, 960, 855, 855},
                                    {"+", '+', 3720, 1920, 855, 975}};

QString NombreOperacion(QChar op) {
  switch (op.unicode()) {
    case '/': return QStringLiteral("Division");
    case '*': return QStringLiteral("Multiplicacion");
    case '-': return QStringLiteral("Resta");
    case '+': return QStringLiteral("Suma");
    default: return {};
  }
}

// Without focus or auto-default, a clicked key leaves the cursor in the display and Enter presses
// no button by itself. The parent widget owns the button.
QPushButton* Boton(QWidget* padre, const QString& texto, int left, int top, int width, int height) {
  auto* b = new QPushButton(texto, padre);
  b->setGeometry(zbt::ui::twipsRect(left, top, width, height));
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoDefault(false);
  QFont f = b->font();
  f.setBold(true);
  b->setFont(f);
  return b;
}

}  // namespace

frmCalculadora::frmCalculadora(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Calculadora"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(zbt::ui::twipsSize(4650, 5115));
  display_ = new QLineEdit(this);
  display_->setGeometry(zbt::ui::twipsRect(120, 120, 4455, 675));
  display_->setAlignment(Qt::AlignRight);
  QFont f = display_->font();
  f.setPointSize(24);
  display_->setFont(f);
  display_->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
  display_->installEventFilter(this);
  // Runs on every text change, including those made by code, so NewValDisp needs no separate
  // update. A lone separator or zero counts as 0 without being converted.
  connect(display_, &QLineEdit::textChanged, this, [this](const QString& t) {
    const QString s = t.trimmed();
    NewValDisp = (s == QLatin1String(",") || s == QLatin1String(".") || s == QLatin1String("0"))
                     ? 0
                     : ConvertirAMoneda(s).toDouble();
  });
  for (int i = 0; i < 12; ++i) {
    const TeclaNumero& t = kNumeros[i];
    auto* b = Boton(this, QString::fromLatin1(t.texto), t.left, t.top, t.width, t.height);
    connect(b, &QPushButton::clicked, this, [this, i] {
      // The text goes in before the state changes: InsertarTexto must still see 3 to know that the
      // old result has to be cleared.
      InsertarTexto(QString::fromLatin1(kNumeros[i].texto));
      EstadoEntrada = 1;
    });
  }
  for (const Operador& o : kOperadores) {
    auto* b = Boton(this, QString::fromLatin1(o.texto), o.left, o.top, o.width, o.height);
    const QChar op = QLatin1Char(o.op);
    connect(b, &QPushButton::clicked, this, [this, op] {
      if (!display_->text().isEmpty()) AplicarOperador(op);
    });
  }
  auto* decimal = Boton(this, QStringLiteral(","), 3720, 3000, 855, 855);
  connect(decimal, &QPushButton::clicked, this, &frmCalculadora::Decimal);
  auto* cancelar = Boton(this, QStringLiteral("Cancelar"), 120, 3960, 2055, 615);
  connect(cancelar, &QPushButton::clicked, this, &frmCalculadora::Cancelar);
  aceptar_ = Boton(this, kEnter, 2400, 3960, 2175, 615);
  connect(aceptar_, &QPushButton::clicked, this, &frmCalculadora::Aceptar);
  status_ = new QLabel(this);
  status_->setGeometry(zbt::ui::twipsRect(0, 4755, 4650, 360));
  status_->setFrameShape(QFrame::Panel);
  status_->setFrameShadow(QFrame::Sunken);
}

QString frmCalculadora::Estado() const { return status_->text(); }

void frmCalculadora::setValorInicial(double v) {
  OperacionPendiente = QChar();
  EstadoEntrada = 0;
  // A positive start value is already the first operand, so the first operator keeps Acum;
  // otherwise PrimerValor makes that operator take it from the display.
  if (v > 0) {
    Acum = v;
    display_->setText(zbt::vb::Format(v, QStringLiteral("Standard")));
    display_->setCursorPosition(display_->text().size());
    PrimerValor = false;
  } else {
    Acum = 0;
    display_->setText(QStringLiteral("0"));
    display_->setSelection(0, 2);
    PrimerValor = true;
  }
}

// Digits and the separator go in at the caret; a result or a lone zero
// gives way to the new number.
void frmCalculadora::InsertarTexto(const QString& Texto) {
  // Read first, because setText moves the cursor to the end. With "125" and the caret at 1,
  // inserting "7" gives "1725" and leaves the caret at 2.
  int caret = display_->cursorPosition();
  display_->setText(display_->text().trimmed());
  // Typing after a result brings back the calculating step, so the next Enter does not close the
  // dialog.
  aceptar_->setText(kEnter);
  if (EstadoEntrada == 3) display_->clear();
  // The separator keeps the zero, so a decimal can start as zero plus separator.
  if (Texto != Programa().SeparadorDecimal && display_->text().trimmed() == QLatin1String("0")) display_->clear();
  const QString t = display_->text();
  // The display may just have been cleared, which leaves the old caret past the end.
  caret = std::min<int>(caret, t.size());
  display_->setText(t.left(caret) + Texto + t.mid(caret));
  display_->setCursorPosition(caret + Texto.size());
  display_->setFocus();
}

// Each operator first settles the one before it, strictly left to right: 2 + 3 * 4 gives 5 at the
// '*' and 20 at ENTER. Pressed again with no number typed in between, it only replaces the pending
// operation.
void frmCalculadora::AplicarOperador(QChar Op) {
  NuevaOperacion = Op;
  if (EstadoEntrada != 3 && !OperacionPendiente.isNull()) {
    const double n = NewValDisp;
    switch (OperacionPendiente.unicode()) {
      case '/': Acum = (n == 0 || Acum == 0) ? 0 : Acum / n; break;
      case '*': Acum = n * Acum; break;
      case '-': Acum = Acum - n; break;
      case '+': Acum = n + Acum; break;
      default: break;
    }
    OperacionPendiente = NuevaOperacion;
    display_->setText(zbt::vb::CStr(Acum));
    display_->setCursorPosition(display_->text().size());
  } else {
    if (PrimerValor) {
      Acum = NewValDisp;
      PrimerValor = false;
    }
    OperacionPendiente = NuevaOperacion;
  }
  status_->setText(QStringLiteral("Operacion Pendiente = ") + NombreOperacion(NuevaOperacion));
  EstadoEntrada = 3;
}

// The separator once per number.
void frmCalculadora::Decimal() {
  // Clearing comes before the separator check, otherwise a result with decimals would block the
  // separator of the next number.
  if (EstadoEntrada == 3) display_->clear();
  const QString t = display_->text();
  if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('.'))) return;
  aceptar_->setText(kEnter);
  InsertarTexto(Programa().SeparadorDecimal);
  EstadoEntrada = 2;
}

// The first ENTER shows the pending operation's result, the second returns it.
void frmCalculadora::Aceptar() {
  if (aceptar_->text() != kEnter) {
    aceptar_->setText(kEnter);
    Acepto = true;
    hide();
    return;
  }
  aceptar_->setText(QStringLiteral("VOLVER"));
  // Repeats the latest operator to settle the typed number. The operation stays pending: after 12
  // + 3 ENTER shows 15, typing 4 and ENTER gives 19.
  if (!OperacionPendiente.isNull()) AplicarOperador(NuevaOperacion);
}

// Acum keeps what was calculated so far, so the caller must look at Acepto before using it.
void frmCalculadora::Cancelar() {
  Acepto = false;
  hide();
}

// The display normally has the focus, so its keys are caught here; returning false lets the line
// edit handle Backspace itself.
bool frmCalculadora::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == display_ && evento->type() == QEvent::KeyPress) return Tecla(static_cast<QKeyEvent*>(evento));
  return QDialog::eventFilter(objeto, evento);
}

void frmCalculadora::keyPressEvent(QKeyEvent* e) {
  if (!Tecla(e)) QDialog::keyPressEvent(e);
}

// Backspace edits the display; every other key is the keypad's.
bool frmCalculadora::Tecla(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Backspace: return false;
    case Qt::Key_Return:
    case Qt::Key_Enter: Aceptar(); return true;
    case Qt::Key_Escape: Cancelar(); return true;
    default: break;
  }
  const QString t = e->text();
  // Keys that yield no single character, such as the arrows, are swallowed too, so they never move
  // the caret.
  if (t.size() != 1) return true;
  const QChar c = t.at(0);
  if (c == QLatin1Char('/') || c == QLatin1Char('*') || c == QLatin1Char('-') || c == QLatin1Char('+')) {
    AplicarOperador(c);
  } else if (c.isDigit()) {
    InsertarTexto(QString(c));
    EstadoEntrada = 1;
  } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
    Decimal();
  }
  return true;
}
