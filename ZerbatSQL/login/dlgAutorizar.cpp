/*
 * Runs the authorisation dialog: it shows a message, a row for each parameter to fill in, and a
 * user and password to check, and hides whichever of these a request does not need.
 * InstalarVentanaAutorizar registers the function that copies a request into the public fields,
 * calls Cargar, runs the dialog and copies the answer back. Focus and key events of the boxes pass
 * through eventFilter, which sends value boxes to focoFila and teclaFila and the credentials to
 * focoCredencial. Values reach the parameters as a box loses the focus or a lookup is picked, but
 * Guardar runs only when cmdOK_Click accepts. Row i stands for parameter i + 1 throughout, and
 * filas_ counts the rows in use.
 */
#include "ZerbatSQL/login/dlgAutorizar.h"

#include <algorithm>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/login/FormatoParametro.h"
#include "ZerbatSQL/sesion/DialogoAutorizacion.h"
#include "libs/ZbtAdoDB/DigestoClave.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Dates.h"

namespace {

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

// State of a value box, kept in its "Tag" property: kValidado after a pick from the lookup list,
// kSinValidar again as soon as the text changes.
const QString kValidado = QStringLiteral("VALIDADO");
const QString kSinValidar = QStringLiteral("SINVALIDAR");

int Twips(int pixeles) { return zbt::ui::pixelsToTwips(pixeles); }


// The formats whose focus text comes from the parameter's value; the others
// format what the box holds.
bool FocoDesdeValor(const QString& formato) {
  for (const char* f : {"UCASE", "LCASE", "TCASE", "SI/NO", "PERCENT"})
    if (formato == QLatin1String(f)) return true;
  return false;
}

// Works on a copy of the box's own palette, so only the background changes and the other colours
// stay.
void ColorFondo(QWidget* w, const QColor& color) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, color);
  w->setPalette(p);
}

}  // namespace

// Lays the whole window out in twips, with the first parameter row already built but hidden. The
// window flags leave out a close button, so the ways out are Aceptar, Cancelar and Esc.
dlgAutorizar::dlgAutorizar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("dlgAutorizar"));
  setWindowTitle(QStringLiteral("Autorizar"));
  setFixedSize(twipsToPixels(5115), twipsToPixels(3690));

  PicSup = new QWidget(this);
  PicSup->setGeometry(twipsRect(0, 0, 5115, 885));
  lblMsg = new QLabel(PicSup);
  lblMsg->setObjectName(QStringLiteral("lblMsg"));
  lblMsg->setWordWrap(true);
  lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblMsg->setGeometry(twipsRect(120, 60, 3885, 765));

  // PicMed stays hidden until AddParametro fills a row; ajustarAlto takes its hidden state to mean
  // that there are no parameters.
  PicMed = new QWidget(this);
  PicMed->setObjectName(QStringLiteral("PicMed"));
  PicMed->setGeometry(twipsRect(0, 1350, 5115, 570));
  PicMed->hide();
  Frame2 = new QFrame(PicMed);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  Frame2->setAutoFillBackground(true);
  Frame2->setBackgroundRole(QPalette::HighlightedText);
  Frame2->setGeometry(twipsRect(80, 0, 4935, 550));
  // Row 0 exists from the start because AddParametro places each further row under the one before
  // it. filas_ stays 0 until a parameter takes this row.
  auto* etiqueta = new QLabel(QStringLiteral("Campo:"), Frame2);
  etiqueta->setGeometry(twipsRect(120, 140, 1200, 270));
  auto* caja = new QLineEdit(Frame2);
  caja->setGeometry(twipsRect(1410, 120, 3045, 345));
  auto* buscar = new QToolButton(Frame2);
  buscar->setText(QStringLiteral("…"));
  buscar->setGeometry(twipsRect(4560, 120, 375, 375));
  Etiqueta << etiqueta;
  TxtValor << caja;
  cmdBuscar << buscar;

  PicInf = new QWidget(this);
  PicInf->setGeometry(twipsRect(0, 1920, 5115, 1777));
  FrameInf = new QFrame(PicInf);
  FrameInf->setFrameShape(QFrame::StyledPanel);
  FrameInf->setGeometry(twipsRect(80, 0, 4935, 1695));
  lbL1 = new QLabel(QStringLiteral("&Usuario:"), FrameInf);
  lbL1->setGeometry(twipsRect(1200, 255, 1080, 270));
  txtUserName = new QLineEdit(FrameInf);
  txtUserName->setObjectName(QStringLiteral("txtUserName"));
  txtUserName->setGeometry(twipsRect(2385, 240, 2325, 345));
  lbL1->setBuddy(txtUserName);
  lbL2 = new QLabel(QStringLiteral("&Contraseña:"), FrameInf);
  lbL2->setGeometry(twipsRect(1200, 645, 1080, 270));
  txtPassword = new QLineEdit(FrameInf);
  txtPassword->setObjectName(QStringLiteral("txtPassword"));
  txtPassword->setEchoMode(QLineEdit::Password);
  txtPassword->setGeometry(twipsRect(2385, 630, 2325, 345));
  lbL2->setBuddy(txtPassword);
  cmdOK = new QPushButton(QStringLiteral("Aceptar"), FrameInf);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setGeometry(twipsRect(840, 1125, 1140, 390));
  cmdCancel = new QPushButton(QStringLiteral("Cancelar"), FrameInf);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setGeometry(twipsRect(2640, 1125, 1140, 390));
  cmdCancel->setAutoDefault(false);

  connect(cmdOK, &QPushButton::clicked, this, &dlgAutorizar::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &dlgAutorizar::cmdCancel_Click);
  // Only the credentials are watched from here; AddParametro installs the filter on the value
  // boxes.
  for (QLineEdit* c : {txtUserName, txtPassword}) c->installEventFilter(this);
}

