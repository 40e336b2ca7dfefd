/*
 * Maps the names of menu entries to guarded actions and runs them. ConectarComandosMenu ties the
 * entries found in the host's menu to their commands; a click and EjecutarComandoMenu both end in
 * ejecutar, which checks the guard before the action. Built-in commands sit in a fixed table and
 * registered ones in a deque, both function statics, so connected actions can keep references to
 * them. A new entry has to be registered before ConectarComandosMenu runs, or its menu action
 * stays unconnected.
 */
#include "ComandosMenu.h"

#include <QAction>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QVariant>
#include <deque>
#include <vector>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/Calculadora.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/WindowFactory.h"

namespace {

using Propiedades = std::vector<std::pair<const char*, QVariant>>;

const QString kSoporte = QStringLiteral("Soporte Tecnico");

// A user of level 4 passes NivelMayor3 but needs the name root for RootONivelMayor4, while level 5
// passes both. Nivel5 looks at the level alone, so the name root gives no exception there.
bool admite(Guardia g, const Sesion& s) {
  switch (g) {
    case Guardia::Libre: return true;
    case Guardia::NivelMayor3: return s.NivelUsuario > 3;
    case Guardia::Root: return s.UsuarioActivo.toLower() == QLatin1String("root");
    case Guardia::RootONivelMayor4: return s.UsuarioActivo.toUpper() == QLatin1String("ROOT") || s.NivelUsuario > 4;
    case Guardia::Nivel5: return s.NivelUsuario == 5;
  }
  // Reached only by a value outside the enum, which is refused.
  return false;
}

// What a refused user reads, by guard.
QString rechazo(Guardia g) {
  switch (g) {
    case Guardia::NivelMayor3: return QStringLiteral("Esta opción es solo para usuarios de nivel 4 o 5.");
    case Guardia::Root: return QStringLiteral("Esta opción es solo para el usuario root.");
    case Guardia::RootONivelMayor4: return QStringLiteral("Esta opción es solo para el usuario root o usuarios de nivel 5.");
    case Guardia::Nivel5: return QStringLiteral("Esta opción es solo para usuarios de nivel 5.");
    case Guardia::Libre: break;
  }
  // Libre refuses nobody, so this empty text isn't shown.
  return {};
}

// The function static is built on first use, so a check can be installed at any time, even before
// the table of commands exists. The default ignores the code and compares levels only.
AutorizacionMenu& autorizacion() {
  static AutorizacionMenu a = [](const Sesion& sesion, const QString&, int nivel) { return sesion.NivelUsuario >= nivel; };
  return a;
}

// Every window gets the session, its data environment and the main window as
// its host.
QWidget* crear(AnfitrionVentanas& p, const QString& clase, const Propiedades& props) {
  // A null window is passed on to the callers, which then show nothing.
  QWidget* w = CrearVentana(clase, ContextoDeSesion(), p.VentanaPrincipal());
  if (!w) return nullptr;
  // hija and modal show the window only after this returns, so the properties are already in place
  // by then.
  for (const auto& [nombre, valor] : props) w->setProperty(nombre, valor);
  return w;
}

// Shown inside the main window; the command ends at once.
void hija(AnfitrionVentanas& p, const QString& clase, const Propiedades& props = {}) {
  if (QWidget* w = crear(p, clase, props)) p.MostrarVentana(w);
}

// Shown inside the main window, once: asked again, the open one comes to the front.
void unaVez(AnfitrionVentanas& p, const QString& clase) {
  MostrarUnaVez(p, clase, [&] { return crear(p, clase, {}); });
}

// Shown modally; the command ends when it closes.
void modal(AnfitrionVentanas& p, const QString& clase, const Propiedades& props = {}) {
  QWidget* w = crear(p, clase, props);
  if (!w) return;
  // exec blocks until the dialog closes but doesn't free it, so it is deleted by hand.
  if (auto* d = qobject_cast<QDialog*>(w)) {
    d->exec();
    delete d;
    return;
  }
  // A plain widget has no exec, so a local event loop waits for its destruction. Without this
  // attribute, closing would only hide the window, destroyed wouldn't fire and the loop would go
  // on waiting.
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->setWindowModality(Qt::ApplicationModal);
  QEventLoop espera;
  // Connected before the window is shown, so even a window that closes at once ends the wait.
  QObject::connect(w, &QObject::destroyed, &espera, &QEventLoop::quit);
  w->show();
  espera.exec();
}

void variablesEntorno(AnfitrionVentanas& p) {
  zbt::ado::ZbtADO* ed = SesionActual().fmED;
  if (!ed) return;
  // The WHERE clause sits inside an SQL comment, so the query returns every row of configuracion.
  const auto rs = ed->OpenRS(QStringLiteral("SELECT * FROM configuracion /*WHERE Opcion = 'CodProd'*/"), 3, 2, false, true);
  if (!rs) return;
  hija(p, QStringLiteral("FrmRTF"),
       {{"NombreCampoLlave", QStringLiteral("Opcion")}, {"NombreCampoRtf", QStringLiteral("datos")},
        {"DataSet", QVariant::fromValue(rs)}});
}

// The result is dropped here; the user still reads it in the status message UsarCalculadora
// writes.
void calculadora() {
  QString numero = QStringLiteral("0");
  zbt::vb::Currency resultado;
  UsarCalculadora(numero, resultado, -1);
}

// The application object reports what it loads while debugging.
void modoAplicacion(bool depurando) {
  // The application object may not exist yet, in which case there is nothing to tell.
  if (Programa().Aplicacion) Programa().Aplicacion->setProperty("ModoDepuracion", depurando);
}

void aviso(const QString& texto, zbt::ui::Icon icono) {
  zbt::ui::message(texto, zbt::ui::Buttons::Ok, icono, kSoporte);
}

// One command: who may run it and what it does. entrada is null for the commands kept in a
// ComandoArea, which holds the name itself.
struct Comando {
  const char* entrada;
  Guardia guardia;
  std::function<void(AnfitrionVentanas&)> accion;
};

// Built once and constant afterwards: conectar keeps references to these elements for the clicks
// to come.
const std::vector<Comando>& comandos() {
  static const std::vector<Comando> tabla = {
      // One browser: asked again, the open one comes to the front.
      {"mnuConte", Guardia::NivelMayor3, [](AnfitrionVentanas& p) { unaVez(p, "frmContenedor"); }},
      // The users window edits in a transaction of its own: one window, one transaction.
      {"Usuarios", Guardia::Libre, [](AnfitrionVentanas& p) { unaVez(p, "frmUsuarios"); }},
      {"mnuCambiarPassword", Guardia::Libre, [](AnfitrionVentanas& p) { modal(p, "DlgPassword"); }},
      // Both change the company's configuration: the same users as the other maintenance commands.
      {"mnuRTF", Guardia::RootONivelMayor4, variablesEntorno},
      {"msnEnvRecCam", Guardia::Libre,
       [](AnfitrionVentanas& p) {
         // The guard lets everybody through because the installed permission check decides here.
         // It is looked up at each click, so a check installed later counts from the next one;
         // with the default, level 5 or more is needed.
         if (autorizacion()(SesionActual(), QStringLiteral("12_200"), 5)) modal(p, "FrmSincronizar");
       }},
      {"nmuMail", Guardia::Libre, [](AnfitrionVentanas& p) { modal(p, "frmMail"); }},
      // A copy holds every table of the company, users and rights included.
      {"mnuBackUp", Guardia::Nivel5,
       [](AnfitrionVentanas& p) {
         // The name and the folder are read at the click, not when the table is built, so a change
         // of database or folder during the session is picked up.
         modal(p, "DialogoBackUP",
               {{"NombreBaseDatos", Programa().NombreBaseDatos}, {"RutaAppAT", RutaApp()}});
       }},
      {"mnuRestore", Guardia::RootONivelMayor4,
       [](AnfitrionVentanas& p) {
         modal(p, "FrmBackUP",
               {{"FileNameBD", Programa().NombreBaseDatos}, {"Accion", QStringLiteral("RESTAURAR")}});
       }},
      {"mnuCalc", Guardia::Libre, [](AnfitrionVentanas&) { calculadora(); }},
      {"mnuPuestos", Guardia::Libre,
       [](AnfitrionVentanas&) {
         QString clase, devuelto;
         OpenNR(QStringLiteral("P1220"), clase, devuelto, 0, QString());
       }},
      {"mnuSincro", Guardia::Libre, [](AnfitrionVentanas& p) { modal(p, "dlgSincro"); }},
      {"mnuEditorSQL", Guardia::Root, [](AnfitrionVentanas& p) { hija(p, "frmClienteSQL"); }},
      {"mnuDepurar", Guardia::Libre, AlternarDepuracion},
      {"mnuModoConfig", Guardia::Libre, AlternarModoConfiguracion},
      {"mnuInternet(0)", Guardia::Libre, [](AnfitrionVentanas&) {}},
      {"mnuInternet(1)", Guardia::Libre, [](AnfitrionVentanas&) {}},
      {"mnuPrecios", Guardia::Libre,
       [](AnfitrionVentanas&) {
         // VerPrecios takes a reference, so without a data environment the command does nothing.
         if (zbt::ado::ZbtADO* ed = ContextoDeSesion().ED) VerPrecios(*ed);
       }},
      // One price checker: asked again, the living one comes to the front.
      {"mnuVisor", Guardia::Libre, [](AnfitrionVentanas& p) { unaVez(p, "frmVisor"); }},
      // One import-invoicing window: its steps share the container chosen last.
      {"mnuFacturacionEsp", Guardia::Libre, [](AnfitrionVentanas& p) { unaVez(p, "frmFacturacionEsp"); }},
      {"MnuCfgRS232", Guardia::Nivel5,
       [](AnfitrionVentanas& p) { modal(p, "FrmConfigRS232", {{"MSCOM", QVariant::fromValue(static_cast<QObject*>(p.MSCOM()))}}); }},
      {"mnuSolitarAyuda", Guardia::Libre,
       [](AnfitrionVentanas&) {
         // Without an address in the version block there is nothing to open.
         if (!Programa().DireccionSoporte.isEmpty()) zbt::ui::dialogs().openWithProgram(Programa().DireccionSoporte);
       }},
  };
  return tabla;
}

// The commands areas above the shell registered; a deque keeps each entry
// where the connected menu entries refer to it.
struct ComandoArea {
  // Owns the name as a QString, since Comando holds only a pointer that wouldn't keep the caller's
  // text alive.
  QString entrada;
  Comando comando;
};

std::deque<ComandoArea>& registrados() {
  static std::deque<ComandoArea> lista;
  return lista;
}

// The common end of clicks and calls by name. Autorizado tells a refused user why, so nothing more
// is needed here.
void ejecutar(AnfitrionVentanas& p, const Comando& c) {
  if (Autorizado(c.guardia)) c.accion(p);
}

// The built-in table is searched first, so it wins over a registered command of the same name.
// Null when neither list has the entry.
const Comando* buscar(const QString& nombre) {
  for (const Comando& c : comandos())
    if (nombre == QLatin1String(c.entrada)) return &c;
  for (const ComandoArea& r : registrados())
    if (nombre == r.entrada) return &r.comando;
  return nullptr;
}

// The action is also the context object, so the connection ends with it. The host and the command
// are captured by reference and must outlive the action.
void conectar(AnfitrionVentanas& p, QAction* a, const Comando& c) {
  // A ticked entry ticks itself on the click; the command sets the tick.
  QObject::connect(a, &QAction::triggered, a, [&p, &c, a] {
    // Qt flips a checkable action before it emits triggered, so this puts the tick back. For
    // example, a click on an unticked entry ticks it, this unticks it, and alternar then reads
    // "off" and switches the mode on. Without it, alternar would take the mode for already on and
    // switch it off.
    if (a->isCheckable()) a->setChecked(!a->isChecked());
    ejecutar(p, c);
  });
}

}  // namespace

