#include "libs/ZbtAdoDB/ZbtADO.h"

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/LexicoSQL.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "platform/ui/DialogService.h"

#include <QElapsedTimer>
#include <QMetaMethod>
#include <utility>

namespace zbt::ado {
namespace {

// What may still reach the server after a deadlock: only the end of the lost transaction.
bool TerminaTransaccion(const QString& sql) { return sql == QLatin1String("ROLLBACK;"); }

// The statement's first word, the kind the events name: a plain scan, since
// it runs for every statement.
QString PrimeraPalabra(const QString& sql) {
  qsizetype i = 0;
  while (i < sql.size() && sql.at(i).isSpace()) ++i;
  const qsizetype inicio = i;
  while (i < sql.size() && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'_')) ++i;
  return sql.mid(inicio, i - inicio).toUpper();
}

QTime ComoHora(qint64 ms) { return QTime(0, 0).addMSecs(static_cast<int>(ms % (24LL * 3600 * 1000))); }

}  // namespace

ZbtADO::ZbtADO(QObject* parent) : QObject(parent) {}

ZbtADO::~ZbtADO() = default;

QString ZbtADO::MensajeTransaccionAbierta() {
  return QStringLiteral("Ya hay una transaccion Iniciada, Si esta esperando que un proceso termine abra otro formulario");
}
QString ZbtADO::MensajeSinTransaccion() { return QStringLiteral("No hay una transaccion iniciada"); }
QString ZbtADO::MensajeTransaccionPerdida() {
  return QStringLiteral("El servidor deshizo toda la transaccion por un bloqueo mutuo con otro usuario; "
                        "el proceso debe repetirse desde el inicio");
}
QString ZbtADO::MensajeCortadaEnTransaccion() {
  return QStringLiteral("Se perdio la conexion con el servidor durante una transaccion; el servidor la deshizo y el proceso "
                        "debe repetirse desde el inicio");
}
QString ZbtADO::MensajeCerrojoPerdido() {
  return QStringLiteral("Se perdio la conexion con el servidor mientras este puesto tenia reservado el proceso; otro puesto "
                        "pudo tomarlo entretanto. No se escribio nada: repita el proceso desde el inicio");
}
QString ZbtADO::PreguntaReconectar() {
  return QStringLiteral("Ha perdido conexión con el servidor. ¿Desea reconectar?");
}

// --- errors -----------------------------------------------------------------

void ZbtADO::LimpiarError() {
  errorNumero_ = 0;
  errorDesc_.clear();
  errorSQL_.clear();
}

void ZbtADO::FijarError(long numero, const QString& desc, const QString& sql) {
  errorNumero_ = numero;
  errorDesc_ = desc;
  errorSQL_ = sql;
  if (log_ && numero != kErrorIgnorado)
    log_(QStringLiteral("Error %1: %2\r\n%3").arg(numero).arg(desc, OcultarClaves(sql)));
}

// A statement is sent on an open connection. One found closed before
// anything is sent (a reopening failed while the server was away, and it
// may be back) is opened again once, quietly, outside a transaction:
// nothing of the statement has reached the server, so it runs once. Inside
// a transaction it stays closed and the statement is refused.
bool ZbtADO::ExigirConexion(const QString& sql) {
  if (!cerrojos_.isEmpty() && !Conectado()) cerrojoPerdido_ = true;
  if (!cerrojoPerdido_ && (Conectado() || Reconectar())) return true;
  FijarError(kSinConexion,
             cerrojoPerdido_          ? MensajeCerrojoPerdido()
             : cortadaEnTransaccion_ ? MensajeCortadaEnTransaccion()
                                     : QStringLiteral("No hay una conexion abierta con el servidor"),
             sql);
  return false;
}

bool ZbtADO::Conectado() const { return cn_ && cn_->Abierta(); }

// A connection is opened again without asking only outside a transaction
// (what it held would be lost unseen) and when it was not closed on purpose.
bool ZbtADO::ReabribleSinPreguntar() const {
  return cn_ && !cerradaAdrede_ && !transaccion_ && !transaccionPerdida_ && !cortadaEnTransaccion_ && cerrojos_.isEmpty();
}

bool ZbtADO::Responde() {
  bool responde = false;
  ejecucion_.Ejecutar([&] { responde = cn_->Responde(); });
  return responde;
}

bool ZbtADO::Reconectar() {
  if (Conectado()) return true;
  return ReabribleSinPreguntar() && ReabrirSinPreguntar();
}

