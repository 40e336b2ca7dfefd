/*
 * Runs the login window through its two faces. The event filter sends keys and focus changes of
 * the three boxes to the date helpers or to Ingresar, which hands the typed values to
 * EjecutarIngreso together with a callback that builds the launcher. CerrarSesion goes the other
 * way: it closes the child windows, shows the login face and replaces the data environment and the
 * application object. The window shares its state with the rest of the program through Programa()
 * and SesionActual(), so a data environment must be detached from the session before it is
 * destroyed.
 */
#include "ZerbatSQL/login/FrmMenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/PasoIngreso.h"
#include "ZerbatSQL/login/PerfilCorreo.h"
#include "ZerbatSQL/login/SecuenciaIngreso.h"
#include "ZerbatSQL/login/VerificadorVersion.h"
#include "ZerbatSQL/sesion/PuestoActivo.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/shell/Logo.h"
#include "ZerbatSQL/shell/PosicionVentana.h"
#include "ZerbatSQL/shell/Preferencias.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowFactory.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

namespace {

using zbt::ui::twipsToPixels;

// Long texts wrap, since the left panel that holds these labels has a fixed width.
QLabel* Etiqueta(const QString& texto, QWidget* padre, const char* nombre = nullptr) {
  auto* l = new QLabel(texto, padre);
  if (nombre) l->setObjectName(QLatin1String(nombre));
  l->setStyleSheet(QStringLiteral("color: white;"));
  l->setWordWrap(true);
  return l;
}

QLineEdit* Caja(const char* nombre, double puntos, QWidget* padre) {
  auto* c = new QLineEdit(padre);
  c->setObjectName(QLatin1String(nombre));
  QFont f(QStringLiteral("Verdana"));
  f.setPointSizeF(puntos);
  f.setBold(true);
  f.setItalic(true);
  c->setFont(f);
  c->setFrame(false);
  c->setStyleSheet(QStringLiteral("QLineEdit { border-radius: 8px; padding: 2px 6px; background: white; }"));
  return c;
}

// The separators the date box turns into "/" after the day or the month.
bool EsSeparador(QChar c) { return QStringLiteral("- =.,/").contains(c); }

}  // namespace

FrmMenu::FrmMenu(QWidget* parent) : QWidget(parent), fmED_(std::make_unique<zbt::ado::ZbtADO>()) {
  setObjectName(QStringLiteral("FrmMenu"));
  setWindowTitle(QStringLiteral("Menu Principal"));
  // Other windows scale their layout by the screen against the one they
  // were drawn on (1024 wide, 728 of usable height).
  if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
    Programa().EscalaPantallaX = float(pantalla->size().width()) / 1024.0f;
    Programa().EscalaPantallaY = float(pantalla->size().height()) / 728.0f;
  }
  Hoy = [] { return QDate::currentDate(); };
  // The exit is marked as confirmed first, because closeEvent refuses to close this window without
  // that mark.
  FinalizarPrograma = [] {
    Programa().SalidaConfirmada = true;
    QCoreApplication::exit(0);
  };
  construir();
  // Needs fmED_, which the initialiser list has already created.
  VigilarEntorno();
  // The session mail says how each send went in the status bar.
  connect(&oMail, &zbt::mail::clsCDOmail::EnvioCompleto, this, [] { MensajeEstado(QStringLiteral("Mensaje enviado")); });
  connect(&oMail, &zbt::mail::clsCDOmail::Error, this, [](const QString& descripcion, long numero) {
    MensajeEstado(descripcion + QStringLiteral("  Error: ") + QString::number(numero));
  });
  CaraIngreso();
  // Both presenters write into widgets made by construir and capture this window, so they are
  // installed after it and taken out again in the destructor.
  InstalarPresentadorEmpresa([this](const QString& nombre) { txtEmpresa_->setText(nombre); });
  InstalarPresentadorLogos([this](LogoSesion cual, const QImage& imagen, bool ok) {
    // Other logos of the session are not shown here. A company logo that failed to load or is
    // empty gives way to the program's own.
    if (cual != LogoSesion::Empresa) return;
    ImgLogo_->setPixmap(ok && !imagen.isNull() ? QPixmap::fromImage(imagen).scaledToWidth(twipsToPixels(2200), Qt::SmoothTransformation)
                                               : LogoPrograma(twipsToPixels(1500)));
  });
}