void InstalarAutorizacionMenu(AutorizacionMenu autorizar) { autorizacion() = std::move(autorizar); }

bool Autorizado(Guardia guardia) { return Autorizado(guardia, SesionActual()); }

bool Autorizado(Guardia guardia, const Sesion& sesion) {
  // The message appears only on refusal, so callers can test the result without reporting anything
  // themselves.
  if (admite(guardia, sesion)) return true;
  zbt::ui::message(rechazo(guardia), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Acceso denegado"));
  return false;
}

QStringList EntradasConComando() {
  QStringList e;
  for (const Comando& c : comandos()) e << QString::fromLatin1(c.entrada);
  for (const ComandoArea& r : registrados()) e << r.entrada;
  return e;
}

void RegistrarComandoMenu(const QString& entrada, std::function<void(AnfitrionVentanas&)> accion, Guardia guardia) {
  // An existing entry is changed in place, not removed and added again, so a menu action already
  // connected to it runs the new command from its next click.
  for (ComandoArea& r : registrados())
    if (r.entrada == entrada) {
      r.comando.accion = std::move(accion);
      r.comando.guardia = guardia;
      return;
    }
  // push_back on a deque leaves references to the older elements valid; a vector could move them
  // and break the connected actions.
  registrados().push_back({entrada, Comando{nullptr, guardia, std::move(accion)}});
}

void RegistrarComandoSesion(const QString& entrada, std::function<void(const ContextoVentana&)> accion, Guardia guardia) {
  RegistrarComandoMenu(
      entrada,
      [accion = std::move(accion)](AnfitrionVentanas& p) {
        // Built at each run, so the command gets the session in force at that moment and not the
        // one at registration.
        ContextoVentana contexto = ContextoDeSesion();
        contexto.anfitrion = &p;
        accion(contexto);
      },
      guardia);
}

// True means the entry has a command, not that it ran: a user the guard refuses also gives true.
bool EjecutarComandoMenu(AnfitrionVentanas& p, const QString& nombre) {
  const Comando* c = buscar(nombre);
  if (!c) return false;
  ejecutar(p, *c);
  return true;
}

void ConectarComandosMenu(AnfitrionVentanas& p) {
  // Entries for which the host's menu has no action are skipped; they can still be run by name.
  for (const Comando& c : comandos())
    if (QAction* a = p.Menu(QString::fromLatin1(c.entrada))) conectar(p, a, c);
  for (const ComandoArea& r : registrados())
    if (QAction* a = p.Menu(r.entrada)) conectar(p, a, r.comando);
  // The toggle command may outlive the main window. The QPointer turns null when the window is
  // destroyed, and then only the debug flag is flipped, without touching the host.
  zbt::ui::setDebugToggleCommand([&p, ventana = QPointer<QWidget>(p.VentanaPrincipal())] {
    if (ventana) AlternarDepuracion(p);
    else zbt::ui::setDebugMode(!zbt::ui::debugMode());
  });
}

namespace {

// A support mode kept in the tick of its menu entry: switching it on warns
// with the critical icon, switching it off tells so.
struct ModoSoporte {
  const char* entrada;
  QString alEntrar;  // the text after "Ha Entrado ..."
  QString alSalir;
  std::function<void(bool)> aplicar;
};

// The tick of the entry is the state, so the host must have that entry. The mode is applied and
// the tick set before the message, so both are already in force while the user reads it.
void alternar(AnfitrionVentanas& p, const ModoSoporte& m) {
  QAction* entrada = p.Menu(QString::fromLatin1(m.entrada));
  const bool activar = !entrada->isChecked();
  m.aplicar(activar);
  entrada->setChecked(activar);
  if (!activar) {
    aviso(m.alSalir, zbt::ui::Icon::Information);
    return;
  }
  aviso(m.alEntrar, zbt::ui::Icon::Critical);
}

QString avisoSoporte(const QString& inicio, const QString& casilla) {
  const QString cr(QChar(13));
  return inicio + cr + QStringLiteral("Este modo está previsto para uso excluesivo de Soporte Tecnico") + cr + cr +
         QStringLiteral("Puede volver a Modo Normal Desmarcando la Casilla ") + casilla +
         QStringLiteral(" en el Menu Sistema");
}

}  // namespace

void AlternarDepuracion(AnfitrionVentanas& p) {
  alternar(p, {"mnuDepurar", avisoSoporte(QStringLiteral("Ha Entrado Modo Depuracion, "), QStringLiteral("Depuracion")),
               QStringLiteral("Bienvenido Modo Normal"), [&p](bool activar) {
                 // The global flag and the application object are switched together, in both
                 // directions, so they don't disagree.
                 Programa().EnDepuracion = activar;
                 modoAplicacion(activar);
                 // Switching on leaves the report control as it is.
                 if (!activar) p.ZbtPrinterCOM1()->setProperty("ModoDepuracion", false);
               }});
}

void AlternarModoConfiguracion(AnfitrionVentanas& p) {
  // Checked here and not through the table, where the entry is Libre, so direct callers pass the
  // same guard and a refused user gets one message instead of two.
  if (!Autorizado(Guardia::RootONivelMayor4)) return;
  alternar(p, {"mnuModoConfig",
               avisoSoporte(QStringLiteral("Ha Entrado en un Modo Especial de Configuracion, "),
                            QStringLiteral("<< Modo COnfiguracion >>")),
               QStringLiteral("Se ha Deshabilitado el Modo de Configuracion"),
               [](bool activar) { Programa().ModoConfiguracion = activar; }});
}