bool ZbtADO::RespondeOReconecta() {
  if (Conectado() && Responde()) return true;
  return ReabribleSinPreguntar() && ReabrirSinPreguntar();
}

// --- the heart: one statement -------------------------------------------------

bool ZbtADO::Correr(Conexion& conexion, const QString& sql, const QString& hilo, const LectorResultado& lector,
                    ResultadoSQL* salida, bool reconectarAut, const PrimeraCorrida& primera) {
  const bool esSesion = &conexion == cn_.get();
  if (esSesion && transaccionPerdida_ && !TerminaTransaccion(sql)) {
    FijarError(kBloqueoMutuo, MensajeTransaccionPerdida(), sql);
    if (salida) *salida = ResultadoSQL{false, 1213, MensajeTransaccionPerdida()};
    return false;
  }
  if (esSesion && cerrojoPerdido_) {
    FijarError(kSinConexion, MensajeCerrojoPerdido(), sql);
    if (salida) *salida = ResultadoSQL{false, 2013, MensajeCerrojoPerdido()};
    return false;
  }
  if (esSesion && cortadaEnTransaccion_ && !TerminaTransaccion(sql)) {
    FijarError(kSinConexion, MensajeCortadaEnTransaccion(), sql);
    if (salida) *salida = ResultadoSQL{false, 2013, MensajeCortadaEnTransaccion()};
    return false;
  }
  const bool enTransaccion = esSesion && transaccion_;
  // Reading the local time costs more than a short statement's own work in
  // this process: it is read only when someone listens, once, and the end
  // is the start plus the time the statement took.
  static const QMetaMethod antes = QMetaMethod::fromSignal(&ZbtADO::BeforeExecute);
  static const QMetaMethod despues = QMetaMethod::fromSignal(&ZbtADO::AfterExecute);
  const bool avisar = isSignalConnected(antes) || isSignalConnected(despues);
  const QString tipo = !avisar ? QString() : hilo.isEmpty() ? PrimeraPalabra(sql) : hilo;
  // Handlers of the events may replace the session connection meanwhile.
  const ConexionPtr guarda = &conexion == cn_.get() ? cn_ : nullptr;
  QElapsedTimer reloj;
  reloj.start();
  const QDateTime inicio = avisar ? QDateTime::currentDateTime() : QDateTime();
  if (avisar) emit BeforeExecute(inicio, tipo);
  ResultadoSQL r;
  // The interface thread drives the statement and keeps its windows alive
  // meanwhile; a requery (directo_) waits plainly.
  const EsperaServidor espera = directo_ ? EsperaServidor{} : [this](const AvanceSentencia& avanzar) {
    ejecucion_.Esperar(avanzar);
  };
  const auto correr = [&] { r = conexion.Ejecutar(sql, lector, espera); };
  if (primera) r = primera(espera);
  else correr();
  if (!r.ok && EsCodigoConexionPerdida(r.codigo) && esSesion) {
    const bool sinTransaccion = !transaccion_;
    // The server undid the open transaction with the connection: nothing
    // may run behind its back on a new one until its owner ends it.
    cortadaEnTransaccion_ = !sinTransaccion;
    transaccion_ = transaccionPerdida_ = false;
    // The locks the session held went with it.
    cerrojoPerdido_ = !cerrojos_.isEmpty();
    if (reconectarAut && sinTransaccion && !cerrojoPerdido_ && ReabrirSinPreguntar()) {
      correr();
    } else {
      AvisarConexionPerdida();
    }
  }
  if (esSesion) ActualizarTransaccion();
  const ErrorTraducido e = r.ok ? ErrorTraducido{} : TraducirError(r.codigo, r.mensaje);
  if (enTransaccion && EsBloqueoMutuo(e.numero) && cn_ && cn_->Abierta()) {
    transaccion_ = true;
    transaccionPerdida_ = true;
  }
  if (avisar) {
    const qint64 ms = reloj.elapsed();
    emit AfterExecute(inicio.addMSecs(ms), ComoHora(ms), tipo);
  }
  if (salida) *salida = r;
  if (r.ok) return true;
  if (!EsConexionPerdida(e.numero) && !EsBloqueoMutuo(e.numero) && LlevaMarcaIgnorar(sql, conexion.BarraEscapa())) {
    FijarError(kErrorIgnorado, QStringLiteral("Error previsto por /*IGNOREERROR*/: ") + e.descripcion, sql);
    return true;
  }
  FijarError(e.numero, esSesion && cerrojoPerdido_ ? MensajeCerrojoPerdido() : e.descripcion, sql);
  return false;
}

