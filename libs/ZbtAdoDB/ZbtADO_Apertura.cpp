// Opening the environment's connection, at once or ahead of its taking.
#include "libs/ZbtAdoDB/ZbtADO.h"

#include <atomic>
#include <functional>

namespace zbt::ado {

// What the worker of one opening does and fills: connect, the session's
// settings, and the session values read in the same task so the interface
// thread waits once. It owns what it touches, so a worker let go past its
// limit (EjecucionSinBloqueo.h) never reaches an opening already gone.
struct TrabajoApertura {
  // Runs on the worker (or the caller's thread): nothing here touches the
  // environment or any window.
  void Correr() {
    resultado = conexion->Abrir(parametros);
    if (resultado.ok) {
      static const QString sql = QStringLiteral("SELECT CONNECTION_ID(), DATABASE(), CURDATE(), CURTIME()");
      variablesLeidas = conexion->Ejecutar(sql, variables.Lector()).ok && !variables.Vacia();
      if (variablesLeidas && primeraLectura) primeraLectura(conexion);
    }
    terminado = true;
  }

  ParametrosConexion parametros;
  ConexionPtr conexion = std::make_shared<Conexion>();
  ResultadoSQL resultado;
  FilasLeidas variables;
  bool variablesLeidas = false;
  std::function<void(const ConexionPtr&)> primeraLectura;
  std::atomic<bool> terminado{false};
};

// One opening: its worker's part and what the taking reads back.
class ZbtADO::Apertura {
 public:
  Apertura(int tipo, const QString& ruta, const QString& base, const QString& usuario, const QString& clave,
           const QString& puerto)
      : tipoValido(tipo == kMySQL35 || tipo == kMySQL50), tipoBD(tipo) {
    const unsigned n = puerto.trimmed().isEmpty() ? 3306u : puerto.trimmed().toUInt();
    trabajo->parametros = {ruta, base.trimmed(), usuario, clave, n ? n : 3306u};
  }
  // An opening never taken is closed; one whose worker was let go still
  // connecting is closed by the worker's letting go of it (Conexion's end).
  ~Apertura() {
    tarea.reset();
    if (!tomada && trabajo->terminado) trabajo->conexion->Cerrar();
  }

  const bool tipoValido;
  const int tipoBD;
  std::shared_ptr<TrabajoApertura> trabajo = std::make_shared<TrabajoApertura>();
  bool tomada = false;
  std::shared_ptr<EjecucionSinBloqueo::Adelantada> tarea;
  std::shared_ptr<LecturaEnviada> lectura;  // read on the worker, when asked
};

bool ZbtADO::AbrirCN(ConexionPtr& CONN, int TipoBD, const QString& RutaBD, const QString& Nombre_BD,
                     const QString& Usuario, const QString& Clave, const QString& Puerto) {
  Apertura a(TipoBD, RutaBD, Nombre_BD, Usuario, Clave, Puerto);
  if (a.tipoValido) ejecucion_.Ejecutar([t = a.trabajo] { t->Correr(); });
  return TomarApertura(CONN, a);
}

std::shared_ptr<ZbtADO::Apertura> ZbtADO::AbrirAdelantada(int TipoBD, const QString& RutaBD, const QString& Nombre_BD,
                                                          const QString& Usuario, const QString& Clave,
                                                          const QString& Puerto, const QString& PrimeraLectura) {
  auto a = std::make_shared<Apertura>(TipoBD, RutaBD, Nombre_BD, Usuario, Clave, Puerto);
  if (!PrimeraLectura.isEmpty()) {
    a->lectura = NuevaLectura(PrimeraLectura);
    a->trabajo->primeraLectura = [l = a->lectura](const ConexionPtr& cn) { LeerAlAbrir(*l, cn); };
  }
  if (a->tipoValido) a->tarea = EjecucionSinBloqueo::Adelantar([t = a->trabajo] { t->Correr(); });
  return a;
}

bool ZbtADO::AbrirCN(ConexionPtr& CONN, Apertura& apertura) {
  if (apertura.tarea) ejecucion_.Recoger(*apertura.tarea);
  return TomarApertura(CONN, apertura);
}

bool ZbtADO::TomarApertura(ConexionPtr& CONN, Apertura& apertura) {
  LimpiarError();
  TrabajoApertura& a = *apertura.trabajo;
  CONN = a.conexion;
  if (!apertura.tipoValido) {
    FijarError(kSinConexion, QStringLiteral("Tipo de base de datos no soportado: %1").arg(apertura.tipoBD), {});
    return false;
  }
  if (apertura.tomada) {
    FijarError(kSinConexion, QStringLiteral("La conexion ya fue tomada por otro entorno de datos"), {});
    return false;
  }
  const ResultadoSQL& r = a.resultado;
  if (!r.ok) {
    const ErrorTraducido e = TraducirError(r.codigo, r.mensaje);
    FijarError(EsConexionPerdida(e.numero) ? kSinConexion : e.numero, e.descripcion, {});
    return false;
  }
  apertura.tomada = true;
  if (cn_) cn_->Cerrar();
  contadores_.reset();
  cn_ = a.conexion;
  transaccion_ = false;
  transaccionPerdida_ = false;
  cortadaEnTransaccion_ = false;
  cerradaAdrede_ = false;
  tablasConocidas_.clear();
  reservas_.clear();  // drawn on the server left behind
  if (!a.variablesLeidas) {
    VariablesEntorno();
    return true;
  }
  // The first read, done by the worker once the session values were read,
  // waits as a read sent ahead. Without those values (above) it was never
  // sent, and the caller simply runs its statement.
  if (apertura.lectura) enviada_ = std::move(apertura.lectura);
  const auto& fila = a.variables.filas[0];
  conexionId_ = fila[0].toString();
  baseDatos_ = fila[1].toString();
  fechaServer_ = fila[2].toDate();
  horaServer_ = fila[3].toTime();
  return true;
}

}  // namespace zbt::ado