// Call once the public fields are set and before exec: the layout is worked out from their values
// at this moment.
void dlgAutorizar::Cargar() {
  cmdOK->setDefault(true);
  // LoginSucceeded is an input here: true means only the parameters are asked, so the credentials
  // go and the buttons move up from 1125 to 180 twips. cmdOK_Click reads the same flag to skip the
  // user check.
  if (LoginSucceeded) {
    for (QWidget* w : {static_cast<QWidget*>(lbL1), static_cast<QWidget*>(lbL2), static_cast<QWidget*>(txtUserName),
                       static_cast<QWidget*>(txtPassword)})
      w->hide();
    cmdOK->setGeometry(twipsRect(840, 180, 1140, 390));
    cmdCancel->setGeometry(twipsRect(2640, 180, 1140, 390));
    PicInf->setGeometry(twipsRect(0, 0, 5115, 390 + 180 + 180));
    FrameInf->setGeometry(twipsRect(80, 0, 4935, 750 - 60));
  }
  if (!MensajeDlg.isEmpty()) {
    lblMsg->setText(MensajeDlg);
    // Each line of the message is given 260 twips, so the default of 3 lines makes the label 780
    // high.
    lblMsg->setGeometry(twipsRect(60, 60, 5115 - 120, int(NumLineas) * 260));
  } else {
    lblMsg->hide();
  }
  if (Parametros) {
    TieneParam = true;
    Parametros->Editar();
    // The collection counts from 1 and the rows from 0. The two stay in step while each parameter
    // opens a row of its own, that is, while the names differ beyond case and outer spaces.
    for (int i = 1; i <= Parametros->Count(); ++i) {
      zbt::basic::ZbtParametro& p = Parametros->Item(i);
      // A predefined value of "*" is blanked before the row is built from the parameter.
      if (p.ValorPred().toString() == QLatin1String("*")) p.setValorPred(QString());
      AddParametro(p);
    }
  }
  // AddParametro also does this after each row, but a dialog without parameters gets its height
  // only here.
  ajustarAlto();
}

