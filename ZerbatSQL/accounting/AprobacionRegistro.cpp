/*
 * Approves, annuls and reverts accounting records, and files requests about records already
 * synchronised with another database. Approval goes through a script, or a direct update for type
 * CT. Annulment reads the record's state, asks for an authorisation with a motive, and writes only
 * if the state is still the one it read. The requests live in sincronizar_re on the session's own
 * connection, while the record itself is reached through r.ED. Refusals and failures by the
 * database are told to the user in message boxes, but an unusable key ends an approval silently.
 */
#include "ZerbatSQL/accounting/AprobacionRegistro.h"

#include <QDate>
#include <QStringList>

#include "ZerbatSQL/accounting/PreAprobacionDia.h"
#include "ZerbatSQL/accounting/ScriptAprobacion.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

using zbt::ado::NombreSQL;
using zbt::ado::ValorSQL;

namespace {

// Longest annulment note in characters, earlier lines and their line breaks included.
constexpr int kLargoNota = 200;

// The record's condition in its table: key column = key value.
QString Donde(const RegistroAprobacion& r) {
  // DondeEnEstado appends further AND conditions to this text, so it has to remain a plain WHERE
  // clause with nothing after it.
  return QStringLiteral(" WHERE ") + NombreSQL(r.CampoLlave, zbt::ado::PuntoEnNombre::ParteDelNombre) +
         QStringLiteral(" = ") + ValorSQL(r.Llave);
}

// A key column the opener named is used only when the table has it.
bool LlaveValida(const RegistroAprobacion& r) {
  // The order matters: the connection is tested before it is used, and the server is asked about
  // the column only for an accepted table and a key name that is not blank.
  return r.ED && r.TablaAceptada() && !r.CampoLlave.trimmed().isEmpty() && r.ED->ExisteCampo(r.Tabla, r.CampoLlave);
}

// Reads the first row only, so callers make sure that there is one. NULL and an empty text come
// out alike.
QString Texto(const zbt::ado::FilasLeidas& f, const char* columna) {
  const QVariant v = f.Valor(0, QString::fromLatin1(columna));
  return v.isNull() ? QString() : v.toString();
}
// Any value other than zero counts as set, which covers the -1 that the updates below write; NULL
// counts as not set.
bool Marca(const zbt::ado::FilasLeidas& f, const char* columna) {
  const QVariant v = f.Valor(0, QString::fromLatin1(columna));
  return !v.isNull() && v.toInt() != 0;
}

// Uses r.sesion without testing it, so the caller must supply a session. False means refused or
// cancelled; on success salida, when given, tells who authorised, who need not be the active user.
bool Permiso(const RegistroAprobacion& r, const char* codigo, ResultadoAutorizacion* salida = nullptr,
             const QString& mensaje = {}, zbt::basic::ZbtParametros* parametros = nullptr) {
  return AutorizarProcedimiento(*r.sesion, QString::fromLatin1(codigo), 5, {}, {}, mensaje, QStringLiteral("BD"),
                                parametros, salida) != 0;
}

// The text stays in the status bar after the box is closed.
void Avisar(const QString& texto) {
  zbt::ui::message(texto);
  MensajeEstado(texto);
}

bool CorrerScript(const RegistroAprobacion& r, const QString& nombre, const QStringList& valores) {
  return CorrerScriptAprobacion(*r.sesion, *r.ED, nombre, valores);
}

// The script that moves the record's approval: the transaction with the
// document it posts, or the document with its transactions.
bool CorrerAprobacion(const RegistroAprobacion& r, const QString& sw) {
  MensajeEstado(QStringLiteral("Aprobando Documento ") + r.Llave);
  // The script takes its values as "NAME = value" texts. SW is -1 to approve and 0 to withdraw the
  // approval, so both directions share one script.
  const QStringList comunes{QStringLiteral("ACCION = AP"), QStringLiteral("SW = ") + sw};
  if (r.EsTransaccion()) {
    // A transaction is stored with the key of its document, and the script needs both: key T1 with
    // document D9 sends IDTRAN = T1 and IDDOC = D9.
    const QString documento = r.ED->ObtenerDato(QStringLiteral("transacciones"), QStringLiteral("IdTransaccion"), r.Llave,
                                                QStringLiteral("documento"), QStringLiteral("'"), QString())
                                  .toString();
    return CorrerScript(r, QStringLiteral("AprobarTRANS"),
                        comunes + QStringList{QStringLiteral("IDTRAN = ") + r.Llave, QStringLiteral("IDDOC = ") + documento});
  }
  return CorrerScript(r, QStringLiteral("AprobarDoc"), comunes + QStringList{QStringLiteral("IDDOC = ") + r.Llave});
}

// The verb is spliced into the sentence as it comes, so it must be an infinitive such as
// "Aprobar".
QString FalloDia(const RegistroAprobacion& r, const char* accion) {
  return QStringLiteral("No se pudo ") + QString::fromLatin1(accion) + QStringLiteral(" el dia ") +
         FechaDeLaAccion(*r.sesion) + QStringLiteral(". Consulte a Soporte Tecnico");
}

void AvisarErrorSolicitud(const zbt::ado::ZbtADO& ed) {
  // Reads the connection's last error, so it must be called right after the failed statement,
  // before anything else runs on that connection.
  zbt::ui::message(QStringLiteral("Ocurrió el error # : ") + QString::number(ed.LastErrorNumber()) + QStringLiteral(": ") +
                       ed.LastErrorDesc(),
                   zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical);
}

// The texts of annulling (index 0) and reverting it (index 1).
struct TextosAnulacion {
  // Authorisation code that is asked for.
  const char* permiso;
  // Reason shown while asking for the authorisation.
  const char* solicitud;
  const char* hecho;
  const char* fallo;
};
// The position is the Index that AnularRegistro receives, so the order of the rows must not
// change. The accented texts are decoded as UTF-8 where they are shown.
const TextosAnulacion kAnulacion[] = {
    {"12_120", "Solicitando Autorizacion para ANULAR un documento", "Este documento ha sido << ANULADO >>",
     "Ocurrio un Error este Documento no se pudo ANULAR"},
    {"12_121", "Solicitando Autorizacion para REVERTIR Anulación de un documento",
     "Se ha << REVERTIDO ANULACION >> en este Documento", "No se pudo << REVERTIR ANULACION >> en este Documento"},
};

// Why the record's state refuses the action; nothing when it may go on.
const char* RazonAnulacion(const EstadoAprobacion& e, bool anular) {
  // A reversal depends on Anulado alone; approvals still standing only cause a warning later, in
  // AnulacionPermitida.
  if (!anular) return e.Anulado ? nullptr : "Este documento NO esta ANULADO";
  // The first match wins: a record both approved and pre-approved is reported as approved.
  return e.Aprobado      ? "Este documento no se puede ANULAR en este momento porque ya esta Aprobado"
         : e.PreAprobado ? "Este documento no se puede ANULAR en este momento porque ya esta PreAprobado"
         : e.Anulado     ? "Este documento ya fue ANULADO"
                         : nullptr;
}

// Whether the record's state lets the action go on (the reversal goes on
// after its warnings).
bool AnulacionPermitida(const EstadoAprobacion& e, bool anular) {
  if (const char* razon = RazonAnulacion(e, anular)) {
    zbt::ui::message(QString::fromUtf8(razon));
    return false;
  }
  if (anular) return true;
  // Annulling refuses approved records, so one found both annulled and approved keeps an approval
  // that the reversal will not remove; the user is told to withdraw it afterwards.
  if (e.Aprobado)
    zbt::ui::message(QStringLiteral("Este documento fué ANULADO sin DesAprobarlo. Sirvase DesAprobarlo despues de Revertir Anulación"));
  else if (e.PreAprobado)
    zbt::ui::message(
        QStringLiteral("Este documento fué ANULADO sin DesAprobarlo. Sirvase Revertir PreAprobado despues de Revertir Anulación"));
  return true;
}

// Asks the authorisation with its three parameters until a motive is given;
// nothing when the check refused or was cancelled.
std::optional<QString> PedirMotivo(const RegistroAprobacion& r, const EstadoAprobacion& e, int Index,
                                   QString& autoriza) {
  const TextosAnulacion& t = kAnulacion[Index];
  for (;;) {
    // The parameters are built anew on each round, so a rejected blank motive does not carry over
    // to the next prompt.
    zbt::basic::ZbtParametros p;
    p.Add(QStringLiteral("Usuario"), QStringLiteral("TEXTO"), {}, r.sesion->UsuarioActivo, {},
          Index == 1 ? e.AnuladoPor : QString(), true);
    p.Add(QStringLiteral("Fecha"), QStringLiteral("FECHA"), QStringLiteral("DD/MMM/YYYY"), QDate::currentDate(), {},
          QDate::currentDate(), true);
    p.Add(QStringLiteral("Motivo"), QStringLiteral("TEXTO"), {}, QString(), {}, QString());
    ResultadoAutorizacion salida;
    // Refusing or cancelling is the only way out without a motive.
    if (!Permiso(r, t.permiso, &salida, QString::fromUtf8(t.solicitud), &p)) return std::nullopt;
    const QString motivo = p.Item(QStringLiteral("Motivo")).Valor().toString();
    // A motive of blanks counts as none, but an accepted one is returned untrimmed.
    if (!motivo.trimmed().isEmpty()) {
      // Set only together with a motive; after a refusal the caller's text is left as it was.
      autoriza = salida.UsuarioAutoriza;
      return motivo;
    }
    zbt::ui::message(QStringLiteral("Debe especificar un Motivo o Comentario"));
  }
}

}  // namespace

