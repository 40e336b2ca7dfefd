/*
 * Edits the serial port settings on screen and drives the single port handed in through setMSCOM,
 * which may stay null. Stored settings are loaded by the constructor into aplicada_, the
 * program-wide values and the boxes; PuertoDePantalla turns the boxes back into a checked
 * ConfRs232 for both applying and testing. A test points the port at the screen's choices, then
 * Timer1 polls it and gathers the input in lectura_ until a usable reading ends the test. The
 * flags pruebaCambio_ and pruebaAbrio_ record what a test did to the port, so that Cancelar can
 * undo it from aplicada_.
 */
#include "ZerbatSQL/counter/FrmConfigRS232.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/shell/LecturaPeso.h"
#include "ZerbatSQL/shell/PuertoSerial.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Numbers.h"

namespace {

const QString kTitulo = QStringLiteral("Configuracion RS232");
// What a scanner sends before each code in the test.
const QString kPrefijoPrueba = QStringLiteral("08");
// A reading that never ends is not kept for ever.
constexpr int kLecturaMaxima = 4096;

// The box accepts free text as well as its items, so nothing read from it is known to be valid
// until PuertoDePantalla checks it. setEditText changes only the visible text and not the selected
// index, which is why values are read back with currentText.
QComboBox* combo(const QStringList& items, const QString& texto) {
  auto* c = new QComboBox;
  c->setEditable(true);
  c->addItems(items);
  c->setEditText(texto);
  c->setMinimumWidth(zbt::ui::twipsToPixels(1500));
  return c;
}

// Where the first line of the reading ends (CR, LF or another control
// character), or -1 while it is still arriving.
qsizetype finDeLinea(const QString& t) {
  for (qsizetype i = 0; i < t.size(); ++i)
    if (t.at(i).unicode() < 0x20) return i;
  return -1;
}

// These names select the field in FijarValorPuerto and appear in the refusal message. Their order
// must match the array of boxes in PuertoDePantalla, since both are walked with the same index.
const char* const kNombresPuerto[] = {"Puerto", "Baudios", "Bits", "Paridad", "Parada"};

}  // namespace

FrmConfigRS232::FrmConfigRS232(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmConfigRS232"));
  setWindowTitle(kTitulo);
  // No control box: the dialog is left through its buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // The widgets must exist before Mostrar fills them at the end of the constructor; the member
  // pointers have no value until then.
  CrearControles();
  Timer1 = new QTimer(this);
  Timer1->setInterval(200);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  const ConfRs232 c = LeerConfRs232();
  // Until something is applied, the stored settings are what Cancelar goes back to.
  aplicada_ = c;
  auto& g = Programa();
  g.CfgPrefijoScanner = c.PrefijoScanner;
  g.CfgUsarScanner = c.UsarScannerSerrial;
  g.CfgPedirPeso = c.PedirPeso;
  g.CfgEnviarEnter = c.EnviarEnter;
  g.CfgUsarBascula = c.UsarBasculaSerrial;
  g.CfgUndMedBascula = c.UndMedBascula;
  Mostrar(c);
}