FrmMenu::~FrmMenu() {
  // The session must not outlive the data environment it names.
  if (SesionActual().fmED == fmED_.get()) IniciarSesion(nullptr);
  // Empty presenters replace the ones that captured this window, so a later change of company or
  // logo does not reach destroyed labels.
  InstalarPresentadorEmpresa({});
  InstalarPresentadorLogos({});
}

AnfitrionVentanas* FrmMenu::anfitrion() const { return Programa().Anfitrion; }

void FrmMenu::construir() {
  setAutoFillBackground(true);
  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->setSpacing(0);

  PanelIzq_ = new QWidget(this);
  PanelIzq_->setObjectName(QStringLiteral("PanelIzq"));
  PanelIzq_->setFixedWidth(twipsToPixels(2600));
  PanelIzq_->setAutoFillBackground(true);
  PanelIzq_->setStyleSheet(QStringLiteral("#PanelIzq { background: #3a4e6c; }"));
  auto* izq = new QVBoxLayout(PanelIzq_);
  izq->setContentsMargins(twipsToPixels(120), twipsToPixels(120), twipsToPixels(120), twipsToPixels(120));

  ImgServidor_ = new QWidget(PanelIzq_);
  ImgServidor_->setObjectName(QStringLiteral("ImgServidor"));
  auto* srv = new QVBoxLayout(ImgServidor_);
  srv->addWidget(Etiqueta(QStringLiteral("Tipo de Servidor:"), ImgServidor_));
  TipServer_ = Etiqueta(QString(), ImgServidor_, "TipServer");
  srv->addWidget(TipServer_);
  lblIP_ = Etiqueta(QStringLiteral("Dirección IP Master:"), ImgServidor_, "lblIP");
  IPserver_ = Etiqueta(QString(), ImgServidor_, "IPserver");
  srv->addWidget(lblIP_);
  srv->addWidget(IPserver_);
  izq->addWidget(ImgServidor_);

  txtEmpresa_ = Etiqueta(QString(), PanelIzq_, "txtEmpresa");
  QFont grande = txtEmpresa_->font();
  grande.setPointSizeF(13.5);
  txtEmpresa_->setFont(grande);
  izq->addWidget(txtEmpresa_);
  lblUsuario_ = Etiqueta(QStringLiteral("Usuario actual:"), PanelIzq_);
  txtUsuario_ = Etiqueta(QString(), PanelIzq_, "txtUsuario");
  izq->addWidget(lblUsuario_);
  izq->addWidget(txtUsuario_);
  izq->addStretch(1);

  ImgLogo_ = new QLabel(PanelIzq_);
  ImgLogo_->setObjectName(QStringLiteral("ImgLogo"));
  ImgLogo_->setAlignment(Qt::AlignCenter);
  // Drops reach the label only if it accepts them; the event filter then passes them to
  // eventoLogo.
  ImgLogo_->setAcceptDrops(true);
  ImgLogo_->installEventFilter(this);
  izq->addWidget(ImgLogo_);

  ImgInicioSesion_ = new QWidget(PanelIzq_);
  ImgInicioSesion_->setObjectName(QStringLiteral("ImgInicioSesion"));
  auto* ini = new QVBoxLayout(ImgInicioSesion_);
  txtUserName_ = Caja("txtUserName", 12, ImgInicioSesion_);
  txtPassword_ = Caja("txtPassword", 14.25, ImgInicioSesion_);
  txtPassword_->setEchoMode(QLineEdit::Password);
  txtFecha_ = Caja("txtFecha", 12, ImgInicioSesion_);
  txtFecha_->setAlignment(Qt::AlignCenter);
  ini->addWidget(Etiqueta(QStringLiteral("Nombre de Usuario:"), ImgInicioSesion_));
  ini->addWidget(txtUserName_);
  ini->addWidget(Etiqueta(QStringLiteral("Contraseña:"), ImgInicioSesion_));
  ini->addWidget(txtPassword_);
  ini->addWidget(Etiqueta(QStringLiteral("Fecha de Sesion"), ImgInicioSesion_));
  ini->addWidget(txtFecha_);
  izq->addWidget(ImgInicioSesion_);
  izq->addSpacing(twipsToPixels(1500));
  // Enter, Escape, the date keys and the focus rules of the boxes all depend on this filter.
  for (QLineEdit* c : {txtUserName_, txtPassword_, txtFecha_}) c->installEventFilter(this);
  fila->addWidget(PanelIzq_);

  Fondo_ = new QWidget(this);
  Fondo_->setObjectName(QStringLiteral("Fondo"));
  auto* der = new QVBoxLayout(Fondo_);
  der->setContentsMargins(twipsToPixels(60), twipsToPixels(60), twipsToPixels(60), twipsToPixels(60));
  Barra_ = new zbt::modulo::cModulo(Fondo_);
  Barra_->setObjectName(QStringLiteral("Barra"));
  Barra_->setTipo(QStringLiteral("BARRAH"));
  Barra_->setFixedHeight(twipsToPixels(500));
  der->addWidget(Barra_);
  // The first panel exists before any login, so ModuloN(1) has something to return as soon as the
  // window is built.
  zbt::modulo::cModulo* primero = NuevoPanel(Fondo_);
  primero->setObjectName(QStringLiteral("ModuloN(1)"));
  primero->setFolderImg(QDir(RutaApp()).filePath(QStringLiteral("Iconos")));
  primero->setImageDefault(LogoPrograma(48));
  der->addWidget(primero, 1);
  ModuloN_ << primero;
  connect(Barra_, &zbt::modulo::cModulo::Click, this, &FrmMenu::Barra_Click);
  fila->addWidget(Fondo_, 1);
  // Keeps the left panel docked on the left while the launcher is hidden.
  fila->addStretch(0);
}

