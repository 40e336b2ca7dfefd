// Opening the environment's connection, at once or ahead of its taking.
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::ado {

// What one opening needs and gives: the work the worker does (connect, the
// session's settings, the session values read in the same task so the
// interface thread waits once) and what the taking reads back.
class ZbtADO::Apertura {
 public:
  Apertura(int tipo, const QString& ruta, const QString& base, const QString& usuario, const QString& clave,
           const QString& puerto)
      : tipoValido(tipo == kMySQL35 || tipo == kMySQL50), tipoBD(tipo) {
    const unsigned n = puerto.trimmed().isEmpty() ? 3306u : puerto.trimmed().toUInt();
    parametros = {ruta, base.trimmed(), usuario, clave, n ? n : 3306u};
  }
  ~Apertura() {
    tarea.reset();  // the worker ends before what it fills goes
    if (!tomada && conexion) conexion->Cerrar();
  }

  // Runs on the worker (or the caller's thread): nothing here touches the
  // environment or any window.
  void Correr() {
    resultado = conexion->Abrir(parametros);
    if (!resultado.ok) return;
    static const QString sql = QStringLiteral("SELECT CONNECTION_ID(), DATABASE(), CURDATE(), CURTIME()");
    variablesLeidas = conexion->Ejecutar(sql, variables.Lector()).ok && !variables.Vacia();
  }

  const bool tipoValido;
  const int tipoBD;
  ParametrosConexion parametros;
  ConexionPtr conexion = std::make_shared<Conexion>();
  ResultadoSQL resultado;
  FilasLeidas variables;
  bool variablesLeidas = false;
  bool tomada = false;
  std::shared_ptr<EjecucionSinBloqueo::Adelantada> tarea;  // last: it goes first
};

bool ZbtADO::AbrirCN(ConexionPtr& CONN, int TipoBD, const QString& RutaBD, const QString& Nombre_BD,
                     const QString& Usuario, const QString& Clave, const QString& Puerto) {
  Apertura a(TipoBD, RutaBD, Nombre_BD, Usuario, Clave, Puerto);
  if (a.tipoValido) ejecucion_.Ejecutar([&a] { a.Correr(); });
  return TomarApertura(CONN, a);
}

std::shared_ptr<ZbtADO::Apertura> ZbtADO::AbrirAdelantada(int TipoBD, const QString& RutaBD, const QString& Nombre_BD,
                                                          const QString& Usuario, const QString& Clave,
                                                          const QString& Puerto) {
  auto a = std::make_shared<Apertura>(TipoBD, RutaBD, Nombre_BD, Usuario, Clave, Puerto);
  if (a->tipoValido) a->tarea = EjecucionSinBloqueo::Adelantar([p = a.get()] { p->Correr(); });
  return a;
}

bool ZbtADO::AbrirCN(ConexionPtr& CONN, Apertura& apertura) {
  if (apertura.tarea) ejecucion_.Recoger(*apertura.tarea);
  return TomarApertura(CONN, apertura);
}

bool ZbtADO::TomarApertura(ConexionPtr& CONN, Apertura& a) {
  LimpiarError();
  CONN = a.conexion;
  if (!a.tipoValido) {
    FijarError(kSinConexion, QStringLiteral("Tipo de base de datos no soportado: %1").arg(a.tipoBD), {});
    return false;
  }
  if (a.tomada) {
    FijarError(kSinConexion, QStringLiteral("La conexion ya fue tomada por otro entorno de datos"), {});
    return false;
  }
  const ResultadoSQL& r = a.resultado;
  if (!r.ok) {
    const ErrorTraducido e = TraducirError(r.codigo, r.mensaje);
    FijarError(EsConexionPerdida(e.numero) ? kSinConexion : e.numero, e.descripcion, {});
    return false;
  }
  a.tomada = true;
  if (cn_) cn_->Cerrar();
  contadores_.reset();
  cn_ = a.conexion;
  transaccion_ = false;
  transaccionPerdida_ = false;
  cortadaEnTransaccion_ = false;
  tablasConocidas_.clear();
  reservas_.clear();  // drawn on the server left behind
  if (!a.variablesLeidas) {
    VariablesEntorno();
    return true;
  }
  const auto& fila = a.variables.filas[0];
  conexionId_ = fila[0].toString();
  baseDatos_ = fila[1].toString();
  fechaServer_ = fila[2].toDate();
  horaServer_ = fila[3].toTime();
  return true;
}

}  // namespace zbt::ado