// The panels stack from the top: the message (when there is one), the
// parameter rows (when there are any), the credentials and the buttons.
void dlgAutorizar::ajustarAlto() {
  // Widget heights are in pixels and the layout is reckoned in twips, hence the conversions back
  // and forth.
  const bool mensaje = !MensajeDlg.isEmpty();
  PicSup->setVisible(mensaje);
  int arriba = mensaje ? Twips(PicSup->height()) : 0;
  // isHidden, not isVisible: Cargar runs before the dialog is shown, when isVisible is still false
  // for every child.
  if (!PicMed->isHidden()) {
    PicMed->setGeometry(twipsRect(0, arriba, 5115, Twips(PicMed->height())));
    arriba += Twips(PicMed->height());
  }
  const int inf = Twips(PicInf->height());
  PicInf->setGeometry(twipsRect(0, arriba, 5115, inf));
  // With neither message nor rows the window is at least 1800 twips high. The parameter-free panel
  // of 750 is thus given 1800, while a message of 885 over credentials of 1777 gives about 2662.
  const int alto = !mensaje && PicMed->isHidden() ? 2300 - 500 : arriba + inf;
  setFixedSize(twipsToPixels(5115), twipsToPixels(std::max(alto, arriba + inf)));
  // The tab order is rebuilt on each call as box and button of every row, then user, password,
  // Aceptar and Cancelar. Enter in a row and the lookup both move on with focusNextChild, so they
  // depend on this chain; rows created later would otherwise come after the buttons.
  QWidget* previo = nullptr;
  for (int i = 0; i < filas_; ++i) {
    for (QWidget* w : {static_cast<QWidget*>(TxtValor[i]), static_cast<QWidget*>(cmdBuscar[i])}) {
      if (previo) setTabOrder(previo, w);
      previo = w;
    }
  }
  for (QWidget* w : {static_cast<QWidget*>(txtUserName), static_cast<QWidget*>(txtPassword), static_cast<QWidget*>(cmdOK),
                     static_cast<QWidget*>(cmdCancel)}) {
    if (previo) setTabOrder(previo, w);
    previo = w;
  }
}

// Finds the row to use in three ways: the prebuilt one for the first parameter, the existing one
// when the name matches, or a new one at the end. The second half then fills the row in the same
// way for all three, so it must stand being run again on a row in use.
void dlgAutorizar::AddParametro(zbt::basic::ZbtParametro& p) {
  const QString nombre = p.Nombre;
  int i = -1;
  if (filas_ == 0) {
    i = 0;
    filas_ = 1;
  } else {
    for (int k = 0; k < filas_; ++k)
      if (Etiqueta[k]->text().trimmed().toUpper() == nombre.trimmed().toUpper()) i = k;
  }
  // A new row starts 60 twips below the previous box. The first box is at 120 and 345 high, so the
  // second starts at 525, the frame grows to 930 and the panel to 1050.
  if (i < 0) {
    i = filas_;
    const QRect previa = TxtValor[i - 1]->geometry();
    const int arriba = Twips(previa.y()) + Twips(previa.height()) + 60;
    auto* etiqueta = new QLabel(Frame2);
    etiqueta->setGeometry(twipsRect(120, arriba + 20, 1200, 270));
    auto* caja = new QLineEdit(Frame2);
    caja->setGeometry(twipsRect(1410, arriba, 3045, 345));
    auto* buscar = new QToolButton(Frame2);
    buscar->setText(QStringLiteral("…"));
    buscar->setGeometry(twipsRect(1410 + 3045, arriba, 375, 375));
    Etiqueta << etiqueta;
    TxtValor << caja;
    cmdBuscar << buscar;
    // A child added to a parent that is already visible stays hidden until it is shown; the search
    // button gets its turn below.
    etiqueta->show();
    caja->show();
    Frame2->setGeometry(twipsRect(80, 0, 4935, arriba + 345 + 60));
    PicMed->setGeometry(twipsRect(0, 0, 5115, arriba + 345 + 60 + 120));
    ++filas_;
  }
  QLineEdit* caja = TxtValor[i];
  QToolButton* buscar = cmdBuscar[i];
  caja->setObjectName(QStringLiteral("TxtValor(%1)").arg(i));
  buscar->setObjectName(QStringLiteral("cmdBuscar(%1)").arg(i));
  buscar->setProperty("Tag", p.Origen);
  buscar->setVisible(!p.Origen.isEmpty());
  // The old connection goes first, or refreshing a row would make one click open the lookup twice.
  disconnect(buscar, nullptr, this, nullptr);
  connect(buscar, &QToolButton::clicked, this, [this, i] { cmdBuscar_Click(i); });
  caja->removeEventFilter(this);
  caja->installEventFilter(this);
  disconnect(caja, &QLineEdit::textChanged, this, nullptr);
  connect(caja, &QLineEdit::textChanged, this, [caja] { caja->setProperty("Tag", kSinValidar); });

  Etiqueta[i]->setText(nombre);
  caja->setText(TextoFormato(p.Formato, p.Valor(), MomentoFila::Construida));
  // Set by hand as well, since textChanged does not fire when the text was already the same.
  caja->setProperty("Tag", kSinValidar);
  caja->setReadOnly(p.Locked);
  // Numbers go to the right, dates and flags to the centre, and the rest to the left.
  const zbt::ado::TipoValor t = p.Clase();
  caja->setAlignment(t == zbt::ado::TipoValor::Numero ? Qt::AlignRight
                     : t == zbt::ado::TipoValor::Fecha || t == zbt::ado::TipoValor::Logico ? Qt::AlignHCenter
                                                                                   : Qt::AlignLeft);
  // Aceptar stops being the default button while values are being filled in; focoCredencial makes
  // it the default again when the focus reaches the password.
  cmdOK->setDefault(false);
  PicMed->show();
  lblMsg->move(lblMsg->x(), twipsToPixels(60));
  lblMsg->raise();
  ajustarEtiquetas();
  ajustarAlto();
}