// Panels are made here so that their clicks arrive at ModuloN_Click; one created directly would
// stay silent until connected.
zbt::modulo::cModulo* FrmMenu::NuevoPanel(QWidget* padre) {
  auto* panel = new zbt::modulo::cModulo(padre);
  connect(panel, &zbt::modulo::cModulo::Click, this, &FrmMenu::ModuloN_Click);
  return panel;
}

// The login window answers fmED's events for the whole session: the
// watchdog over long statements, progress texts in the status bar, the
// restored connection handed to the application object, and a connection
// lost for good runs the login again with what the boxes hold.
void FrmMenu::VigilarEntorno() {
  // Everything below is tied to this one object, so the method must run again whenever fmED_ is
  // replaced, as CerrarSesion does.
  zbt::ado::ZbtADO* ed = fmED_.get();
  TmpADO_.setTitulo(QStringLiteral("ZerbatSQL"));
  TmpADO_.Vigilar(ed);
  connect(ed, &zbt::ado::ZbtADO::ProgresoTarea, this, [](const QString& mensaje) { MensajeEstado(mensaje); });
  connect(ed, &zbt::ado::ZbtADO::Reconexion, this, [](const zbt::ado::ConexionPtr& cn) {
    if (Programa().Aplicacion) Programa().Aplicacion->setCN(cn);
  });
  // If the connection is lost while a login is already running, the guard in Ingresar makes this
  // call return at once.
  connect(ed, &zbt::ado::ZbtADO::ConexionOut, this, [this](const zbt::ado::ConexionPtr&) { Ingresar(); });
}

zbt::modulo::cModulo* FrmMenu::ModuloN(int k) const { return k >= 1 && k <= ModuloN_.size() ? ModuloN_[k - 1] : nullptr; }

