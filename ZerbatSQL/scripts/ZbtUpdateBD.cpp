// The comparison of versions at login (the component rows of
// `controlversion` against the program's version block) and the named lock
// that makes one workstation at a time run it.
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"

#include <QElapsedTimer>
#include <QTime>
#include <algorithm>
#include <map>
#include <optional>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/basedatos/CerrojosPrivados.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/PasoActualizacion.h"
#include "ZerbatSQL/scripts/Tablas.h"
#include "ZerbatSQL/scripts/VersionesPrograma.h"
#include "libs/ZbtAdoDB/CerrojoADO.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

using zbt::ado::ValorSQL;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

using zbt::vb::kCrLf;
// Long enough for another workstation to finish an upgrade of an old
// database; the user is told when it is not.
constexpr int kEsperaBloqueoSegundos = 900;
// Each ask for the lock waits this long: the user's answer to the question
// between them ends the wait, and the statement watchdog, which asks only
// past half a minute, stays quiet.
constexpr int kTramoEsperaSegundos = 5;

// One shared setting, in seconds: FijarPausaEsperaVersion writes it through the reference and the
// wait for the lock reads it.
int& PausaEsperaSegundos() {
  static int pausa = 60;
  return pausa;
}

// Who holds the lock, on a line of its own after what the user is told.
QString ConDueno(const QString& dueno) { return dueno.isEmpty() ? QString() : kCrLf + dueno; }

// Built on first use, so a step can be registered even while other static objects are being
// initialised.
std::map<int, PasoNumerado>& Pasos() {
  static std::map<int, PasoNumerado> pasos;
  return pasos;
}

// The named lock of the company database, held by the session's connection
// while the version check runs; released however the check ends. Its name
// carries the server's secret (CerrojosPrivados.h): only another
// administrator's workstation holds it. The wait for it goes in short asks,
// so the user who stops waiting stops it, and each question names who holds it.
class BloqueoVersion {
 public:
  // The constructor can end without the lock, so the caller has to ask Tomado before going on.
  explicit BloqueoVersion(zbt::ado::ZbtADO& ed)
      : ed_(ed), cerrojo_(ed, NombreCerrojoVersion([&ed](const QString& s) { return ed.ExecuteSQL(s); })) {
    // The first try does not wait: when the lock is free, the user sees no status message.
    if (cerrojo_.Tomar(0)) return;
    MensajeEstado(QStringLiteral("Otra estación está actualizando la Base de Datos, espere..."));
    Esperar();
    MensajeEstado(QString());
  }
  bool Tomado() const { return cerrojo_.Tomado(); }
  QString Dueno() const { return cerrojo_.Dueno(); }

 private:
  // Ends in one of four ways: the lock is taken, the server reports an error, the user gives up,
  // or the total time runs out. The time spent on an open question counts too, as the clock keeps
  // running.
  void Esperar() {
    QElapsedTimer reloj;
    reloj.start();
    // A point on the clock, not a length of time: the elapsed milliseconds at which the user is
    // asked next, 60000 with the default pause.
    qint64 pregunta = PausaEsperaSegundos() * 1000LL;
    while (reloj.elapsed() < kEsperaBloqueoSegundos * 1000LL) {
      // A pause shorter than the usual five seconds shortens the ask as well; with a pause of 2
      // the lock is asked for 2 seconds at a time, so the question is not late.
      if (cerrojo_.Tomar(std::min(kTramoEsperaSegundos, PausaEsperaSegundos()))) return;
      if (ed_.LastErrorNumber() != 0) return;  // not a wait: the server refused or went
      if (reloj.elapsed() < pregunta) continue;
      // Adding the milliseconds to midnight lets QTime format them: 75000 gives 00:01:15.
      const QString transcurrido = QTime(0, 0).addMSecs(static_cast<int>(reloj.elapsed())).toString(QStringLiteral("HH:mm:ss"));
      if (zbt::ui::message(QStringLiteral("Otra estación está revisando la versión de la Base de Datos [%1] desde hace %2.")
                                   .arg(ed_.BaseDatosActiva(), transcurrido) +
                               ConDueno(cerrojo_.Dueno()) + kCrLf +
                               QStringLiteral("¿Desea seguir esperando? Si responde No, usted ingresa sin aplicar las "
                                              "actualizaciones pendientes."),
                           Buttons::YesNo, Icon::Question, QStringLiteral("Control de Versión")) != zbt::ui::Answer::Yes)
        return;
      // Counted from the answer, not from when the question appeared: answered at 75 seconds with
      // a pause of 60, the next one comes at 135.
      pregunta = reloj.elapsed() + PausaEsperaSegundos() * 1000LL;
    }
  }