// Each parameter's name shows whole under the font in use: the names'
// column widens to the longest and the value boxes give up what it takes,
// their right edge (and the search button beside them) staying put.
void dlgAutorizar::ajustarEtiquetas() {
  // All in twips. A longest name of 1500 makes the column 1530, so the boxes start at 120 + 1530 +
  // 90 = 1740 and, with the right edge at 4455, keep 2715 of width. Names that fit in 1200 leave
  // the start at 1410.
  constexpr int kIzquierda = 120, kColumna = 1200, kSeparacion = 90, kCajaMinima = 1200;
  int columna = kColumna;
  for (QLabel* e : Etiqueta) columna = std::max(columna, Twips(e->fontMetrics().horizontalAdvance(e->text())) + 30);
  for (int i = 0; i < filas_; ++i) {
    const QRect caja = TxtValor[i]->geometry();
    const int derecha = Twips(caja.x() + caja.width());
    // The box never gets narrower than 1200: with the right edge at 4455 it starts at 3255 at the
    // latest, and a longer name gets only the room left before it.
    const int izquierda = std::min(std::max(kIzquierda + columna + kSeparacion, 1410), derecha - kCajaMinima);
    TxtValor[i]->setGeometry(twipsRect(izquierda, Twips(caja.y()), derecha - izquierda, Twips(caja.height())));
    const QRect e = Etiqueta[i]->geometry();
    Etiqueta[i]->setGeometry(twipsRect(kIzquierda, Twips(e.y()), izquierda - kSeparacion - kIzquierda, Twips(e.height())));
  }
}

// Gives -1 for a box that is not a row in use, which is how eventFilter tells the credentials from
// the values.
int dlgAutorizar::fila(QObject* caja) const {
  for (int i = 0; i < filas_; ++i)
    if (TxtValor[i] == caja) return i;
  return -1;
}

// Needs Parametros to be set; the event filter and the lookup test it before they come here.
zbt::basic::ZbtParametro& dlgAutorizar::parametro(int i) const { return Parametros->Item(i + 1); }

zbt::ado::TipoValor dlgAutorizar::tipo(int i) const { return parametro(i).Clase(); }

void dlgAutorizar::DevRS() {
  if (Parametros) Parametros->Guardar();
}