// Visibility is asked relative to the panel, so the answer is right even while the window itself
// is not on the screen.
bool FrmMenu::CaraSesion() const { return !ImgInicioSesion_->isVisibleTo(PanelIzq_); }

void FrmMenu::CaraIngreso() {
  txtEmpresa_->clear();
  txtUsuario_->clear();
  ImgInicioSesion_->setVisible(true);
  ImgServidor_->setVisible(false);
  ImgLogo_->setVisible(false);
  lblUsuario_->setVisible(false);
  Fondo_->setVisible(false);
  // The last user's name is offered again, but the password has to be typed.
  txtUserName_->setText(Programa().UltimoUsuario);
  txtPassword_->clear();
  txtFecha_->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void FrmMenu::MostrarCaraSesion() {
  const auto& g = SesionActual();
  txtEmpresa_->setText(g.NombreEmpresaActiva);
  txtUsuario_->setText(g.NombreUsuarioActivo);
  TipServer_->setText(g.TipoServidorActivo);
  // On a master server there is no other master to name, so the address and its caption are
  // hidden. Letter case does not count.
  const bool maestro = g.TipoServidorActivo.compare(QLatin1String("MASTER"), Qt::CaseInsensitive) == 0;
  IPserver_->setText(maestro ? QString() : g.IPMaestro);
  IPserver_->setVisible(!maestro);
  lblIP_->setVisible(!maestro);
  ImgServidor_->setVisible(true);
  ImgInicioSesion_->setVisible(false);
  lblUsuario_->setVisible(true);
  // The program's logo fills the place only when no picture is there yet, so a company logo
  // already presented is kept.
  if (ImgLogo_->pixmap().isNull()) ImgLogo_->setPixmap(LogoPrograma(twipsToPixels(1500)));
  ImgLogo_->setVisible(true);
  if (auto* a = anfitrion()) {
    for (const char* menu : {"mnuSistema", "mnuPOS"})
      if (QAction* m = a->Menu(QLatin1String(menu))) m->setVisible(true);
  }
  Fondo_->setVisible(true);
  Fondo_->raise();
}

void FrmMenu::Ingresar() {
  // A login can be asked for again while one is running, by the key or by a lost connection; the
  // second request is dropped.
  if (ingresando_) return;
  ingresando_ = true;
  // The boxes are read once, before the loop, so a retry does not pick up text typed in the
  // meantime.
  EntradaIngreso entrada{txtUserName_->text(), txtPassword_->text(), txtFecha_->text()};
  auto& usuarios = Programa().ADOUsuarios;
  // The users' environment belongs to the program and not to this window; it is created at the
  // first login and used again by later ones.
  if (!usuarios) usuarios = std::make_shared<zbt::ado::ZbtADO>();
  DependenciasIngreso dep{*fmED_, *usuarios, anfitrion(), VerificadorInstalado(), [this] { CrearMenu(); }, Hoy};
  // A run that ends in an exception assigns nothing, so the result stays Detenido and neither
  // branch after the loop is taken.
  ResultadoIngreso r = ResultadoIngreso::Detenido;
  // Whatever the steps raise is the user's to hear; it never leaves the key
  // press. Rows held by another workstation may be waited for: Retry runs
  // the login again.
  for (bool otraVez = true; otraVez;) {
    otraVez = false;
    long numero = 0;
    try {
      r = EjecutarIngreso(entrada, dep);
    } catch (const zbt::vb::VbError& e) {
      // The number is kept for the focus rule at the end of the loop. Other exceptions leave it at
      // 0 and so never move the focus.
      numero = e.number();
      otraVez = ErrorIngreso(numero, e.description());
    } catch (const std::exception& e) {
      otraVez = ErrorIngreso(0, QString::fromUtf8(e.what()));
    }
    // After a connection error that is not retried, the user starts again from the name box.
    if (!otraVez && numero != 0 && ClaseDeErrorIngreso(numero) == ClaseErrorIngreso::Conexion) txtUserName_->setFocus();
  }
  // Cleared before the outcome is handled, so a connection lost from here on can start a new
  // login.
  ingresando_ = false;
  if (r == ResultadoIngreso::Completo) {
    Ok = true;
    // The login run again after a lost connection takes the password the
    // user has now, changed in this session or not.
    SesionActual().ClaveDeIngresoCambiada = [caja = QPointer<QLineEdit>(txtPassword_)](const QString& clave) {
      if (caja) caja->setText(clave);
    };
    PrepararCorreo();
  }
  if (r == ResultadoIngreso::FinPrograma && FinalizarPrograma) FinalizarPrograma();
}

// Follows each completed login, so HayPerfil speaks for the user who has just entered and not for
// an earlier one.
void FrmMenu::PrepararCorreo() {
  Sesion& g = SesionActual();
  if (!g.TieneCache<PerfilCorreoSesion>()) {
    HayPerfil = false;
    return;
  }
  const auto& perfil = g.Cache<PerfilCorreoSesion>();
  HayPerfil = perfil.HayPerfil;
  if (HayPerfil) PrepararRemitente(perfil, oMail);
}

// The outcome is not returned: it arrives later through the EnvioCompleto and Error signals
// connected in the constructor.
void FrmMenu::EnviarMail(const QString& Para, const QString& Asunto, const QString& Mensaje, const QString& RutaAdjunto) {
  if (!HayPerfil) {
    zbt::ui::message(QStringLiteral("No ha configurado un Perfil de Correo"), zbt::ui::Buttons::Ok, zbt::ui::Icon::None,
                     QStringLiteral("ZerbatSQL"));
    return;
  }
  oMail.EnviarMail(Para, Asunto, Mensaje, RutaAdjunto);
}

// "5-3-24" becomes "05/03/2024". The current century is put before the year and the last four
// characters are kept, so "24" gives 2024 while "1999" stays 1999. Parts not typed stay "00" or
// "0000", which flechaFecha uses to see what is missing. The text is rewritten even when Ok ends
// false, except when it is empty.
void FrmMenu::AjustarFecha(QString& fDMA, QString& DD, QString& MM, QString& AAAA, bool& Ok) {
  Ok = false;
  DD = QStringLiteral("00");
  MM = QStringLiteral("00");
  AAAA = QStringLiteral("0000");
  if (fDMA.isEmpty()) return;
  QString t = fDMA;
  t.replace(QLatin1Char('-'), QLatin1Char('/')).replace(QLatin1Char(' '), QLatin1Char('/'));
  const QStringList partes = t.split(QLatin1Char('/'));
  DD = (QStringLiteral("00") + partes.value(0).trimmed()).right(2);
  if (partes.size() > 1) MM = (QStringLiteral("00") + partes.value(1).trimmed()).right(2);
  if (partes.size() > 2) {
    // Whatever follows the second separator counts as the year, further separators included, so a
    // text with too many parts fails the date check.
    const QString resto = partes.mid(2).join(QLatin1Char('/')).trimmed();
    AAAA = (QString::number(QDate::currentDate().year()).left(2) + resto).right(4);
  }
  fDMA = DD + QLatin1Char('/') + MM + QLatin1Char('/') + AAAA;
  Ok = QDate::fromString(fDMA, QStringLiteral("dd/MM/yyyy")).isValid();
}

// The arrows of the date box step between day, month and year; a field not
// typed yet is left open after its "/" for typing.
bool FrmMenu::flechaFecha(bool derecha) {
  // AjustarFecha rewrites this copy; the box itself changes only where setText is called below.
  QString texto = txtFecha_->text(), DD, MM, AAAA;
  bool ok = false;
  AjustarFecha(texto, DD, MM, AAAA, ok);
  // With a selection its start tells the field. When the whole date is selected the cursor may
  // stand at the end, yet the start, 0, means the day.
  const int pos = txtFecha_->hasSelectedText() ? txtFecha_->selectionStart() : txtFecha_->cursorPosition();
  // In "dd/MM/yyyy" the day starts at 0, the month at 3 and the year at 6. Left goes from year to
  // month and from month to day; in the day the key is left to the box.
  if (!derecha) {
    if (pos >= 6)
      txtFecha_->setSelection(3, 2);
    else if (pos >= 3)
      txtFecha_->setSelection(0, 2);
    else
      return false;
    return true;
  }
  if (pos <= 2) {
    // With "5" typed, the right arrow leaves "05/" and the cursor at 3, ready for the month.
    if (MM == QLatin1String("00")) {
      txtFecha_->setText(DD + QLatin1Char('/'));
      txtFecha_->setCursorPosition(3);
    } else {
      txtFecha_->setSelection(3, 2);
    }
    return true;
  }
  if (pos <= 5) {
    // The same for the year: "05/03" becomes "05/03/" with the cursor at 6.
    if (AAAA == QLatin1String("0000")) {
      txtFecha_->setText(DD + QLatin1Char('/') + MM + QLatin1Char('/'));
      txtFecha_->setCursorPosition(6);
    } else {
      txtFecha_->setSelection(6, 4);
    }
    return true;
  }
  return false;
}

// The date box takes digits, Backspace and a separator right after the day
// or the month (entered as "/", or a step over the "/" already there).
bool FrmMenu::teclaFecha(QKeyEvent* tecla) {
  // The arrows are handled first, since they carry no text and would otherwise pass straight to
  // the box.
  if (tecla->key() == Qt::Key_Left || tecla->key() == Qt::Key_Right) return flechaFecha(tecla->key() == Qt::Key_Right);
  const QString texto = tecla->text();
  // False lets the box handle the key itself. Keys without text, such as Shift, also pass.
  if (tecla->key() == Qt::Key_Backspace || tecla->key() == Qt::Key_Delete || tecla->key() == Qt::Key_Home ||
      tecla->key() == Qt::Key_End || tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab || texto.isEmpty())
    return false;
  const QChar c = texto.at(0);
  if (texto.size() == 1 && c.isDigit()) return false;
  // Position 2 is just after a two-digit day and 5 just after the month; elsewhere a separator is
  // swallowed.
  const int pos = txtFecha_->cursorPosition();
  if (texto.size() == 1 && EsSeparador(c) && (pos == 2 || pos == 5)) {
    const QString bajo = txtFecha_->text().mid(pos, 1).trimmed();
    // The test for empty is needed because contains() is true for an empty string, which is what
    // the end of the text gives. Over an existing "/" at 2 the month (3, length 2) is selected,
    // and at 5 the year (6, length 4).
    if (!bajo.isEmpty() && QStringLiteral("-=.,/").contains(bajo))
      txtFecha_->setSelection(pos + 1, pos + 1 < 4 ? 2 : 4);
    else
      txtFecha_->insert(QStringLiteral("/"));
  }
  // Any other character, such as a letter, stops here and never reaches the box.
  return true;
}

// Entering the date box shows the date as DD/MM/YYYY with the day selected;
// leaving it with a date says where the login will connect and passes to the
// password, leaving it with no date keeps the focus there.
void FrmMenu::focoFecha(bool entra) {
  const QVariant texto = txtFecha_->text();
  if (entra) {
    // Leaving the box wrote the date in the "Medium Date" form, so it is brought back to the fixed
    // positions that the arrow and separator keys count on.
    if (zbt::vb::IsDate(texto)) txtFecha_->setText(zbt::vb::CDate(texto).date().toString(QStringLiteral("dd/MM/yyyy")));
    // The filter runs before the box handles the focus event, which may move the selection, so the
    // day is selected once that is over. The box is the timer's context: if it is gone, nothing
    // runs.
    QTimer::singleShot(0, txtFecha_, [c = txtFecha_] { c->setSelection(0, 2); });
    return;
  }
  if (!zbt::vb::IsDate(texto)) {
    // Focus is taken back after the present change has finished, not in the middle of it.
    QTimer::singleShot(0, txtFecha_, [c = txtFecha_] { c->setFocus(); });
    return;
  }
  const QDate fecha = zbt::vb::CDate(texto).date();
  // The database name ends in the year of the session date, so a date in 2024 leads to the base
  // with 2024 appended.
  MensajeEstado(QStringLiteral("//Preparado para conectarse a: ") + Programa().ServidorBD + QStringLiteral("  //  Base de Datos: ") +
                Programa().NombreBaseDatos + QString::number(fecha.year()));
  txtFecha_->setText(zbt::vb::Format(fecha, QStringLiteral("Medium Date")));
  // The password box gets the focus wherever the user was heading, even back to the name.
  QTimer::singleShot(0, txtPassword_, [c = txtPassword_] { c->setFocus(); });
}

// True swallows the event; false lets the watched widget handle it as well. Focus events and the
// logo are dealt with first, so from the KeyPress test on only keys of the three boxes remain.
bool FrmMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && (watched == txtUserName_ || watched == txtPassword_)) {
    static_cast<QLineEdit*>(watched)->selectAll();
    return false;
  }
  if (watched == txtFecha_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    focoFecha(event->type() == QEvent::FocusIn);
    return false;
  }
  if (watched == ImgLogo_) return eventoLogo(event);
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* tecla = static_cast<QKeyEvent*>(event);
  const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
  if (tecla->key() == Qt::Key_Escape) {
    cmdSalir_Click();
    return true;
  }
  if (watched == txtUserName_) {
    if (enter) {
      txtPassword_->setFocus();
      return true;
    }
    // The modifiers must be Ctrl alone; with Shift or Alt added the key goes on as usual.
    if (tecla->key() == Qt::Key_F12 && tecla->modifiers() == Qt::ControlModifier) {
      zbt::ui::toggleDebugMode();
      return true;
    }
  } else if (watched == txtPassword_ && enter) {
    Ingresar();
    return true;
  } else if (watched == txtFecha_) {
    // Moving the focus triggers focoFecha, which brings it back here if the box holds no date.
    if (enter) {
      txtPassword_->setFocus();
      return true;
    }
    return teclaFecha(tecla);
  }
  return QWidget::eventFilter(watched, event);
}