  zbt::ado::ZbtADO& ed_;
  zbt::ado::CerrojoADO cerrojo_;
};

}  // namespace

// The type may come in any case. An unknown one gives an empty text, which LeerVersionComponente
// reads as an empty version.
QString TextoPrograma(const QString& tipo) {
  const auto& g = Programa();
  const QString t = tipo.toUpper();
  if (t == QLatin1String("EJECUTABLE")) return g.VersionEjecutable;
  if (t == QLatin1String("BASEDATOS")) return g.VersionBaseDatos;
  if (t == QLatin1String("FORMULARIOS")) return g.VersionFormularios;
  if (t == QLatin1String("REPORTES")) return g.VersionReportes;
  return {};
}

QString CorreoSoporte() {
  // A configured address without an @ is not usable, so the built-in one takes its place.
  const QString d = Programa().DireccionSoporte.trimmed();
  return d.contains(QLatin1Char('@')) ? d : QStringLiteral("soporte@zerbatsql.com");
}

// The minimum of 1 keeps the wait from turning into a loop of asks that do not wait at all.
void FijarPausaEsperaVersion(int segundos) { PausaEsperaSegundos() = std::max(1, segundos); }

void RegistrarPasoNumerado(int codigo, PasoNumerado paso) { Pasos()[codigo] = std::move(paso); }

// A registered step takes the place of the program's own step with the same code. An empty
// registered function is passed over, and an empty function is returned when neither exists.
PasoNumerado PasoNumeradoRegistrado(int codigo) {
  const auto it = Pasos().find(codigo);
  if (it != Pasos().end() && it->second) return it->second;
  static const std::map<int, PasoNumerado> programa = {
      {3501, Actualizacion3501Programa}, {3502, Actualizacion3502Programa}, {3503, Actualizacion3503Programa},
      {3504, Actualizacion3504Programa}, {3505, Actualizacion3505Programa}, {3506, Actualizacion3506Programa},
      {3507, Actualizacion3507Programa}, {3508, Actualizacion3508Programa}, {3509, Actualizacion3509Programa},
  };
  const auto propio = programa.find(codigo);
  return propio == programa.end() ? PasoNumerado() : propio->second;
}

ZbtUpdateBD::ZbtUpdateBD(zbt::ado::ZbtADO& ed, Sesion& sesion) : ED(ed), SesionUpd(sesion) {}
ZbtUpdateBD::~ZbtUpdateBD() = default;

// False means the connection was lost while preparing the owner, and the objects are then
// unchanged. An empty list asks nothing of the server.
bool ZbtUpdateBD::ConPropietario(std::vector<zbt::ado::SentenciaGuion>& objetos) {
  if (objetos.empty()) return true;
  // The outcome is kept, so the preparation is done once per object of this class. A lost
  // connection is not kept as an answer, which lets a later call try again.
  if (!propietario_) {
    const bool preparado = PrepararPropietario(ED, ED.BaseDatosActiva());
    if (!preparado && zbt::ado::EsConexionPerdida(ED.LastErrorNumber())) return false;
    propietario_ = preparado;
  }
  // Without a usable owner, the statements are rewritten through SinPropietario before the caller
  // runs them.
  if (!*propietario_)
    for (auto& o : objetos) o.texto = SinPropietario(o.texto);
  return true;
}

// The set lives as long as this object, and a table in it is read once. After a step alters a
// table, the definition held here is still the earlier one until it is removed from the set.
Tablas& ZbtUpdateBD::TablasModelo() {
  if (!tablas_) {
    tablas_ = std::make_unique<Tablas>();
    tablas_->CnADO = &ED;
  }
  return *tablas_;
}