// Focus events are observed and let through, so the box still does its own handling. For a key,
// true means that it has been dealt with and must not reach the box.
bool dlgAutorizar::eventFilter(QObject* watched, QEvent* event) {
  auto* caja = qobject_cast<QLineEdit*>(watched);
  if (!caja) return QDialog::eventFilter(watched, event);
  const int i = fila(caja);
  const auto tipoEvento = event->type();
  if (tipoEvento == QEvent::FocusIn || tipoEvento == QEvent::FocusOut) {
    const bool entra = tipoEvento == QEvent::FocusIn;
    // Another window taking the keyboard leaves the box as it is: only a
    // move inside the dialog validates and formats it.
    const auto razon = static_cast<QFocusEvent*>(event)->reason();
    if (i >= 0 && (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason)) return false;
    if (i >= 0 && Parametros)
      focoFila(i, entra);
    else if (i < 0)
      focoCredencial(caja, entra);
    return false;
  }
  if (tipoEvento == QEvent::KeyPress && i >= 0 && Parametros) return teclaFila(i, static_cast<QKeyEvent*>(event));
  return QDialog::eventFilter(watched, event);
}

// One stored colour serves both boxes because Qt reports the loss of focus before the gain: the
// box being left is restored before the next one overwrites colorPrevio_.
void dlgAutorizar::focoCredencial(QLineEdit* caja, bool entra) {
  if (!entra) {
    ColorFondo(caja, QColor(colorPrevio_));
    return;
  }
  colorPrevio_ = caja->palette().color(QPalette::Base).name();
  ColorFondo(caja, palette().color(QPalette::ToolTipBase));
  // Selecting waits until the box has handled its own focus event, which could otherwise undo the
  // selection. With caja as context the call is dropped if the box is gone.
  QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
  if (caja == txtPassword) cmdOK->setDefault(true);
}

// Enter moves on; a number takes digits, "-", its decimal comma and
// Backspace, a typed point becoming the comma; a flag only S, N, I and O; a
// text in upper or lower case turns what is typed.
bool dlgAutorizar::teclaFila(int i, QKeyEvent* tecla) {
  if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
    // Moving the focus is what validates the value: the box loses it and focoFila runs. The key
    // stops here, so Enter does not also press a button.
    focusNextChild();
    return true;
  }
  const QString texto = tecla->text();
  const bool retroceso = tecla->key() == Qt::Key_Backspace;
  // Arrows, Shift and control combinations carry no printable text and go on to the box, so moving
  // and copying keep working.
  if (!retroceso && (texto.isEmpty() || texto.at(0).category() == QChar::Other_Control)) return false;
  const zbt::ado::TipoValor t = tipo(i);
  if (t == zbt::ado::TipoValor::Numero) {
    // The point is replaced, not refused: typing 300.25 leaves 300,25 in the box, the form
    // validarFila reads. insert() would write even into a read-only box, hence the test.
    if (texto == QLatin1String(".")) {
      if (!TxtValor[i]->isReadOnly()) TxtValor[i]->insert(QStringLiteral(","));
      return true;
    }
    // The test is turned round because true swallows the key: "7" gives false and is typed, "a"
    // gives true and is lost.
    return !(retroceso || (texto.size() == 1 && (texto.at(0).isDigit() || QStringLiteral(",-").contains(texto))));
  }
  if (t == zbt::ado::TipoValor::Logico) return retroceso || !QStringLiteral("SNIOsnio").contains(texto) || texto.size() != 1;
  const QString formato = parametro(i).Formato;
  if (retroceso || (formato != QLatin1String("UCASE") && formato != QLatin1String("LCASE"))) return false;
  TxtValor[i]->insert(formato == QLatin1String("UCASE") ? texto.toUpper() : texto.toLower());
  return true;
}