bool FrmMenu::eventoLogo(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonDblClick:
      ImgLogo_DblClick();
      return true;
    // Qt delivers the Drop only if the DragEnter was accepted, so a drag without URLs ends here.
    case QEvent::DragEnter: {
      auto* e = static_cast<QDragEnterEvent*>(event);
      if (e->mimeData()->hasUrls()) e->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      QStringList archivos;
      // Links to other places than the local disk are left out, so the list may be empty.
      for (const QUrl& url : static_cast<QDropEvent*>(event)->mimeData()->urls())
        if (url.isLocalFile()) archivos << url.toLocalFile();
      ImgLogo_Drop(archivos);
      return true;
    }
    default:
      return false;
  }
}

// Choices 0 and 1 act; any other answer changes nothing.
void FrmMenu::cmdSalir_Click() {
  const int boton = MsgBoxPersonal(QStringLiteral("Salir del Sistema..."), QStringLiteral("¿Que desea hacer?"),
                                   QStringLiteral("Salir del Sistema; Cerrar la Sesion; Volver"), 0, 2);
  if (boton == 0)
    Salir();
  else if (boton == 1)
    CerrarSesion();
}

void FrmMenu::Salir() {
  // Set before the windows are asked to close and withdrawn if one refuses, since closeEvent reads
  // it.
  Programa().SalidaConfirmada = true;
  AnfitrionVentanas* a = anfitrion();
  if (a) {
    // The frame around each window is closed, not the window itself. This one is skipped, as it
    // has to remain until the program ends.
    for (QWidget* w : a->VentanasHijas())
      if (w != this && w->parentWidget()) w->parentWidget()->close();
    // This window is still in the list, so more than one means that another stayed open.
    if (a->VentanasHijas().size() > 1) {
      // A window holding changes refused: the program goes on, and a later
      // close of the main window or of this one asks again.
      Programa().SalidaConfirmada = false;
      return;
    }
    // Saved only once nothing holds the exit back.
    GuardarPosicion(*a->VentanaPrincipal());
  }
  if (FinalizarPrograma) FinalizarPrograma();
}