// A code with no step counts as done, so numbers without work of their own do not stop the
// upgrade.
bool ZbtUpdateBD::Actualizacion(int codigo) {
  const PasoNumerado paso = PasoNumeradoRegistrado(codigo);
  return !paso || paso(*this);
}

// Ends the check: shows the reason, keeps it in informeUltimo_ and sets fin_, which tells the
// callers that the user already knows. It returns false so that a caller can return its result
// directly.
bool ZbtUpdateBD::Terminar(const QString& texto, const QString& titulo) {
  informeUltimo_ = texto;
  zbt::ui::message(texto, Buttons::Ok, Icon::Information, titulo);
  fin_ = true;
  return false;
}

// Tells the user when the level is too low, so callers need no message for that themselves.
bool ZbtUpdateBD::NivelSuficiente(int nivel) {
  if (SesionUpd.NivelUsuario >= nivel) return true;
  zbt::ui::message(QStringLiteral("Debe ingresar con una cuenta de Nivel %1 para poder Actualizar").arg(nivel));
  return false;
}

// True lets the login go on, even when nothing was checked; false stops it. The order matters: the
// lock first, then the tables the comparison depends on, then the comparison, and the pending
// updates last.
bool ZbtUpdateBD::VerificarAlIngresar(bool administrador) {
  // Filled for an administrator only; other users run the check without the lock. Being a local of
  // this method, it keeps the lock until the updates below have finished.
  std::optional<BloqueoVersion> bloqueo;
  if (administrador) bloqueo.emplace(ED);
  if (bloqueo && !bloqueo->Tomado()) {
    zbt::ui::message(QStringLiteral("Otra estación tiene tomada la revisión de la versión de la Base de Datos [%1]: usted "
                                    "ingresa sin revisar la versión ni aplicar las actualizaciones pendientes.")
                             .arg(ED.BaseDatosActiva()) +
                         ConDueno(bloqueo->Dueno()) + kCrLf + QStringLiteral("Ingrese de nuevo cuando la otra estación termine, para aplicarlas."),
                     Buttons::Ok, Icon::Exclamation, QStringLiteral("Control de Versión"));
    return true;
  }
  CrearTablasVistas();
  // Stops at the first failure. RevisarVersion30 must come before CompararVersiones, which reads
  // the table whose existence it checks.
  if (!RevisarVersion30() || !RevisarVersion32() || !CompararVersiones()) return false;
  // Set when the user chose to try the program without updating; CheckUpdate is then skipped, so
  // no pending update is applied.
  if (soloProbar_) {
    zbt::ui::message(QStringLiteral("Esta usando una versión del programa que no es 100% compatible con la Base de Datos actual") +
                         kCrLf + QStringLiteral("Puede continuar pero es posible que experimente resultados impredecibles.") +
                         kCrLf + QStringLiteral("Si tiene alguna duda consulte a Soporte Tecnico"),
                     Buttons::Ok, Icon::Information, QStringLiteral("Error de Version"));
    return true;
  }
  if (CheckUpdate(false)) return true;
  // With fin_ set the reason has already been shown, so the general message appears only for a
  // failure nobody explained.
  if (!fin_) Terminar(QStringLiteral("Ocurrio un Error Mientras Procesaba una Actualización"));
  return false;
}

// The existence of the table serves as the mark of the database's age; no version number is read
// here.
bool ZbtUpdateBD::RevisarVersion30() {
  if (ED.ExisteTabla(QStringLiteral("controlversion"))) return true;
  return Terminar(QStringLiteral("Esta Base de Datos pertenece a Una version Anterior a la 3.0") + kCrLf +
                      QStringLiteral("Si desea Actualizar a esta Nueva Version primero Actualize a Version 3.0") + kCrLf +
                      QStringLiteral("Si tiene dudas respecto al procedimiento consulte a Soporte Tecnico"),
                  QStringLiteral("Versión muy antigua"));
}