void FrmConfigRS232::CrearControles() {
  Puertos = combo({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6"}, QStringLiteral("COM1"));
  Baudios = combo({"110", "300", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200", "230400", "460800",
                   "921600"},
                  QStringLiteral("9600"));
  Bits = combo({"5", "6", "7", "8"}, QStringLiteral("8"));
  Paridad = combo({"Par", "Impar", "Ninguno", "Marca", "Espacio"}, QStringLiteral("Ninguna"));
  Parada = combo({"1", "1.5", "2"}, QStringLiteral("1"));
  cmbUndMed = combo({"Gr", "Lb", "Kg"}, QStringLiteral("Gr"));
  const std::pair<const char*, QComboBox*> nombres[] = {{"Puertos", Puertos}, {"Baudios", Baudios}, {"Bits", Bits},
                                                       {"Paridad", Paridad}, {"Parada", Parada}, {"cmbUndMed", cmbUndMed}};
  for (const auto& [n, c] : nombres) c->setObjectName(QString::fromLatin1(n));
  txtPrefijoScanner = new QLineEdit;
  txtPedirPeso = new QLineEdit;
  TxtTEST = new QLineEdit;
  TxtTEST->setReadOnly(true);
  chkUsarScannerSerial = new QCheckBox(QStringLiteral("Usar Scanner Serial"));
  ChkEnviarEnter = new QCheckBox(QStringLiteral("Enviar Enter"));
  chkUsarBasculaSerial = new QCheckBox(QStringLiteral("Usar Báscula Serial"));
  cmdTestScanner = new QPushButton(QStringLiteral("Test Sacanner"));
  cmdTestBascula = new QPushButton(QStringLiteral("Test Báscula"));
  Default = new QPushButton(QStringLiteral("&Restablecer Predeterminados"));
  CancelarBoton = new QPushButton(QStringLiteral("&Cancelar"));
  AceptarBoton = new QPushButton(QStringLiteral("&Aceptar"));
  AplicarBoton = new QPushButton(QStringLiteral("&Aplicar"));
  // Code that finds a widget by object name must use these strings; for the last three buttons
  // they differ from the member names.
  const std::pair<const char*, QWidget*> otros[] = {
      {"txtPrefijoScanner", txtPrefijoScanner}, {"txtPedirPeso", txtPedirPeso}, {"TxtTEST", TxtTEST},
      {"chkUsarScannerSerial", chkUsarScannerSerial}, {"ChkEnviarEnter", ChkEnviarEnter},
      {"chkUsarBasculaSerial", chkUsarBasculaSerial}, {"cmdTestScanner", cmdTestScanner},
      {"cmdTestBascula", cmdTestBascula}, {"Default", Default}, {"Cancelar", CancelarBoton},
      {"CmdAceptar0", AceptarBoton}, {"CmdAceptar1", AplicarBoton}};
  for (const auto& [n, w] : otros) w->setObjectName(QString::fromLatin1(n));
  // Buttons in a dialog are auto-default unless told otherwise, and a focused one would take over
  // the Enter key. With it off, Enter keeps meaning Aplicar.
  for (QPushButton* b : {cmdTestScanner, cmdTestBascula, Default, CancelarBoton, AceptarBoton}) b->setAutoDefault(false);
  AplicarBoton->setDefault(true);

  auto* puerto = new QGroupBox(QStringLiteral("Puerto"));
  auto* gp = new QGridLayout(puerto);
  const std::pair<const char*, QComboBox*> filas[] = {{"Pueto:", Puertos}, {"Baudios:", Baudios}, {"Paridad:", Paridad},
                                                     {"Bits de Datos:", Bits}, {"Bits de Parada:", Parada}};
  int f = 0;
  // The row number advances only when the box is added, so a label and its box share one row.
  for (const auto& [etiqueta, c] : filas) {
    gp->addWidget(new QLabel(QString::fromUtf8(etiqueta)), f, 0);
    gp->addWidget(c, f++, 1);
  }
  auto* scanner = new QGroupBox(QStringLiteral("Scanner"));
  auto* gs = new QGridLayout(scanner);
  gs->addWidget(new QLabel(QStringLiteral("Prefijo: ")), 0, 0);
  gs->addWidget(txtPrefijoScanner, 0, 1);
  gs->addWidget(chkUsarScannerSerial, 1, 0, 1, 2);
  auto* bascula = new QGroupBox(QStringLiteral("Bascula: "));
  auto* gb = new QGridLayout(bascula);
  gb->addWidget(new QLabel(QStringLiteral("Prefijo: ")), 0, 0);
  gb->addWidget(txtPedirPeso, 0, 1);
  gb->addWidget(ChkEnviarEnter, 1, 0, 1, 2);
  gb->addWidget(new QLabel(QStringLiteral("Und de medida: ")), 2, 0);
  gb->addWidget(cmbUndMed, 2, 1);
  gb->addWidget(chkUsarBasculaSerial, 3, 0, 1, 2);
  auto* dispositivos = new QVBoxLayout;
  dispositivos->addWidget(scanner);
  dispositivos->addWidget(bascula);
  auto* arriba = new QHBoxLayout;
  arriba->addWidget(puerto);
  arriba->addLayout(dispositivos);
  auto* prueba = new QHBoxLayout;
  prueba->addWidget(cmdTestScanner);
  prueba->addWidget(cmdTestBascula);
  prueba->addWidget(TxtTEST, 1);
  auto* botones = new QHBoxLayout;
  botones->addWidget(Default);
  botones->addStretch();
  for (QPushButton* b : {CancelarBoton, AceptarBoton, AplicarBoton}) botones->addWidget(b);
  // The widgets above are created without a parent. Adding them to layouts that end up installed
  // on the dialog gives them one, so Qt deletes them with the dialog.
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(arriba);
  todo->addLayout(prueba);
  todo->addLayout(botones);
  resize(zbt::ui::twipsToPixels(7815), zbt::ui::twipsToPixels(5340));

  connect(AceptarBoton, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(AplicarBoton, &QPushButton::clicked, this, [this] { AplicarConf(); });
  connect(CancelarBoton, &QPushButton::clicked, this, [this] { Cancelar(); });
  connect(Default, &QPushButton::clicked, this, [this] { Restablecer(); });
  connect(cmdTestScanner, &QPushButton::clicked, this, [this] { TestScanner(); });
  connect(cmdTestBascula, &QPushButton::clicked, this, [this] { TestBascula(); });
}

QObject* FrmConfigRS232::MSCOMObjeto() const { return MSCOM_; }
// An object of another type casts to null, which leaves the dialog without a port; the methods
// that use MSCOM_ therefore test it first.
void FrmConfigRS232::setMSCOM(QObject* NuevoCOM) { MSCOM_ = qobject_cast<zbt::serial::PuertoSerie*>(NuevoCOM); }

// Kept apart from Mostrar so that Cancelar and Restablecer can reset the five port boxes without
// touching the scanner and scale fields.
void FrmConfigRS232::MostrarPuerto(const ConfRs232& c) {
  Puertos->setEditText(c.Puerto);
  Baudios->setEditText(QString::number(c.Baudios));
  Bits->setEditText(QString::number(c.Bits));
  Paridad->setEditText(c.Paridad);
  // Up to six significant digits without trailing zeros, so 1 shows as "1" and 1.5 as "1.5", like
  // the items of the list.
  Parada->setEditText(QString::number(c.Parada, 'g', 6));
}

void FrmConfigRS232::Mostrar(const ConfRs232& c) {
  MostrarPuerto(c);
  txtPrefijoScanner->setText(c.PrefijoScanner);
  txtPedirPeso->setText(c.PedirPeso);
  chkUsarScannerSerial->setChecked(c.UsarScannerSerrial);
  ChkEnviarEnter->setChecked(c.EnviarEnter);
  chkUsarBasculaSerial->setChecked(c.UsarBasculaSerrial);
  cmbUndMed->setEditText(c.UndMedBascula);
}

// Stops at the first value refused, names it in a message and moves the focus to its box. Only the
// port values are filled in; the scanner and scale members keep their defaults, so a caller that
// stores the result must set them first, as AplicarConf does.
std::optional<ConfRs232> FrmConfigRS232::PuertoDePantalla() {
  ConfRs232 c;
  QComboBox* cajas[] = {Puertos, Baudios, Bits, Paridad, Parada};
  for (int i = 0; i < 5; ++i) {
    if (FijarValorPuerto(c, QString::fromLatin1(kNombresPuerto[i]), cajas[i]->currentText())) continue;
    zbt::ui::message(QStringLiteral("El valor de %1 «%2» no es válido para el puerto serial; no se aplicó la configuración.")
                         .arg(QString::fromLatin1(kNombresPuerto[i]), cajas[i]->currentText()),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, kTitulo);
    cajas[i]->setFocus();
    return std::nullopt;
  }
  return c;
}

// Validation comes before any change, so a refused value leaves the port, the program's values and
// the stored settings as they were. Without a port the settings are still stored and published.
bool FrmConfigRS232::AplicarConf() {
  std::optional<ConfRs232> c = PuertoDePantalla();
  if (!c) return false;
  // A test left waiting holds the port open on the screen's settings: it
  // ends here, so the port takes the number applied.
  TerminarPrueba();
  c->PrefijoScanner = txtPrefijoScanner->text();
  c->UsarScannerSerrial = chkUsarScannerSerial->isChecked();
  c->PedirPeso = txtPedirPeso->text();
  c->EnviarEnter = ChkEnviarEnter->isChecked();
  c->UsarBasculaSerrial = chkUsarBasculaSerial->isChecked();
  c->UndMedBascula = cmbUndMed->currentText();
  auto& g = Programa();
  g.CfgPrefijoScanner = c->PrefijoScanner;
  g.CfgUsarScanner = c->UsarScannerSerrial;
  g.CfgPedirPeso = c->PedirPeso;
  g.CfgEnviarEnter = c->EnviarEnter;
  g.CfgUsarBascula = c->UsarBasculaSerrial;
  g.CfgUndMedBascula = c->UndMedBascula;
  if (MSCOM_) AplicarConfRs232(*MSCOM_, *c);
  cSetting = c->Configuracion();
  // From here on Cancelar returns to these values, not to those the dialog opened with, and no
  // test change is left to undo.
  aplicada_ = *c;
  pruebaCambio_ = false;
  GuardarConfRs232(*c);
  return true;
}

void FrmConfigRS232::Aceptar() {
  if (AplicarConf()) accept();
}

// Also reached through reject, so Escape undoes a test just as the button does. The base class
// method is called by its qualified name because the override would call back into this one
// without end.
void FrmConfigRS232::Cancelar() {
  MostrarPuerto(aplicada_);
  Restaurar();
  QDialog::reject();
}

void FrmConfigRS232::reject() { Cancelar(); }

// Only fills the port boxes from a default ConfRs232; nothing reaches the port or the store until
// Aplicar or Aceptar.
void FrmConfigRS232::Restablecer() {
  MostrarPuerto(ConfRs232());
  Paridad->setEditText(QStringLiteral("Ninguna"));
}

// The port as the last apply left it: a port a test opened is closed and
// the settings a test set are put back.
void FrmConfigRS232::Restaurar() {
  TerminarPrueba();
  // If no test moved the port, it is left alone instead of being configured again.
  if (!MSCOM_ || !pruebaCambio_) return;
  AplicarConfRs232(*MSCOM_, aplicada_);
  pruebaCambio_ = false;
}

// Can be called with no test running. It closes the port only if a test opened it, and leaves
// pruebaCambio_ set, because the test's settings are still in the port and Restaurar must know
// that.
void FrmConfigRS232::TerminarPrueba() {
  Timer1->stop();
  lectura_.clear();
  if (MSCOM_ && pruebaAbrio_) MSCOM_->setPortOpen(false);
  pruebaAbrio_ = false;
}

bool FrmConfigRS232::AbrirParaPrueba(const QString& aviso) {
  const std::optional<ConfRs232> c = PuertoDePantalla();
  if (!c || !MSCOM_) return false;
  // Set before the port is touched, so that even a failed opening is followed by a restore on
  // Cancelar.
  pruebaCambio_ = true;
  MSCOM_->setCommPort(c->NumeroPuerto());
  MSCOM_->setSettings(c->Configuracion());
  // Each failed opening is sorted by whether the device exists: if it does not, the caller's
  // notice is shown and the test ends; otherwise the user may try again, for instance after
  // freeing the port. Abort and Ignore both give up.
  while (!MSCOM_->setPortOpen(true)) {
    if (!QFileInfo::exists(MSCOM_->Dispositivo())) {
      zbt::ui::message(aviso, zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Error de comunicaciones"));
      return false;
    }
    const auto r = zbt::ui::message(QStringLiteral("Ocurrió el error 8005: ") + MSCOM_->LastError(),
                                    zbt::ui::Buttons::AbortRetryIgnore, zbt::ui::Icon::Critical,
                                    QStringLiteral("Puerto de comunicaciones"));
    if (r != zbt::ui::Answer::Retry) return false;
  }
  pruebaAbrio_ = true;
  return true;
}

void FrmConfigRS232::TestBascula() {
  TxtTEST->clear();
  TerminarPrueba();
  // A port already open is used as it is.
  if (MSCOM_ && !MSCOM_->PortOpen() && !AbrirParaPrueba(QStringLiteral("El número de puerto no es válido"))) return;
  // Catches the missing port, which the condition above lets through without a message.
  if (!MSCOM_ || !MSCOM_->PortOpen()) return;
  Proposito = QStringLiteral("PESO");
  Timer1->start();
  const auto& g = Programa();
  MSCOM_->Output(g.CfgEnviarEnter ? txtPedirPeso->text() + QChar(13) : txtPedirPeso->text());
}

void FrmConfigRS232::TestScanner() {
  TxtTEST->clear();
  TerminarPrueba();
  // Unlike the scale test, this one closes an open port first, so that it is reopened with the
  // choices on screen.
  if (MSCOM_ && MSCOM_->PortOpen()) MSCOM_->setPortOpen(false);
  if (!AbrirParaPrueba(QStringLiteral("El numero de puerto no es válido"))) return;
  Proposito = QStringLiteral("CODIGO");
  Timer1->start();
}

// The last character is the line end and is left out. With n = 2, "08375" plus CR has six
// characters, so three are taken from position 2, "375", and shown as " 375" with the space Str
// keeps for the sign.
QString FrmConfigRS232::NumeroLeido(const QString& lectura, int n) {
  return zbt::vb::Str(zbt::vb::Val(lectura.mid(n, lectura.size() - n - 1)));
}

// Each tick takes what arrived; a reading split over two ticks is joined
// up to its line end before it is judged.
void FrmConfigRS232::Timer1_Timer() {
  if (!MSCOM_ || !MSCOM_->PortOpen()) return;
  lectura_ += MSCOM_->Input();
  // Lone line ends and blanks are discarded, so they do not pile up ahead of the next reading.
  if (lectura_.trimmed().isEmpty()) return lectura_.clear();
  // With no request text there is no prefix to recognise a reply by, so LeerPesoGS interprets the
  // raw input. A weight of zero or less is shown but polling goes on; only a positive one ends the
  // test.
  if (Proposito == QLatin1String("PESO") && txtPedirPeso->text().trimmed().isEmpty()) {
    const float peso = LeerPesoGS(lectura_, MSCOM_, Timer1, 1);
    TxtTEST->setText(QString::number(peso, 'g', 7));
    if (peso > 0) TerminarPrueba();
    return;
  }
  // For the scale, the text sent as the request is also what its reply must start with.
  const QString prefijo = Proposito == QLatin1String("PESO") ? txtPedirPeso->text() : kPrefijoPrueba;
  // Takes one complete line per turn. From "99", CR, "08123", CR, LF the first line is dropped for
  // its prefix and the second shows " 123". A LF left over from a CR LF pair forms a blank line of
  // its own and is skipped.
  for (qsizetype fin = finDeLinea(lectura_); fin >= 0; fin = finDeLinea(lectura_)) {
    const QString linea = lectura_.left(fin + 1);
    lectura_ = lectura_.mid(fin + 1);
    // Readings that are not what the test waits for are dropped.
    if (linea.trimmed().isEmpty() || !linea.startsWith(prefijo)) continue;
    TxtTEST->setText(NumeroLeido(linea, int(prefijo.size())));
    TerminarPrueba();
    MSCOM_->setPortOpen(false);
    return;
  }
  // Only an unfinished line can remain here; past the limit it is thrown away and gathering starts
  // afresh.
  if (lectura_.size() > kLecturaMaxima) lectura_.clear();
}