bool ZbtADO::TomarCerrojo(const QString& NombreSQL, int Segundos) {
  FilasLeidas f;
  if (!LeerFilas(QStringLiteral("SELECT GET_LOCK(%1, %2)").arg(NombreSQL).arg(Segundos), f) || f.Vacia() ||
      f.filas[0][0].toInt() != 1)
    return false;
  cerrojos_.insert(NombreSQL);
  return true;
}

void ZbtADO::SoltarCerrojo(const QString& NombreSQL) {
  if (!cerrojos_.remove(NombreSQL)) return;
  const bool perdido = cerrojoPerdido_;
  if (cerrojos_.isEmpty()) cerrojoPerdido_ = false;
  if (!perdido) ExecuteSQL(QStringLiteral("DO RELEASE_LOCK(%1)").arg(NombreSQL));
}

// Raised from the event loop, never inside the failing call: its handler
// (the login run again) must not run in the middle of the caller's work.
void ZbtADO::AvisarConexionPerdida() {
  if (!avisarPerdida_) return;
  QMetaObject::invokeMethod(this, [this, cn = cn_] { emit ConexionOut(cn); }, Qt::QueuedConnection);
}

void ZbtADO::ActualizarTransaccion() {
  transaccion_ = transaccion_ && cn_ && cn_->EnTransaccion();
  if (!transaccion_ && !(cn_ && cn_->Abierta())) transaccionPerdida_ = false;
}

// --- connection ---------------------------------------------------------------

void ZbtADO::CerrarCN() {
  cerradaAdrede_ = true;
  if (cn_) cn_->Cerrar();
  if (contadores_) contadores_->Cerrar();
  contadores_.reset();
  reservas_.clear();
  cerrojos_.clear();
  cerrojoPerdido_ = false;
  transaccion_ = false;
  transaccionPerdida_ = false;
  cortadaEnTransaccion_ = false;
}

bool ZbtADO::ReabrirSinPreguntar() {
  ResultadoSQL r;
  ejecucion_.Ejecutar([&] { r = cn_->Reabrir(); });
  if (!r.ok) return false;
  transaccion_ = transaccionPerdida_ = false;
  // The new session has a new server id; asking the server for it here would
  // run a statement inside the one being repeated.
  conexionId_ = QString::number(cn_->IdServidor());
  emit Reconexion(cn_);
  return true;
}

bool ZbtADO::ReAbrirCN() {
  LimpiarError();
  if (!cn_) {
    FijarError(kSinConexion, QStringLiteral("No hay una conexion abierta con el servidor"), {});
    return false;
  }
  if (Responde()) return true;
  const auto respuesta = ui::dialogs().message(
      {QString(), PreguntaReconectar(), ui::Buttons::YesNo, ui::Icon::Question, 0});
  if (respuesta != ui::Answer::Yes) {
    FijarError(kSinConexion, QStringLiteral("Conexion con el servidor perdida"), {});
    return false;
  }
  transaccion_ = transaccionPerdida_ = cortadaEnTransaccion_ = false;
  ResultadoSQL r;
  ejecucion_.Ejecutar([&] { r = cn_->Reabrir(); });
  if (!r.ok) {
    FijarError(kSinConexion, TraducirError(r.codigo, r.mensaje).descripcion, {});
    AvisarConexionPerdida();
    return false;
  }
  cerradaAdrede_ = false;
  emit Reconexion(cn_);
  VariablesEntorno();
  return true;
}

bool ZbtADO::VariablesEntorno() {
  LimpiarError();
  if (!ExigirConexion({})) return false;
  FilasLeidas f;
  const QString sql = QStringLiteral("SELECT CONNECTION_ID(), DATABASE(), CURDATE(), CURTIME()");
  // A probe: its caller offers ReAbrirCN itself, so a loss found here is not announced.
  const bool avisar = avisarPerdida_;
  avisarPerdida_ = false;
  const bool ok = Correr(*cn_, sql, QStringLiteral("SELECT"), f.Lector(), nullptr, false);
  avisarPerdida_ = avisar;
  if (!ok || f.Vacia()) return false;
  conexionId_ = f.filas[0][0].toString();
  baseDatos_ = f.filas[0][1].toString();
  fechaServer_ = f.filas[0][2].toDate();
  horaServer_ = f.filas[0][3].toTime();
  return true;
}