bool ZbtUpdateBD::RevisarVersion32() {
  if (!ED.ExisteTabla(QStringLiteral("check_update")))
    return Terminar(QStringLiteral("Esta Base de Datos pertenece a Una version Anterior a la 3.2") + kCrLf +
                        QStringLiteral("Si desea Actualizar a esta Nueva Version primero Actualize a Version 3.2") + kCrLf +
                        QStringLiteral("Si tiene dudas respecto al procedimiento consulte a Soporte Tecnico"),
                    QStringLiteral("Versión muy antigua"));
  zbt::ado::FilasLeidas f;
  // A query that fails is told apart from an empty table: the first may be a passing trouble, the
  // second means an incomplete database.
  if (!ED.LeerFilas(QStringLiteral("SELECT ID FROM check_update ORDER BY ID DESC LIMIT 1;"), f))
    return Terminar(QStringLiteral("No fué posible tener acceso a la tabla [check_update] para validar opciones de actualización") +
                    kCrLf + QStringLiteral("Intente mas tarde o consulte a ") + CorreoSoporte());
  // The query brings the highest ID alone, so 5 or more passes, while 4 or an empty table is
  // refused.
  if (!f.Vacia() && f.Valor(0, QStringLiteral("ID")).toLongLong() >= 5) return true;
  return Terminar(QStringLiteral("Esta Base de Datos pertenece a Una version 3.2 incompleta") + kCrLf +
                      QStringLiteral("Si desea Actualizar a esta Nueva Version primero Actualize a una Version 3.2 mas reciente") +
                      kCrLf + QStringLiteral("Si tiene dudas respecto al procedimiento consulte a Soporte Tecnico"),
                  QStringLiteral("Versión muy antigua"));
}

// Goes through the components in a fixed order and stops at the first that fails. Warnings that do
// not stop the login are gathered and shown together in one message at the end.
bool ZbtUpdateBD::CompararVersiones() {
  QString pendientes;
  for (const char* componente : {"Ejecutable", "BaseDatos", "Formularios"}) {
    QString variable = QLatin1String(componente), advertencia;
    if (!CompararVersion(variable, advertencia)) {
      // Whoever set fin_ has dealt with the user already; otherwise the warning is shown here as
      // the reason for ending.
      if (fin_) return false;
      zbt::ui::message(advertencia, Buttons::Ok, Icon::Critical, QStringLiteral("Consulte a Soporte Tecnico"));
      fin_ = true;
      return false;
    }
    // CompararVersion has turned the name to capitals by now, hence the comparison with
    // EJECUTABLE, whose warning is not added to the message.
    if (variable != QLatin1String("EJECUTABLE") && !advertencia.trimmed().isEmpty()) pendientes += kCrLf + kCrLf + advertencia;
  }
  if (!pendientes.isEmpty())
    zbt::ui::message(pendientes, Buttons::Ok, Icon::Information, QStringLiteral("Actualización Pendiente"));
  return true;
}