bool RegistroAprobacion::TablaAceptada() const {
  // The names are compared in lower case, so the opener may write the table in any case. Any other
  // table makes the key invalid, and the actions on the record stop there.
  const QString t = Tabla.toLower();
  return t == QLatin1String("transacciones") || t == QLatin1String("documentossalida") ||
         t == QLatin1String("documentosentrada");
}

bool RegistroAprobacion::EsTransaccion() const { return Tabla.compare(QLatin1String("transacciones"), Qt::CaseInsensitive) == 0; }

std::optional<EstadoAprobacion> LeerEstadoAprobacion(const RegistroAprobacion& r) {
  // Nothing comes back for an unusable key, a failed read or a missing row alike, and no message
  // is shown; LeerEstadoAnulacion is the variant that tells the user.
  if (!LlaveValida(r)) return std::nullopt;
  // The type comes from a different column in each kind of table, and the alias lets one reading
  // serve both. The annulment columns are asked of transactions only, so for documents those
  // fields keep their initial values.
  const QString columnas = r.EsTransaccion()
                               ? QStringLiteral("TipoComprobante AS TipoDoc, PreAprobado, Aprobado, Anulado, AnuladoPor, "
                                                "NotaAnulacion AS Motivo")
                               : QStringLiteral("TipoDocumento AS TipoDoc, PreAprobado, Aprobado");
  zbt::ado::FilasLeidas f;
  if (!r.ED->LeerFilas(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + NombreSQL(r.Tabla) + Donde(r), f) ||
      f.Vacia())
    return std::nullopt;
  EstadoAprobacion e;
  e.TipoDoc = Texto(f, "TipoDoc");
  e.PreAprobado = Marca(f, "PreAprobado");
  e.Aprobado = Marca(f, "Aprobado");
  if (r.EsTransaccion()) {
    e.Anulado = Marca(f, "Anulado");
    e.AnuladoPor = Texto(f, "AnuladoPor");
    e.Motivo = Texto(f, "Motivo");
  }
  return e;
}