QDate ZbtADO::FechaServer() {
  VariablesEntorno();
  return fechaServer_;
}

QTime ZbtADO::HoraServer() {
  VariablesEntorno();
  return horaServer_;
}

QString ZbtADO::DireccionIP() const { return cn_ ? cn_->Parametros().servidor : QString(); }

// --- statements ---------------------------------------------------------------

bool ZbtADO::ExecuteSQL(const QString& StrSQL, long& NumRA, const QString& TipoSentencia) {
  LimpiarError();
  NumRA = 0;
  if (!ExigirConexion(StrSQL)) return false;
  ResultadoSQL r;
  const bool ok = Correr(*cn_, StrSQL, TipoSentencia, {}, &r, false);
  NumRA = static_cast<long>(r.filasAfectadas);
  if (ok && PrimeraPalabra(StrSQL) == QLatin1String("DROP")) tablasConocidas_.clear();
  if (ok && PrimeraPalabra(StrSQL) == QLatin1String("USE")) VariablesEntorno();
  return ok;
}

bool ZbtADO::RecorrerFilas(const QString& StrSQL, const LectorResultado& lector) {
  LimpiarError();
  if (!ExigirConexion(StrSQL)) return false;
  return Correr(*cn_, StrSQL, {}, lector, nullptr, false);
}

bool ZbtADO::ExecuteSQL(const QString& StrSQL) {
  long filas = 0;
  return ExecuteSQL(StrSQL, filas);
}

bool ZbtADO::LeerFilas(const QString& StrSQL, FilasLeidas& filas) {
  LimpiarError();
  if (!ExigirConexion(StrSQL)) return false;
  return Correr(*cn_, StrSQL, {}, filas.Lector(), nullptr, !transaccion_);
}

QVariant ZbtADO::ObtenerDato(const QString& Tabla, const QString& CampoLlave, const QString& ValorLlave,
                             const QString& CampoRet, const QString& Sep, const QVariant& Default,
                             const QString& StrBloqueo) {
  LimpiarError();
  const bool esConsulta = PrimeraPalabra(Tabla) == QLatin1String("SELECT");
  QString sql;
  if (CampoLlave.trimmed().isEmpty()) {
    if (!esConsulta) return Default;
    sql = Tabla;
  } else {
    if (ValorLlave.isEmpty()) return Default;
    const QString valor = Sep.isEmpty() ? NumeroSQL(ValorLlave) : ValorSQL(ValorLlave);
    QString consulta = Tabla.trimmed();
    while (consulta.endsWith(u';')) consulta = consulta.chopped(1).trimmed();
    const QString origen = esConsulta ? QStringLiteral("(%1)z").arg(consulta) : Tabla;
    const QString columna = esConsulta ? QStringLiteral("*") : CampoRet;
    sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4%5").arg(columna, origen, CampoLlave, valor, StrBloqueo);
  }
  FilasLeidas f;
  if (!LeerFilas(sql, f)) return QStringLiteral("ERROR");
  if (f.Vacia()) return Default;
  int col = CampoRet.trimmed().isEmpty() ? 0 : f.Columna(CampoRet);
  if (col < 0 && f.nombres.size() == 1 && !esConsulta) col = 0;
  if (col < 0) {
    FijarError(kCampoDesconocido, QStringLiteral("Unknown column '%1'").arg(CampoRet), sql);
    return QStringLiteral("ERROR");
  }
  const QVariant v = f.filas[0][static_cast<size_t>(col)];
  return v.isNull() ? Default : v;
}

QVariant ZbtADO::Formula(const QString& StrFormula) {
  FilasLeidas f;
  if (!LeerFilas(QStringLiteral("SELECT (%1) As Resp;").arg(StrFormula), f) || f.Vacia()) return {};
  return f.filas[0][0];
}

// --- transactions ---------------------------------------------------------------