// Compares one component with its row in controlversion. Without a row it is recorded for the
// first time; an equal version needs nothing; a newer row means the program is behind; an older
// row is brought up to date. True goes on to the next component, perhaps with a warning. Both
// arguments are changed: the name is put in capitals and the warning is filled or left empty.
bool ZbtUpdateBD::CompararVersion(QString& Variable, QString& Advertencia) {
  Advertencia.clear();
  Variable = Variable.toUpper();
  const VersionComponente programa = LeerVersionComponente(TextoPrograma(Variable));
  // The shortened text goes into the question and the table; the warning for an outdated program
  // uses the whole comment.
  const QString comentario = programa.comentario.left(100);
  zbt::ado::FilasLeidas f;
  if (!ED.LeerFilas(QStringLiteral("SELECT Version FROM controlversion WHERE Tipo = %1").arg(ValorSQL(Variable)), f)) {
    zbt::ui::message(QStringLiteral("Ocurrio un error Comprando la Version Actual del Sistema"));
    return false;
  }
  const QString pregunta = comentario + kCrLf +
                           QStringLiteral("Si Actualiza forzará a todos los Usuarios a Actualizar e esta version") +
                           (f.Vacia() ? QString() : QStringLiteral(" ")) + QStringLiteral("(Si tiene dudas << Solo Probar >>)") +
                           kCrLf + QStringLiteral("¿Qué desea hacer?");
  // Solo Probar (true, nothing recorded), Actualizar (false) or the end.
  const auto soloProbar = [&]() -> std::optional<bool> {
    // The answer is the position of the chosen button, counted from 0 in the order of the
    // captions.
    const int r = MsgBoxPersonal(QStringLiteral("Actualizar ") + Variable, pregunta,
                                 QStringLiteral("Solo Probar; Actualizar; Cancelar"), 0, 2, 3000);
    // The single = is intended: it sets the member that VerificarAlIngresar reads later and
    // returns true as the answer.
    if (r == 0) return soloProbar_ = true;
    if (r == 1) return false;
    fin_ = true;
    return std::nullopt;
  };

  if (f.Vacia()) {
    if (Variable == QLatin1String("FORMULARIOS") && !ActualizarForms()) return false;
    // A version that is not forced is recorded without asking.
    if (programa.forzar) {
      const auto r = soloProbar();
      if (!r) return false;
      // Returning before the INSERT leaves the component without a row, so the question comes back
      // at the next login.
      if (*r) return true;
    }
    // ForzarAct is stored as -1 or 0, the same form the version block uses.
    if (!ED.ExecuteSQL(QStringLiteral("INSERT INTO controlversion (Tipo, Version, ForzarAct, Comentario) VALUES (%1, %2, %3, %4)")
                           .arg(ValorSQL(Variable), ValorSQL(programa.version), programa.forzar ? "-1" : "0",
                                ValorSQL(comentario))))
      return false;
    if (programa.forzar)
      Advertencia = QStringLiteral("Esta actualización exige que todos los PCs de la Red actualizen a la version: ") +
                    programa.version + QStringLiteral(" de [") + Variable + QStringLiteral("]");
    return true;
  }

  const QString registrada = f.Valor(0, QStringLiteral("Version")).toString().trimmed();
  const int orden = CompararNumerosVersion(registrada, programa.version);
  if (orden == 0) return true;
  // The database has been used with a newer program, such as 3.5.10 recorded against 3.5.9 here.
  // If this program's own version is marked as forced, the login is refused; otherwise the user is
  // warned and may go on. The row is not touched either way.
  if (orden > 0) {
    if (programa.forzar) {
      Advertencia = QStringLiteral("Usted esta usando una version de << ") + Variable +
                    QStringLiteral(" >> incompatible con version actual") + kCrLf + QStringLiteral("Consulte a Soporte Tecnico");
      return false;
    }
    Advertencia = QStringLiteral("Usted esta usando una version de << ") + Variable +
                  QStringLiteral(" >> anterior puede continuar pero podra experimentar comportamientos inesperados...") + kCrLf +
                  programa.comentario;
    return true;
  }

  // ActualizarForms answers false only by way of Terminar, which sets fin_, so this returns false
  // and CompararVersiones ends without a second message.
  if (Variable == QLatin1String("FORMULARIOS") && !ActualizarForms()) return !fin_;
  // A database this old takes a road of its own: level 5, a confirmation and ActualizarVersion354.
  // It does not reach the forced-version question or the UPDATE further down.
  if (CompararNumerosVersion(registrada, kVersionFinal354) < 0) {
    // The database cannot be used as it is: a user who may not upgrade it
    // is told so and the program ends.
    if (!NivelSuficiente(5)) {
      fin_ = true;
      return false;
    }
    const auto r = zbt::ui::message(
        QStringLiteral("Bienvenido a la Versión final 3.5.4 de ZerbatSQL") + kCrLf +
            QStringLiteral("Si continúa con el proceso, deberá Actualizar los binarios en todas las estaciones de trabajo.") + kCrLf +
            QStringLiteral("Si tiene dudas con respecto a los cambios incluidos en ésta actualización, consulte a ") +
            CorreoSoporte() + kCrLf + QStringLiteral("¿Desea continuar?"),
        Buttons::YesNo, Icon::None, QStringLiteral("ADVERTENCIA!!!"));
    if (r != zbt::ui::Answer::Yes) {
      fin_ = true;
      return false;
    }
    // The version, the forced mark and the comment are handed over because success returns from
    // here, before the UPDATE below could record them.
    if (ActualizarVersion354(Variable, programa.version, programa.forzar, comentario)) return true;
    return Terminar(QStringLiteral("Falló la actualización consulte a ") + CorreoSoporte());
  }
  if (programa.forzar) {
    const auto r = soloProbar();
    if (!r) return false;
    // The row keeps its old version, so the user is asked again next time. The remaining
    // components are still compared, and one recorded earlier in the same login stays recorded.
    if (*r) return true;
  }
  return ED.ExecuteSQL(QStringLiteral("UPDATE controlversion SET Version = %1, ForzarAct = %2, Comentario = %3 WHERE Tipo = %4")
                           .arg(ValorSQL(programa.version), programa.forzar ? "-1" : "0", ValorSQL(comentario),
                                ValorSQL(Variable)));
}