void AprobarRegistro(const RegistroAprobacion& r, const QString& TipoDoc) {
  if (!LlaveValida(r)) return;
  // Type CT needs its own permission and only has its mark set in the table; no approval script
  // runs for it. The comparison is case-sensitive.
  if (TipoDoc == QLatin1String("CT")) {
    if (!Permiso(r, "12_102")) return;
    const bool ok = r.ED->ExecuteSQL(QStringLiteral("UPDATE ") + NombreSQL(r.Tabla) + QStringLiteral(" SET Aprobado = -1") +
                                     Donde(r));
    zbt::ui::message(ok ? QStringLiteral("El documento se ha Aprobado correctamente")
                        : QStringLiteral("No se pudo Aprobar el documento"));
    return;
  }
  if (!Permiso(r, "12_100")) return;
  // The script's result decides the message: a failed transaction is reported by its day, a failed
  // document by its key.
  if (!CorrerAprobacion(r, QStringLiteral("-1"))) {
    Avisar(r.EsTransaccion() ? FalloDia(r, "Aprobar")
                             : QStringLiteral("No se pudo Aprobar el Documento ") + r.Llave +
                                   QStringLiteral(". Consulte a Soporte Tecnico"));
    return;
  }
  Avisar(QStringLiteral("Se ha Aprobado correctamente el Documento ") + r.Llave);
}

