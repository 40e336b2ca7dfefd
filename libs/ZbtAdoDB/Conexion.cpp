#include "libs/ZbtAdoDB/Conexion.h"

#include "libs/ZbtAdoDB/SentenciaEnCurso.h"

#include <mysql.h>

#include <QRegularExpression>

#include <unordered_set>

namespace zbt::ado {
namespace {

constexpr unsigned kTiempoConexion = 10;  // seconds to reach the server

// The only ways of proving a password the client takes part in: the company's
// servers keep their accounts on mysql_native_password (and ed25519 where an
// administrator chose it), both of which answer a challenge and never send
// the password. A server that asks for another plugin (mysql_clear_password
// above all, which a host written into a company table could ask for) is
// refused before the password leaves the workstation.
constexpr const char* kAutenticacionPermitida = "mysql_native_password,client_ed25519";

QString PrimeraPalabra(const QString& sql) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\w+)"));
  const auto m = re.match(sql);
  return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// The assignments of a SET statement split at the commas that stand outside
// quotes and parentheses.
QStringList PartesSet(const QString& cuerpo) {
  QStringList partes;
  QString actual;
  int nivel = 0;
  QChar comilla;
  for (QChar c : cuerpo) {
    if (!comilla.isNull()) {
      if (c == comilla) comilla = QChar();
    } else if (c == u'\'' || c == u'"' || c == u'`') {
      comilla = c;
    } else if (c == u'(') {
      ++nivel;
    } else if (c == u')') {
      --nivel;
    } else if (c == u',' && nivel == 0) {
      partes << actual;
      actual.clear();
      continue;
    }
    actual += c;
  }
  partes << actual;
  return partes;
}

// The names a SET statement assigns, as one key: "@fechaprg,@mesact".
QString ClaveSet(const QString& sql) {
  static const QRegularExpression cabeza(QStringLiteral("^\\s*SET\\s+"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression alcance(QStringLiteral("^(session\\s+|local\\s+|@@session\\.|@@local\\.|@@)"));
  QString cuerpo = sql;
  cuerpo.remove(cabeza);
  QStringList nombres;
  for (const QString& parte : PartesSet(cuerpo)) {
    int igual = parte.indexOf(u'=');
    QString nombre = (igual < 0 ? parte : parte.left(igual)).trimmed().toLower();
    if (nombre.endsWith(u':')) nombre.chop(1);
    nombre.remove(alcance);
    nombres << nombre.trimmed();
  }
  return nombres.join(u',');
}

bool EsSetDeSesion(const QString& sql) {
  if (PrimeraPalabra(sql) != QLatin1String("SET")) return false;
  static const QRegularExpression excluidas(
      QStringLiteral("^\\s*SET\\s+(GLOBAL\\b|@@GLOBAL\\.|TRANSACTION\\b|PASSWORD\\b|ROLE\\b|DEFAULT\\s+ROLE\\b|STATEMENT\\b|AUTOCOMMIT\\b)"),
      QRegularExpression::CaseInsensitiveOption);
  return !excluidas.match(sql).hasMatch();
}

// Every connection alive in the process, for ClaveDeCuentaCambiada.
struct ConexionesVivas {
  std::mutex cerrojo;
  std::unordered_set<Conexion*> conexiones;
};
ConexionesVivas& Vivas() {
  static ConexionesVivas vivas;
  return vivas;
}

bool MismaCuenta(const ParametrosConexion& a, const ParametrosConexion& b) {
  return a.usuario == b.usuario && a.puerto == b.puerto &&
         a.servidor.trimmed().compare(b.servidor.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

Conexion::Conexion() {
  std::lock_guard lock(Vivas().cerrojo);
  Vivas().conexiones.insert(this);
}

Conexion::~Conexion() {
  Cerrar();
  std::lock_guard lock(Vivas().cerrojo);
  Vivas().conexiones.erase(this);
}

// Its own lock, not the connection's: a statement running on the connection
// (on a worker) does not keep the change waiting.
void Conexion::CambiarClave(const ParametrosConexion& cuenta) {
  std::lock_guard lock(cerrojoClave_);
  if (MismaCuenta(parametros_, cuenta)) parametros_.clave = cuenta.clave;
}

void ClaveDeCuentaCambiada(const ParametrosConexion& cuenta) {
  std::lock_guard lock(Vivas().cerrojo);
  for (Conexion* c : Vivas().conexiones) c->CambiarClave(cuenta);
}

ResultadoSQL Conexion::ErrorActual() const {
  return {false, mysql_errno(mysql_), QString::fromUtf8(mysql_error(mysql_)), 0, 0};
}

ResultadoSQL Conexion::Abrir(const ParametrosConexion& parametros) {
  std::lock_guard lock(cerrojo_);
  Cerrar();
  {
    std::lock_guard clave(cerrojoClave_);
    parametros_ = parametros;
  }
  baseActual_ = parametros.baseDatos;
  sesion_.clear();
  return Conectar();
}

ResultadoSQL Conexion::Reabrir() {
  std::lock_guard lock(cerrojo_);
  TerminarEnCurso();
  if (mysql_) {
    mysql_close(mysql_);
    mysql_ = nullptr;
  }
  return Conectar();
}

ResultadoSQL Conexion::Conectar() {
  mysql_ = mysql_init(nullptr);
  if (!mysql_) return {false, 2008, QStringLiteral("Sin memoria para la conexion"), 0, 0};
  unsigned tiempo = kTiempoConexion;
  mysql_options(mysql_, MYSQL_OPT_CONNECT_TIMEOUT, &tiempo);
  mysql_options(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  // Statements go through the non-blocking calls (SentenciaEnCurso.h); the
  // rest of the connection's calls keep blocking.
  mysql_options(mysql_, MYSQL_OPT_NONBLOCK, 0);
  // A client library that cannot keep to those plugins would send the
  // password in clear to a server that asked: no connection is opened then.
  if (mysql_optionsv(mysql_, MARIADB_OPT_RESTRICTED_AUTH, kAutenticacionPermitida) != 0) {
    mysql_close(mysql_);
    mysql_ = nullptr;
    return {false, 2059,
            QString::fromUtf8("La biblioteca cliente de MariaDB no puede limitar la autenticación a las formas que no envían la "
                              "clave: la conexión no se abrió"),
            0, 0};
  }
  QByteArray clave;
  {
    std::lock_guard lock(cerrojoClave_);
    clave = parametros_.clave.toUtf8();
  }
  const QByteArray host = parametros_.servidor.trimmed().toUtf8(), user = parametros_.usuario.toUtf8(),
                   base = baseActual_.toUtf8();
  const unsigned long flags = CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS;
  if (!mysql_real_connect(mysql_, host.isEmpty() ? "127.0.0.1" : host.constData(), user.constData(),
                          clave.constData(), base.isEmpty() ? nullptr : base.constData(), parametros_.puerto,
                          nullptr, flags)) {
    ResultadoSQL r = ErrorActual();
    mysql_close(mysql_);
    mysql_ = nullptr;
    return r;
  }
  // Character set, mode and the language of the server's messages in one
  // round trip: every window opens a connection of its own, so each trip is
  // paid at every opening. The server's refusals reach the user's prompts in
  // Spanish.
  QStringList arranque{QStringLiteral("SET NAMES utf8mb4, SESSION sql_mode = '%1', SESSION lc_messages = 'es_ES'")
                           .arg(QLatin1String(kModoSesion))};
  arranque << SentenciasSesion();
  for (const QString& sql : arranque) {
    const QByteArray q = sql.toUtf8();
    if (mysql_real_query(mysql_, q.constData(), q.size()) != 0) {
      ResultadoSQL r = ErrorActual();
      mysql_close(mysql_);
      mysql_ = nullptr;
      return r;
    }
  }
  return {true, 0, {}, 0, 0};
}

void Conexion::Cerrar() {
  std::lock_guard lock(cerrojo_);
  TerminarEnCurso();
  if (mysql_) mysql_close(mysql_);
  mysql_ = nullptr;
}

int Conexion::State() const { return Abierta() ? 1 : 0; }

bool Conexion::Abierta() const {
  std::lock_guard lock(cerrojo_);
  return mysql_ != nullptr;
}

bool Conexion::Responde() {
  std::lock_guard lock(cerrojo_);
  TerminarEnCurso();
  return mysql_ && mysql_ping(mysql_) == 0;
}

bool Conexion::EnTransaccion() const {
  std::lock_guard lock(cerrojo_);
  return mysql_ && (mysql_->server_status & SERVER_STATUS_IN_TRANS);
}

bool Conexion::BarraEscapa() const {
  std::lock_guard lock(cerrojo_);
  return mysql_ && !(mysql_->server_status & SERVER_STATUS_NO_BACKSLASH_ESCAPES);
}

unsigned long Conexion::IdServidor() const {
  std::lock_guard lock(cerrojo_);
  return mysql_ ? mysql_thread_id(mysql_) : 0;
}

QString Conexion::ConnectionString() const {
  return QStringLiteral("SERVER=%1;DATABASE=%2;UID=%3;PORT=%4")
      .arg(parametros_.servidor, baseActual_, parametros_.usuario)
      .arg(parametros_.puerto);
}

QStringList Conexion::SentenciasSesion() const {
  std::lock_guard lock(cerrojo_);
  QStringList out;
  for (const auto& [clave, sql] : sesion_) out << sql;
  return out;
}

void Conexion::RecordarSesion(const QString& sql) {
  if (!EsSetDeSesion(sql)) return;
  const QString clave = ClaveSet(sql);
  std::erase_if(sesion_, [&](const auto& e) { return e.first == clave; });
  sesion_.emplace_back(clave, sql);
}

void Conexion::RecordarBaseDatos(const QString& sql) {
  if (PrimeraPalabra(sql) != QLatin1String("USE")) return;
  if (mysql_real_query(mysql_, "SELECT DATABASE()", 17) != 0) return;
  if (MYSQL_RES* res = mysql_store_result(mysql_)) {
    if (MYSQL_ROW fila = mysql_fetch_row(res); fila && fila[0]) baseActual_ = QString::fromUtf8(fila[0]);
    mysql_free_result(res);
  }
}

// A statement of this thread still waiting below the caller (the caller runs
// from a timer turned during that wait) ends first, as another thread would
// wait for it on the lock.
// A statement sent ahead is read to its end too; Recoger answers it later.
void Conexion::TerminarEnCurso() {
  if (enCurso_) {
    SentenciaEnCurso* s = enCurso_;
    enCurso_ = nullptr;
    s->Avanzar(-1);
  }
  if (enviada_ && !enviada_->Terminada()) enviada_->Avanzar(-1);
}

void Conexion::Enviar(const QString& sql, const LectorResultado& lector) {
  std::lock_guard lock(cerrojo_);
  TerminarEnCurso();
  enviada_.reset();
  hayEnviada_ = true;
  sqlEnviada_ = sql;
  if (!mysql_) {
    sinEnviar_ = {false, 2006, QStringLiteral("No hay conexion con el servidor"), 0, 0};
    return;
  }
  enviada_ = std::make_unique<SentenciaEnCurso>(mysql_, sql.toUtf8(), lector, false);
  // Only as far as the server's answers already allow: the query goes out.
  enviada_->Avanzar(0);
}

void Conexion::CompletarEnviada() {
  std::lock_guard lock(cerrojo_);
  if (enviada_ && !enviada_->Terminada()) enviada_->Avanzar(-1);
}

bool Conexion::Enviada() const {
  std::lock_guard lock(cerrojo_);
  return hayEnviada_;
}

ResultadoSQL Conexion::Recoger(const EsperaServidor& espera) {
  std::lock_guard lock(cerrojo_);
  if (!hayEnviada_) return {false, 2014, QStringLiteral("No hay una sentencia enviada que leer"), 0, 0};
  hayEnviada_ = false;
  const std::unique_ptr<SentenciaEnCurso> sentencia = std::move(enviada_);
  if (!sentencia) return sinEnviar_;
  if (!sentencia->Terminada()) {
    const SentenciaEnCurso::Turno turno(*sentencia);
    enCurso_ = sentencia.get();
    if (espera) espera([&sentencia](int ms) { return sentencia->Avanzar(ms); });
    sentencia->Avanzar(-1);
    if (enCurso_ == sentencia.get()) enCurso_ = nullptr;
  }
  const ResultadoSQL r = sentencia->Resultado();
  if (!r.ok) return r;
  RecordarSesion(sqlEnviada_);
  RecordarBaseDatos(sqlEnviada_);
  return r;
}

ResultadoSQL Conexion::Ejecutar(const QString& sql, const LectorResultado& lector, const EsperaServidor& espera) {
  std::lock_guard lock(cerrojo_);
  TerminarEnCurso();
  if (!mysql_) return {false, 2006, QStringLiteral("No hay conexion con el servidor"), 0, 0};
  SentenciaEnCurso sentencia(mysql_, sql.toUtf8(), lector);
  enCurso_ = &sentencia;
  if (espera) espera([&sentencia](int ms) { return sentencia.Avanzar(ms); });
  sentencia.Avanzar(-1);
  if (enCurso_ == &sentencia) enCurso_ = nullptr;
  const ResultadoSQL r = sentencia.Resultado();
  if (!r.ok) return r;
  RecordarSesion(sql);
  RecordarBaseDatos(sql);
  return r;
}

}  // namespace zbt::ado