void FrmMenu::CerrarSesion() {
  if (AnfitrionVentanas* a = anfitrion()) {
    for (QWidget* w : a->VentanasHijas())
      if (w != this && w->parentWidget()) w->parentWidget()->close();
    // A window that refused to close keeps the session alive: the login face, the session and the
    // connection have not been touched yet.
    if (a->VentanasHijas().size() > 1) return;
    // These are the menus that MostrarCaraSesion shows after a login.
    for (const char* menu : {"mnuSistema", "mnuPOS"})
      if (QAction* m = a->Menu(QLatin1String(menu))) m->setVisible(false);
  }
  CaraIngreso();
  LimpiarLanzador();
  txtUserName_->setFocus();
  // The status bar names no user, workstation or date of a session that is gone.
  for (int panel = 1; panel <= 4; ++panel) MensajeEstado(QString(), panel);
  // A new data environment, a new application object and an empty session:
  // the next login starts from nothing of this one.
  IniciarSesion(nullptr);
  // The session has let go of the old environment by now, so its rows, connection and watchdog can
  // be released. The watchdog is disarmed before the environment it watches is destroyed by the
  // assignment below.
  RsMenuUsuario_.reset();
  fmED_->CerrarCN();
  TmpADO_.Desarmar();
  fmED_ = std::make_unique<zbt::ado::ZbtADO>();
  // The old object's signal connections went with it, so the new one has to be watched and
  // connected again.
  VigilarEntorno();
  auto app = std::make_shared<zbt::app::cAplicacion>();
  app->AppPath = RutaApp();
  app->VersionPrg = Programa().VersionPrograma;
  // The application object is filled in and connected before the program sees it.
  ConectarAplicacion(*app);
  Programa().Aplicacion = app;
  Ok = false;
}