void RevertirAprobacion(const RegistroAprobacion& r) {
  if (!LlaveValida(r)) return;
  QString codigo;
  // Synchronisation is looked up on the session's connection, not on r.ED, and before any
  // authorisation is asked: a synchronised record stops here and has to go through
  // SolicitudSincronizacion.
  if (VerificarSincAprobado(r.sesion->ED(), QStringLiteral("SINCRO"), r.Tabla, r.CampoLlave, r.Llave, codigo) &&
      codigo == kCodigoSincronizado) {
    zbt::ui::message(QStringLiteral(
        "Este Documento ya fue sincronizado con otra Base de Datos, debe solicitar Autorizacion para DESAPROBAR"));
    return;
  }
  if (!Permiso(r, "12_201")) return;
  // The same scripts as for approving, run with SW = 0.
  if (CorrerAprobacion(r, QStringLiteral("0")))
    Avisar(QStringLiteral("Se ha DesAprobado correctamente el Documento ") + r.Llave);
  else
    Avisar(FalloDia(r, "DesAprobar"));
}

// Adds a line to the note instead of replacing it. With no earlier note, user ana and motive
// "error" give "ANULADO POR << ana >> Nota: error", 33 characters; a later reversal with motive
// "ok" adds a line break and 32 more, 67 in all. The whole is cut at kLargoNota.
QString NuevaNotaAnulacion(const QString& Previa, bool Anular, const QString& Usuario, const QString& Motivo) {
  const QString previa = Previa.trimmed();
  const QString linea = QString::fromLatin1(Anular ? "ANULADO" : "REVERTIDO") + QStringLiteral(" POR << ") + Usuario +
                        QStringLiteral(" >> Nota: ") + Motivo;
  return (previa.isEmpty() ? linea : previa + QStringLiteral("\r\n") + linea).left(kLargoNota);
}

namespace {

// The record's state for the annulment; nothing (told) when it cannot be read.
std::optional<EstadoAprobacion> LeerEstadoAnulacion(const RegistroAprobacion& r) {
  zbt::ado::FilasLeidas f;
  // With an unusable key the WHERE is left out of the text, but the test below returns before that
  // text could be run, so no unfiltered read takes place.
  const QString sql = QStringLiteral("SELECT PreAprobado, Aprobado, Anulado, AnuladoPor, NotaAnulacion AS Motivo FROM ") +
                      NombreSQL(r.Tabla) + (LlaveValida(r) ? Donde(r) : QString());
  if (!LlaveValida(r) || !r.ED->LeerFilas(sql, f)) {
    zbt::ui::message(QStringLiteral("Ocurrio un error verificando dependencias"));
    return std::nullopt;
  }
  // The statement ran but found no record, so it is shown with its condition to make the wrong key
  // visible.
  if (f.Vacia()) {
    zbt::ui::message(QStringLiteral("Hay un error en la clausula WHERE de la sentencia \n") + sql);
    return std::nullopt;
  }
  EstadoAprobacion e;
  e.PreAprobado = Marca(f, "PreAprobado");
  e.Aprobado = Marca(f, "Aprobado");
  e.Anulado = Marca(f, "Anulado");
  e.AnuladoPor = Texto(f, "AnuladoPor");
  e.Motivo = Texto(f, "Motivo");
  return e;
}

// The record's condition with its state as it was read: a row another
// workstation approved, pre-approved, annulled or reverted meanwhile is
// not the one the user authorised, and takes no write.
QString DondeEnEstado(const RegistroAprobacion& r, const EstadoAprobacion& e) {
  // A record read as neither approved, pre-approved nor annulled adds IFNULL(PreAprobado, 0) = 0
  // and the same for the other two marks. IFNULL makes a NULL count as not set, just as Marca read
  // it; without it such a row would never match.
  QString donde = Donde(r);
  for (const auto& [columna, marcada] : {std::pair{"PreAprobado", e.PreAprobado}, std::pair{"Aprobado", e.Aprobado},
                                         std::pair{"Anulado", e.Anulado}})
    donde += QStringLiteral(" AND IFNULL(%1, 0) %2 0").arg(QLatin1String(columna), marcada ? QStringLiteral("<>") : QStringLiteral("="));
  return donde;
}

}  // namespace