bool ZbtADO::BEGIN() {
  LimpiarError();
  if (transaccion_) {
    ui::dialogs().message({QString(), MensajeTransaccionAbierta(), ui::Buttons::Ok, ui::Icon::Exclamation, 0});
    FijarError(kSinConexion, MensajeTransaccionAbierta(), QStringLiteral("BEGIN;"));
    return false;
  }
  // A transaction lost with its connection stays its guard's until the
  // guard ends it: a guard or script run nested in it that finds no
  // transaction open begins none behind its back, neither on the old
  // connection nor on one opened quietly. Only once no guard holds it is a
  // BEGIN the start of new work.
  if (cortadaEnTransaccion_ && guardas_ > 0) {
    FijarError(kSinConexion, MensajeCortadaEnTransaccion(), QStringLiteral("BEGIN;"));
    return false;
  }
  if (!ExigirConexion(QStringLiteral("BEGIN;"))) return false;
  cortadaEnTransaccion_ = false;
  // The transaction is open only once the server took its BEGIN: nothing of
  // it ran before, so a BEGIN that meets a lost connection opens it again
  // quietly and is sent again, as a read is.
  if (!Correr(*cn_, QStringLiteral("BEGIN;"), {}, {}, nullptr, true)) return false;
  transaccion_ = true;
  return true;
}

bool ZbtADO::COMMIT() {
  LimpiarError();
  if (!transaccion_) {
    ui::dialogs().message({QString(), MensajeSinTransaccion(), ui::Buttons::Ok, ui::Icon::Exclamation, 0});
    FijarError(kSinConexion, MensajeSinTransaccion(), QStringLiteral("COMMIT;"));
    return false;
  }
  if (transaccionPerdida_) {
    // Nothing of it is left to commit: end what the server opened meanwhile.
    ROLLBACK();
    FijarError(kBloqueoMutuo, MensajeTransaccionPerdida(), QStringLiteral("COMMIT;"));
    return false;
  }
  const bool ok = Correr(*cn_, QStringLiteral("COMMIT;"), {}, {}, nullptr, false);
  if (ok) transaccion_ = false;
  return ok;
}

bool ZbtADO::ROLLBACK() {
  LimpiarError();
  transaccionPerdida_ = false;
  // A transaction cut with its connection was undone by the server when the
  // connection went, and the loss was told then: a ROLLBACK sent on the dead
  // connection would only meet the loss again and tell it once more (the
  // login run again a second time).
  const bool cortada = std::exchange(cortadaEnTransaccion_, false);
  if (cortada || !cn_ || !cn_->Abierta()) {
    transaccion_ = false;
    return true;
  }
  const bool ok = Correr(*cn_, QStringLiteral("ROLLBACK;"), {}, {}, nullptr, false);
  transaccion_ = false;
  return ok;
}

bool ZbtADO::TransaccionIniciada() const { return transaccion_; }

// --- schema ---------------------------------------------------------------------

bool ZbtADO::ExisteBD(const QString& NombreBD) {
  FilasLeidas f;
  return LeerFilas(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = %1")
                       .arg(ValorSQL(NombreBD.trimmed())),
                   f) &&
         !f.Vacia();
}

bool ZbtADO::ExisteTabla(const QString& NombreTabla) {
  const QString nombre = NombreTabla.trimmed().toLower();
  if (tablasConocidas_.contains(nombre)) return true;
  FilasLeidas f;
  const bool existe =
      LeerFilas(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                               "AND TABLE_NAME = %1")
                    .arg(ValorSQL(NombreTabla.trimmed())),
                f) &&
      !f.Vacia();
  if (existe) tablasConocidas_.insert(nombre);
  return existe;
}

void ZbtADO::AddNombreTabla(const QString& NombreTabla) { tablasConocidas_.insert(NombreTabla.trimmed().toLower()); }

bool ZbtADO::ExisteCampo(const QString& NomTabla, const QString& NomCampo) {
  FilasLeidas f;
  return LeerFilas(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                  "AND TABLE_NAME = %1 AND COLUMN_NAME = %2")
                       .arg(ValorSQL(NomTabla.trimmed()), ValorSQL(NomCampo.trimmed())),
                   f) &&
         !f.Vacia();
}

bool ZbtADO::DependenciaMes(const QString& /*Tabla*/, const QString& MES, QString& CodigoBloqueo,
                            QString& DescripcionBloqueo) {
  FilasLeidas f;
  if (!LeerFilas(QStringLiteral("SELECT Estado, Mes FROM meses WHERE IdMes = %1").arg(ValorSQL(MES.trimmed())), f) ||
      f.Vacia())
    return false;
  const QVariant estado = f.filas[0][0];
  if (!estado.isNull() && estado.toString() == QLatin1String("A")) return false;
  CodigoBloqueo = QStringLiteral("0001");
  DescripcionBloqueo = QStringLiteral("El Mes %1 ya esta cerrado").arg(f.filas[0][1].toString());
  return true;
}

}  // namespace zbt::ado