// A number or a date that does not read as one keeps the focus; a valid
// value is written into the parameter.
bool dlgAutorizar::validarFila(int i) {
  QLineEdit* caja = TxtValor[i];
  // What the user cannot change is neither checked nor written back.
  if (caja->isReadOnly()) return true;
  const zbt::ado::TipoValor t = tipo(i);
  const QString texto = caja->text();
  zbt::basic::ZbtParametro& p = parametro(i);
  const auto rechazo = [&](const QString& mensaje) {
    // Told once: the box is being given the focus back.
    if (filaDevuelta_ != i) {
      // Marked before the message opens, because the message box runs an event loop of its own in
      // which the focus can move again. cmdOK_Click also reads the mark, so it has to last until
      // the focus is back.
      filaDevuelta_ = i;
      zbt::ui::message(mensaje, zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("ZerbatSQL"));
      // The focus change that led here is still under way, so giving the focus back has to wait
      // for the event loop.
      QTimer::singleShot(0, caja, [this, caja] {
        caja->setFocus();
        caja->selectAll();
        filaDevuelta_ = -1;
      });
    }
    return false;
  };
  if (t == zbt::ado::TipoValor::Numero) {
    // The comma is the decimal mark: "300,25" is three hundred and a quarter.
    const auto numero = NumeroExacto(texto);
    if (!numero) return rechazo(QStringLiteral("El valor introducido en este campo debe ser numérico"));
    p.setValor(numero->toDouble());
  } else if (t == zbt::ado::TipoValor::Fecha) {
    if (!zbt::vb::IsDate(texto)) return rechazo(QStringLiteral("El valor introducido en este campo debe ser una Fecha"));
    p.setValor(zbt::vb::CDate(texto));
  } else if (zbt::ado::EsTipoTexto(t)) {
    p.setValor(texto);
  }
  // Types other than number, date and text, such as the flag, get no value here; focoFila may
  // write theirs through ValorFormato.
  return true;
}

// On entry the box takes its editing text and is highlighted. On exit the value is validated first
// and only then formatted for display.
void dlgAutorizar::focoFila(int i, bool entra) {
  QLineEdit* caja = TxtValor[i];
  zbt::basic::ZbtParametro& p = parametro(i);
  if (entra) {
    if (!p.Formato.isEmpty()) {
      const QString texto =
          TextoFormato(p.Formato, FocoDesdeValor(p.Formato) ? p.Valor() : QVariant(caja->text()), MomentoFila::Foco);
      // A text that differs trips textChanged, so a row picked from the list counts as unvalidated
      // again once its format rewrites it.
      if (texto != caja->text()) caja->setText(texto);
    }
    ColorFondo(caja, palette().color(QPalette::ToolTipBase));
    QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
    cmdOK->setDefault(false);
    return;
  }
  // A refused value keeps its text and highlight, as the focus is about to return to it.
  if (!validarFila(i)) return;
  if (!p.Formato.isEmpty()) {
    // Both the display text and the value are worked out from what was typed, before setText
    // replaces it, so the value does not come from the already formatted text. A value from
    // ValorFormato overrides the one validarFila wrote.
    const QString texto = TextoFormato(p.Formato, caja->text(), MomentoFila::FocoPerdido);
    if (const auto valor = ValorFormato(p.Formato, caja->text())) p.setValor(*valor);
    if (texto != caja->text()) caja->setText(texto);
  }
  ColorFondo(caja, Qt::white);
}

void dlgAutorizar::cmdBuscar_Click(int i) {
  QToolButton* boton = cmdBuscar[i];
  QLineEdit* caja = TxtValor[i];
  const QString origen = boton->property("Tag").toString();
  if (origen.isEmpty() || !Parametros) return;
  // A value already picked is not looked up again: the button just moves on. The focus is put on
  // the button first, so that the next stop is the following row and not the button itself.
  if (caja->property("Tag").toString() == kValidado) {
    boton->setFocus();
    focusNextChild();
    return;
  }
  // Only a text narrows the list by what is typed; for numbers, dates and flags the list opens
  // with an empty filter.
  const QString filtro = zbt::ado::EsTipoTexto(tipo(i)) ? caja->text().trimmed() : QString();
  zbt::ado::ZbtADO* ed = contexto_.ED;
  if (!ed) return;
  const ConsultaBusqueda consulta = BusquedaParametro(origen, filtro);
  OrigenLista lista;
  lista.SQLLista = consulta.sql;
  EleccionLista eleccion;
  if (!ElegirDeLista(*ed, consulta.anchos, QString(), 0, lista, eleccion)) return;
  // The list may be browsed from a read-only row, but the pick is not taken.
  if (caja->isReadOnly() || eleccion.ValorDev.isEmpty()) return;
  caja->setText(eleccion.ValorDev);
  // Must follow setText, whose textChanged handler has just marked the box as unvalidated.
  caja->setProperty("Tag", kValidado);
  parametro(i).setValor(eleccion.ValorDev);
  boton->setFocus();
  focusNextChild();
}