void AnularRegistro(const RegistroAprobacion& r, int Index) {
  if (Index < 0 || Index > 1 || !r.ED) return;
  const bool anular = Index == 0;
  // The state is checked before the authorisation, so nobody is asked to authorise an action that
  // the record already refuses. This same reading later guards the update.
  const auto e = LeerEstadoAnulacion(r);
  if (!e || !AnulacionPermitida(*e, anular)) return;
  QString autoriza;
  const auto motivo = PedirMotivo(r, *e, Index, autoriza);
  if (!motivo) return;
  // The note names the active user, while AnuladoPor receives the one who authorised; the two can
  // differ.
  const QString nota = NuevaNotaAnulacion(e->Motivo, anular, r.sesion->UsuarioActivo, *motivo);
  // Documents can be annulled only when CodTipoEmpresa is 2; transactions are not restricted.
  if (!r.EsTransaccion() && r.sesion->CodTipoEmpresa != 2) {
    zbt::ui::message(QStringLiteral("Esta Opción no está permitida para este Documento"));
    return;
  }
  // Rows changed by the update. It flips Anulado, so a row that matches does change and is
  // counted; 0 without an error means the state was no longer the one read.
  long filas = 0;
  const bool ok = r.ED->ExecuteSQL(QStringLiteral("UPDATE ") + NombreSQL(r.Tabla) + QStringLiteral(" SET Anulado = ") +
                                       (anular ? QStringLiteral("-1") : QStringLiteral("0")) +
                                       QStringLiteral(", AnuladoPor = ") + ValorSQL(autoriza) +
                                       QStringLiteral(", NotaAnulacion = ") + ValorSQL(nota) + DondeEnEstado(r, *e),
                                   filas);
  const TextosAnulacion& t = kAnulacion[Index];
  // A failed statement and a successful write both end here with their own text; only a statement
  // that ran without touching a row goes on.
  if (!ok || filas > 0) {
    zbt::ui::message(QString::fromUtf8(ok ? t.hecho : t.fallo));
    return;
  }
  // Another workstation got there first: the state it left says why.
  QString texto = QStringLiteral("Otro puesto cambió este documento mientras se pedía la autorización; no se ") +
                  (anular ? QStringLiteral("ANULÓ") : QStringLiteral("REVIRTIÓ la anulación")) + QLatin1Char('.');
  // The new state may give no reason, as when a reversal finds the record still annulled but its
  // approval changed; then the general text stands alone.
  const auto ahora = LeerEstadoAnulacion(r);
  if (const char* razon = ahora ? RazonAnulacion(*ahora, anular) : nullptr) texto += QStringLiteral("\r\n") + QString::fromUtf8(razon);
  zbt::ui::message(texto);
}

