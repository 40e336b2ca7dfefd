/*
 * Runs the login's statements and turns each failure into a yes or no for the caller: go on, or
 * stop. Both public step functions end in Paso, which repeats the statement while the user asks
 * for it and sorts failures with ClaseDeErrorIngreso. ErrorIngreso sorts raised errors the same
 * way but has no statement to repeat, so its true leaves the repeating to the caller.
 */
#include "ZerbatSQL/login/PasoIngreso.h"

#include <QtDebug>
#include <optional>

#include "ZerbatSQL/contexto/Programa.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"

namespace {

using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

void AvisarSinConexion() {
  const QString servidor = Programa().ServidorBD;
  const QString texto =
      QStringLiteral("No se pudo conectar al Servidor: ") + servidor + QStringLiteral(" Intente mas tarde o consulte a Soporte Tecnico");
  zbt::ui::dialogs().message({QStringLiteral("Error Conectando a: ") + servidor, texto, Buttons::Ok, Icon::Information, 0});
}

// True for Retry.
bool PreguntarEspera() {
  const QString texto =
      QStringLiteral("Otro usuario está modificando los mismos datos que usted, espere un momento y vuelva a intentarlo");
  const Answer a = zbt::ui::dialogs().message({QStringLiteral("Espere..."), texto, Buttons::RetryCancel, Icon::Information, 0});
  return a == Answer::Retry;
}

// Seconds the login's own writes wait for rows another connection holds.
constexpr int kEsperaCortaSegundos = 5;

bool Paso(zbt::ado::ZbtADO& ed, const QString& sql, const QString& sinElPaso) {
  for (;;) {
    // Set for a lost connection or held rows. The lambda then reports no error to runStep, which
    // keeps the general prompt from appearing, so propio must be tested before resultado: that
    // result would read as success. Being declared inside the loop, it starts empty on each retry.
    std::optional<long> propio;  // a failure of the two kinds the login tells itself
    const auto resultado = zbt::ui::runStep([&]() -> std::optional<zbt::ui::StepError> {
      if (ed.ExecuteSQL(sql)) return std::nullopt;
      if (ClaseDeErrorIngreso(ed.LastErrorNumber()) != ClaseErrorIngreso::Otro) {
        propio = ed.LastErrorNumber();
        return std::nullopt;
      }
      return zbt::ui::StepError{ed.LastErrorNumber(), ed.LastErrorDesc(), zbt::ado::OcultarClaves(sql)};
    });
    if (!propio) return resultado == zbt::ui::StepResult::Done || resultado == zbt::ui::StepResult::Ignored;
    if (zbt::ui::debugMode()) {
      // No prompt while debugging: the failure goes to the diagnostic output.
      qWarning().noquote() << ed.LastErrorDesc() << zbt::ado::OcultarClaves(sql);
      return false;
    }
    if (ClaseDeErrorIngreso(*propio) == ClaseErrorIngreso::Conexion) {
      AvisarSinConexion();
      return false;
    }
    // Only held rows get this far, as a lost connection has already returned. The true here means
    // that the login goes on although the statement did not run.
    if (!sinElPaso.isEmpty()) {
      zbt::ui::dialogs().message({QStringLiteral("Ingreso"), sinElPaso, Buttons::Ok, Icon::Exclamation, 0});
      return true;
    }
    if (!PreguntarEspera()) return false;
  }
}

}  // namespace

ClaseErrorIngreso ClaseDeErrorIngreso(long numero) {
  if (numero == -2147467259L || zbt::ado::EsConexionPerdida(numero)) return ClaseErrorIngreso::Conexion;
  if (numero == 3008 || zbt::ado::EsBloqueoMutuo(numero) || zbt::ado::EsEsperaBloqueoAgotada(numero))
    return ClaseErrorIngreso::Bloqueo;
  return ClaseErrorIngreso::Otro;
}

// The limits hold for this one statement and leave the connection's own settings alone. One arg
// call fills both places, giving "innodb_lock_wait_timeout = 5, lock_wait_timeout = 5". The
// statement is appended afterwards, so a "%1" inside it is not replaced.
QString ConEsperaCorta(const QString& sql) {
  return QStringLiteral("SET STATEMENT innodb_lock_wait_timeout = %1, lock_wait_timeout = %1 FOR ").arg(kEsperaCortaSegundos) + sql;
}

bool PasoPropioIngreso(zbt::ado::ZbtADO& ed, const QString& sql, const QString& sinElPaso) {
  return Paso(ed, ConEsperaCorta(sql), sinElPaso);
}

bool PasoIngreso(zbt::ado::ZbtADO& ed, const QString& sql) { return Paso(ed, sql, {}); }

bool ErrorIngreso(long numero, const QString& descripcion) {
  if (zbt::ui::debugMode()) {
    qWarning().noquote() << numero << descripcion;
    return false;
  }
  switch (ClaseDeErrorIngreso(numero)) {
    case ClaseErrorIngreso::Conexion: AvisarSinConexion(); return false;
    case ClaseErrorIngreso::Bloqueo: return PreguntarEspera();
    case ClaseErrorIngreso::Otro: break;
  }
  // Whatever the user answers to this prompt, the result is false.
  zbt::ui::runStep([&] { return std::optional<zbt::ui::StepError>(zbt::ui::StepError{numero, descripcion, QString()}); });
  return false;
}