// Without a confirmed exit the close is refused, which keeps the window in place for the whole
// run.
void FrmMenu::closeEvent(QCloseEvent* event) {
  if (Programa().SalidaConfirmada)
    event->accept();
  else
    event->ignore();
}

void FrmMenu::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A maximised frame without a control box; changing the flags shows the
  // frame again in its normal state, so it is maximised once more.
  auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget());
  const Qt::WindowFlags sinControles = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  // Setting the flags and maximising can lead to another show event; the comparison keeps that one
  // from doing it all again.
  if (marco && marco->windowFlags() != sinControles) {
    marco->setWindowFlags(sinControles);
    marco->showMaximized();
  }
  // What follows belongs to the first showing alone. The flag falls before the work starts, so a
  // further show event does not repeat it.
  if (!FirstActivate) return;
  FirstActivate = false;
  // With the last user's name already filled in, only the password is left to type.
  if (!Programa().UltimoUsuario.isEmpty() && txtPassword_->isVisible()) txtPassword_->setFocus();
  if (!MostrarSugerenciasAlIniciar()) return;
  // The main window shows only after this first showing: the tip waits for it,
  // so it opens in front of it, modal, and stays there until it is closed.
  QTimer::singleShot(0, this, [this] {
    QWidget* tip = zbt::ui::createWindow(QStringLiteral("frmTip"), window());
    if (!tip) return;
    // No pointer to the tip is kept, so it deletes itself when closed.
    tip->setAttribute(Qt::WA_DeleteOnClose);
    tip->setWindowModality(Qt::ApplicationModal);
    tip->show();
    tip->raise();
    tip->activateWindow();
  });
}