void SolicitudSincronizacion(const RegistroAprobacion& r, int Index) {
  // Index 0 requests a deletion, 1 deactivates the existing request, and 2 requests that the
  // approval be withdrawn.
  if (Index < 0 || Index > 2 || !r.sesion) return;
  zbt::ado::ZbtADO& cn = r.sesion->ED();
  zbt::ado::FilasLeidas f;
  if (!cn.LeerFilas(QStringLiteral("SELECT Estado, Id FROM sincronizar_re WHERE Tabla = ") + ValorSQL(r.Tabla) +
                        QStringLiteral(" AND ValorLlave = ") + ValorSQL(r.Llave) + QStringLiteral(" LIMIT 1"),
                    f)) {
    AvisarErrorSolicitud(cn);
    return;
  }
  // With no earlier request the state is empty and passes the test below.
  const QString estado = f.Vacia() ? QString() : Texto(f, "Estado");
  const qlonglong id = f.Vacia() ? 0 : f.Valor(0, QStringLiteral("Id")).toLongLong();
  // An accepted request is closed to all three actions, whatever the case in which its state is
  // stored.
  if (estado.toUpper() == QLatin1String("APROBADO")) {
    zbt::ui::message(QStringLiteral("Esta Solicitud ya ha sido Aceptada y Ejecutada, ya no admite Modificaciones"));
    return;
  }
  ResultadoAutorizacion salida;
  if (Index == 1) {
    // Deactivating keeps the row, marking its state and who authorised it; it needs a different
    // permission from filing.
    if (!Permiso(r, "12_103", &salida)) return;
    if (!cn.ExecuteSQL(QStringLiteral("UPDATE sincronizar_re SET DesActivadoPor = ") + ValorSQL(salida.UsuarioAutoriza) +
                       QStringLiteral(", Estado = 'DESACTIVADO' WHERE Id = ") + QString::number(id)))
      AvisarErrorSolicitud(cn);
    return;
  }
  const bool eliminar = Index == 0;
  QString codigo;
  // A request makes sense only for a record that has reached the other database; otherwise it is
  // refused before the user is asked anything.
  if (!VerificarSincAprobado(cn, QStringLiteral("SINCRO"), r.Tabla, r.CampoLlave, r.Llave, codigo) ||
      codigo != kCodigoSincronizado) {
    zbt::ui::message(eliminar ? QStringLiteral("Este Documento No ha sido Sincronizado")
                              : QStringLiteral("No es necesaria la Solicitud"));
    return;
  }
  const QString pregunta =
      QStringLiteral("Este Registro ya fue sincronizado con otra Base de Datos \n") +
      (eliminar ? QStringLiteral("En este momento no esta permitida su Eliminacion. ")
                : QStringLiteral("En este momento no esta permitida su Modificación. ")) +
      QStringLiteral("\n\n") +
      (eliminar ? QStringLiteral("¿Desea marcarlo para Ser Eliminado en la Proxima Sincronizacion?")
                : QStringLiteral("¿Desea solicitar la DESAPROBACION en la Proxima Sincronizacion?"));
  if (zbt::ui::message(pregunta, zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question, QStringLiteral("Acceso denegado")) !=
      zbt::ui::Answer::Yes)
    return;
  // The authoriser's name, not the active user's, is what ends up in UsuarioLocal.
  if (!Permiso(r, "12_101", &salida)) return;
  const QString explicacion =
      zbt::ui::dialogs().inputBox(QStringLiteral("Explique brevemente una justificación para esta Solicitud"),
                                  QStringLiteral("Autirización para Eliminar"), QStringLiteral("Hubo un error de Digitacion"));
  // A cancelled box gives no explanation: no request is filed without one.
  if (explicacion.trimmed().isEmpty()) return;
  // REPLACE removes an earlier row with the same primary or unique key before inserting, so
  // columns not listed here, Estado among them, return to their defaults. The key column's name
  // also serves as its alias, and DesActivadoPor starts empty.
  if (!cn.ExecuteSQL(QStringLiteral("REPLACE INTO sincronizar_re (Tabla, vCampoLlave, AliasCampoLlave, ValorLlave, "
                                    "UsuarioLocal, Explicacion, DesActivadoPor, Accion) VALUES (") +
                     QStringList{ValorSQL(r.Tabla), ValorSQL(r.CampoLlave), ValorSQL(r.CampoLlave), ValorSQL(r.Llave),
                                 ValorSQL(salida.UsuarioAutoriza), ValorSQL(explicacion), QStringLiteral("''"),
                                 eliminar ? QStringLiteral("'ELIMINAR'") : QStringLiteral("'DESAPROBAR'")}
                         .join(QStringLiteral(", ")) +
                     QStringLiteral(")")))
    AvisarErrorSolicitud(cn);
}