void dlgAutorizar::rechazar(const QString& texto, const QString& titulo, bool aClave) {
  zbt::ui::message(texto, zbt::ui::Buttons::Ok, zbt::ui::Icon::None, titulo);
  if (aClave && txtPassword->isVisible()) {
    txtPassword->setFocus();
    txtPassword->selectAll();
  }
}

void dlgAutorizar::cmdOK_Click() {
  // A row whose value did not read as its type is getting the focus back:
  // the click does not happen.
  if (filaDevuelta_ >= 0) return;
  // Still true from Cargar when only parameters were asked, so they are saved without checking a
  // user.
  if (LoginSucceeded) {
    DevRS();
    accept();
    return;
  }
  if (txtUserName->text().trimmed().isEmpty()) return;
  LoginSucceeded = false;
  if (!contexto_.ED) {
    rechazar(QStringLiteral("Ocurrio un Error Cosultando la tabla Usuarios"), {}, false);
    return;
  }
  SolicitudAutorizacion s;
  s.UsuariosReq = UsuariosReq;
  s.NivelRequerido = NivelRequerido;
  // The verdict carries the text and title to show, and whether the password box should get the
  // focus. A refusal leaves the dialog open for another try.
  const VeredictoAutorizador v = ValidarAutorizador(*contexto_.ED, s, txtUserName->text(), txtPassword->text());
  if (!v.ok()) {
    rechazar(v.mensaje, v.titulo, v.aClave);
    return;
  }
  // Saved only after the user has been accepted, so a refused attempt does not hand the parameters
  // back.
  DevRS();
  LoginSucceeded = true;
  accept();
}

void dlgAutorizar::cmdCancel_Click() {
  Cancelado = true;
  LoginSucceeded = false;
  // The base class is called by name: this class's reject() comes back to cmdCancel_Click and
  // would recurse without end.
  QDialog::reject();
}

void dlgAutorizar::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first showing chooses the focus. The first row that can be edited gets it, otherwise
  // the user box if it is shown.
  if (!primeraActivacion_) return;
  primeraActivacion_ = false;
  for (int i = 0; i < filas_; ++i)
    if (!TxtValor[i]->isReadOnly()) {
      TxtValor[i]->setFocus();
      return;
    }
  if (txtUserName->isVisible()) txtUserName->setFocus();
}

void InstalarVentanaAutorizar() {
  InstalarDialogoAutorizar([](SolicitudAutorizacion& s) {
    AnfitrionVentanas* host = Programa().Anfitrion;
    dlgAutorizar d(host ? host->VentanaPrincipal() : nullptr);
    // The typed user is checked on the asking session's database.
    d.RecibirContexto({nullptr, s.ED, host});
    d.UsuariosReq = s.UsuariosReq;
    // The request uses -1 for true and 0 for false. On the way in, -1 asks for the parameters
    // alone.
    d.LoginSucceeded = s.LoginSucceeded == -1;
    d.NivelRequerido = s.NivelRequerido;
    d.MensajeDlg = s.MensajeDlg;
    // The pointer is shared, so the rows edit the caller's own collection.
    d.Parametros = s.Parametros;
    d.NumLineas = s.NumLineas;
    d.txtUserName->setText(s.txtUserName);
    d.Cargar();
    d.exec();
    // Read before the next line overwrites s.LoginSucceeded with the result; afterwards a
    // parameters-only request could not be told from an accepted password.
    const bool conClave = s.LoginSucceeded != -1;
    s.LoginSucceeded = d.LoginSucceeded ? -1 : 0;
    if (d.LoginSucceeded) s.txtUserName = d.txtUserName->text().trimmed();
    // The digest is filled in only when a password was really asked for and accepted, and is taken
    // from the trimmed text.
    if (d.LoginSucceeded && conClave) s.DigestoAutoriza = zbt::ado::DigestoClave(d.txtPassword->text().trimmed());
  });
}