// Takes a missing menu or menup table as the trace of an upgrade that broke off. False comes back
// only after a revert, which ends the program; in the other cases the comparison goes on.
bool ZbtUpdateBD::ActualizarForms() {
  if (ED.ExisteTabla(QStringLiteral("menu")) && ED.ExisteTabla(QStringLiteral("menup"))) return true;
  const int r = MsgBoxPersonal(QStringLiteral("Error ZerbatUpdate"), QStringLiteral("Parece que un intento anterior de actualización Fallo"),
                               QStringLiteral("Revertir; Solicitar Soporte"), 0, 1, 3500);
  // The level is checked only once the user has chosen to revert. If it is too low,
  // NivelSuficiente says so and the support message below follows.
  if (r == 0 && NivelSuficiente(5)) {
    RevertirActualizacion();
    return Terminar(QStringLiteral("El programa finalizará. Intente de nuevo y si el problema persiste Consulte a Soporte Tecnico"));
  }
  zbt::ui::message(QStringLiteral("Consulte a ") + CorreoSoporte() + QStringLiteral(": ") + kCrLf +
                   QStringLiteral("Modulo: ZerbatUpdate") + kCrLf + QStringLiteral("CodigoError: 3001") + kCrLf +
                   QStringLiteral("Descripcion: Fallo Intento de Actualización Anterior"));
  return true;
}

// The tables of a failed upgrade are dropped so the next login refuses the
// database; each is first copied whole beside itself, so nothing of the
// company is lost to a revert.
bool ZbtUpdateBD::RevertirActualizacion() {
  // Taken from the server's clock once, before the loop, so the copies of one revert share the
  // same fourteen digits: menu is copied to bk_menu_ followed by them.
  const QString sello = ED.Formula(QStringLiteral("DATE_FORMAT(NOW(), '%Y%m%d%H%i%s')")).toString();
  bool ok = true;
  // Dropping controlversion is what makes RevisarVersion30 refuse the database at the next login.
  for (const char* t : {"controlversion", "privilegios", "menu", "menup"}) {
    const QString tabla = QLatin1String(t);
    // A table the failed upgrade had already lost is skipped and does not count as a failure.
    if (!ED.ExisteTabla(tabla)) continue;
    const QString copia = QStringLiteral("bk_") + tabla + QStringLiteral("_") + sello;
    // LIKE creates an empty table with the same columns and indexes, and the rows follow in a
    // second statement, which is tried only if the first worked.
    if (!ED.ExecuteSQL(QStringLiteral("CREATE TABLE %1 LIKE %2;").arg(zbt::ado::IdentificadorSQL(copia), tabla)) ||
        !ED.ExecuteSQL(QStringLiteral("INSERT INTO %1 SELECT * FROM %2;").arg(zbt::ado::IdentificadorSQL(copia), tabla))) {
      // One failed copy makes the result false, but the remaining tables are still handled.
      ok = false;
      continue;  // no copy, no drop
    }
    ED.ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(tabla));
  }
  return ok;
}
