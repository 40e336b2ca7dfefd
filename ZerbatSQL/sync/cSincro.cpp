#include "ZerbatSQL/sync/cSincro.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sync/EsquemaSincro.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

using zbt::ado::EsClavePrimariaDuplicada;
using zbt::ado::EsConexionPerdida;
using zbt::ado::ValorSQL;
using zbt::recordset::Recordset;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

using zbt::vb::kCrLf;

QString PerdidaConexion(const char* lado) {
  return QStringLiteral("Ha perdido conexion con la Base de Datos << ") + QLatin1String(lado) + QStringLiteral(" >> ") +
         kCrLf + QStringLiteral("Intente cuando se reestablezca la conexion");
}

void Avisar(const QString& texto, Icon icono = Icon::None) { zbt::ui::message(texto, Buttons::Ok, icono); }

int Columna(const Recordset& rs, const QString& nombre) {
  for (int i = 0; i < rs.fieldCount(); ++i)
    if (rs.fields().at(i).name.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Both sides must give the same columns in the same order, names compared exactly.
bool MismasColumnas(const Recordset& a, const Recordset& b) {
  if (a.fieldCount() != b.fieldCount()) return false;
  for (int i = 0; i < a.fieldCount(); ++i)
    if (a.fields().at(i).name != b.fields().at(i).name) return false;
  return true;
}

}  // namespace

cSincro::cSincro(std::shared_ptr<Sesion> sesion, QObject* parent) : QObject(parent), sesion_(std::move(sesion)) {
  NombreBDNodo = sesion_->BDOrigen.trimmed();
  NomUsuario = sesion_->UsuarioActivo;
  setEDMASTER(sesion_->fmED);
}

cSincro::~cSincro() {
  RsVSok = false;
  RsVS.reset();
}

void cSincro::setEDMASTER(zbt::ado::ZbtADO* ed) {
  edMaster_ = ed;
  if (ed && ed->CN()) {
    const auto& p = ed->CN()->Parametros();
    UsuarioBD = p.usuario;
    ClaveBD = p.clave;
    PuertoBD = QString::number(p.puerto);
  } else {
    UsuarioBD = sesion_->UsuarioBD;
    ClaveBD = sesion_->ClaveBD;
    PuertoBD = Programa().PuertoBD.isEmpty() ? QStringLiteral("3306") : Programa().PuertoBD;
  }
}

void cSincro::Estado(const QString& texto) {
  MensajeEstado(texto, 1);
  emit MsgStatus(texto);
}

void cSincro::ListarNodos(QComboBox* cmb) {
  if (!edMaster_) return;
  const QString sql = QStringLiteral(
      "SELECT IdPuesto, Nombre, IP_Nodo, NombreBD FROM puestos WHERE IP_Nodo <> 'LOCAL' ORDER BY IdPuesto;");
  auto rs = edMaster_->OpenRS(sql);
  if (!rs) {
    MsgBoxPersonal(QStringLiteral("Error abriendo el DataSet"),
                   QStringLiteral("Ocurrio el error ") + QString::number(edMaster_->LastErrorNumber()) +
                       QStringLiteral(": ") + edMaster_->LastErrorDesc() + kCrLf + kCrLf +
                       QStringLiteral("Para ver la Sentencia SQL haga click en el Logo"),
                   QStringLiteral("Aceptar"), 0, 0, 0, 0, sql);
    return;
  }
  if (rs->recordCount() == 0) return;
  rsNodos_ = rs;
  if (!cmb) return;
  cmb->clear();
  cmb->addItems(NombresNodos());
  if (cmb->count() > 0) cmb->setCurrentIndex(0);
}

QStringList cSincro::NombresNodos() const {
  QStringList n;
  if (!rsNodos_) return n;
  for (qint64 i = 0; i < rsNodos_->recordCount(); ++i) n << rsNodos_->valueAt(i, 1).toString();
  return n;
}

// The chosen node's own database: its NombreBD with "{YYYY}" as this year;
// BD_ORIGEN only for a node that names none.
QString cSincro::NombreNodo(int IdxNodo) const {
  const QVariant nombre = rsNodos_->valueAt(IdxNodo, 3);
  if (!nombre.isValid() || nombre.toString().trimmed().isEmpty()) return sesion_->BDOrigen.trimmed();
  QString n = nombre.toString();
  n.replace(QStringLiteral("{YYYY}"), QString::number(QDate::currentDate().year()));
  return n.trimmed();
}

bool cSincro::ConectarNodo(int IdxNodo) {
  if (!rsNodos_ || IdxNodo < 0 || IdxNodo >= rsNodos_->recordCount()) return false;
  rsNodos_->setAbsolutePosition(IdxNodo + 1);
  Estado(QStringLiteral("Estableciendo conexion con el NODO ") + rsNodos_->value(1).toString());
  NombreBDNodo = NombreNodo(IdxNodo);
  if (NombreBDNodo.isEmpty()) return false;
  return edNodo_.AbrirCN(bdNodo_, zbt::ado::kMySQL50, rsNodos_->value(2).toString().trimmed(), NombreBDNodo, UsuarioBD,
                         ClaveBD, PuertoBD);
}

void cSincro::BuscarCambios(const QString& OpcionOD, int IdxNodo) {
  NoEncontrados.clear();
  QString tipo = sesion_->TipoServidorActivo.trimmed().toUpper();
  if (tipo.isEmpty()) tipo = QStringLiteral("MASTER");
  if (tipo != QLatin1String("MASTER") || !edMaster_) return;
  if (!rsNodos_ || IdxNodo < 0 || IdxNodo >= rsNodos_->recordCount()) {
    Estado(QStringLiteral("No hay un NODO seleccionado"));
    return;
  }
  if (zbt::ui::message(QStringLiteral("Esta seguro que Desea << Enviar y Recibir Cambios >> ahora"), Buttons::YesNo,
                       Icon::None, QStringLiteral("Advertencia")) != Answer::Yes)
    return;
  Procesando = true;
  struct AlTerminar {
    cSincro* s;
    ~AlTerminar() {
      s->Procesando = false;
      s->AvisarNoEncontrados();
    }
  } alTerminar{this};

  if (!ConectarNodo(IdxNodo)) {
    const QString texto = QStringLiteral("No se pudo conectar al NODO ") + rsNodos_->valueAt(IdxNodo, 1).toString();
    if (OpcionOD.isEmpty())
      Estado(texto);
    else
      Avisar(texto);
    return;
  }
  const auto cfg = edMaster_->OpenRS(QStringLiteral("SELECT * FROM sincrobd ORDER BY Orden;"));
  if (!cfg) {
    Avisar(QStringLiteral("No se pudo consultar la tabla de Sincronización"), Icon::Information);
    return;
  }
  if (cfg->recordCount() == 0) {
    Estado(QStringLiteral("Proceso terminado."));
    return;
  }
  if (OpcionOD == QLatin1String("TODO")) {
    Avisar(QStringLiteral("Esta funcion esta en Desarrollo"));
    return;
  }
  try {
    for (Recordset& fila : eachRow(*cfg)) {
      TablaSincro t;
      if (!PrepararTabla(fila, t)) continue;
      Estado(QStringLiteral("Actualizando ") + t.nombre + QStringLiteral("... << ") + t.direccion + QStringLiteral(" >>"));
      const QString sql = SentenciaCambios(t);
      if (Programa().EnDepuracion) MostrarTexto(sql);
      const auto rsNodo = edNodo_.OpenRS(sql);
      const auto rsMaster = edMaster_->OpenRS(sql);
      if (!rsNodo || !rsMaster) {
        Avisar(QStringLiteral("No se pudieron obtener registros para sincronizar"), Icon::Information);
        return;
      }
      if (!MismasColumnas(*rsNodo, *rsMaster)) {
        Avisar(QStringLiteral("Las tablas Origen y Destino son Diferentes"));
        return;
      }
      t.idxLlave = Columna(*rsNodo, t.llave);
      t.idxSinc = Columna(*rsNodo, QStringLiteral("Sinc"));
      t.idxIdSinc = Columna(*rsNodo, QStringLiteral("IdSinc"));
      if (t.idxSinc < 0 || t.idxIdSinc < 0) {
        Avisar(QStringLiteral("La tabla << ") + t.nombre + QStringLiteral(" >> no tiene las columnas Sinc e IdSinc"));
        continue;
      }
      if (t.direccion == QLatin1String("NODO-MASTER"))
        SincOD(t, *rsNodo, edNodo_, *edMaster_);
      else if (t.direccion == QLatin1String("MASTER-NODO"))
        SincOD(t, *rsMaster, *edMaster_, edNodo_);
      if (Cancelar) return;
    }
  } catch (const std::exception& e) {
    zbt::ui::message(QStringLiteral("Ocurrio el error: ") + QString::fromUtf8(e.what()), Buttons::Ok, Icon::Critical,
                     QStringLiteral("Error inesperado [Sub BuscarCambios]"));
    return;
  }
  Estado(QStringLiteral("Proceso terminado."));
}

// The row of sincrobd with its names checked: the table on both sides and
// its key (a column that alone is a unique key) on the master. A row that fails is told and passed over.
bool cSincro::PrepararTabla(Recordset& cfg, TablaSincro& t) {
  const QString pedida = cfg.value(QStringLiteral("NomTabla")).toString().trimmed();
  const QString llave = cfg.value(QStringLiteral("NomLlave")).toString().trimmed();
  t.direccion = cfg.value(QStringLiteral("Origen")).toString().trimmed().toUpper() + QLatin1Char('-') +
                cfg.value(QStringLiteral("Destino")).toString().trimmed().toUpper();
  const QString filtro = cfg.value(QStringLiteral("Filtro")).toString();
  t.filtro = filtro.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + filtro + QStringLiteral(")");
  t.nombre = TablaEnEsquema(*edMaster_, pedida);
  if (t.nombre.isEmpty() || TablaEnEsquema(edNodo_, pedida).isEmpty()) {
    Avisar(QStringLiteral("La tabla << ") + pedida + QStringLiteral(" >> de la lista de Sincronizacion no existe en ") +
           (t.nombre.isEmpty() ? QStringLiteral("el MASTER") : QStringLiteral("el NODO")));
    return false;
  }
  t.llave = LlaveEnEsquema(*edMaster_, t.nombre, llave);
  if (t.llave.isEmpty()) {
    Avisar(QStringLiteral("La columna llave << ") + llave + QStringLiteral(" >> no es la llave de la tabla << ") +
           t.nombre + QStringLiteral(" >>"));
    return false;
  }
  return true;
}

void cSincro::SincOD(const TablaSincro& t, Recordset& RsO, zbt::ado::ZbtADO& EDO, zbt::ado::ZbtADO& EDD) {
  const long total = static_cast<long>(RsO.recordCount());
  if (total == 0) return;
  emit InicioGrupo(t.nombre, total);
  long pos = 0;
  for (Recordset& fila : eachRow(RsO)) {
    switch (EnviarFila(t, fila, EDO, EDD, ++pos)) {
      case Fin::Siguiente:
      case Fin::Marcar: break;
      case Fin::TerminarTabla: return;
      case Fin::TerminarCorrida: Cancelar = true; return;
    }
    if (Cancelar) return;
  }
  emit FinalGrupo(total);
}

// A row is sent in steps: its statement is built; the window hears which
// row it is (and may ask to stop); the statement is written at the
// destination; the row is marked at its origin. A statement the server
// refuses is told by the messages of the write and the marking. Anything
// else a step raises is an unexpected failure, told on the one error prompt
// with the statement behind the logo: "Reintentar" runs the step again,
// "Ignorar" goes on with the next step, "Abortar" leaves the table (its
// remaining rows wait for the next run) and the run goes on with the next
// table. A row whose statement could not be built has nothing to write and
// stays unmarked, as does a row whose marking failed: the next run sends it
// again.
cSincro::Fin cSincro::EnviarFila(const TablaSincro& t, Recordset& RsO, zbt::ado::ZbtADO& EDO, zbt::ado::ZbtADO& EDD,
                                 long pos) {
  using zbt::ui::StepResult;
  QString sql;
  switch (PasoFila(SentenciaCambios(t), [&] { sql = SentenciaEscritura(t, RsO); })) {
    case StepResult::Done: break;
    case StepResult::Ignored: return Fin::Siguiente;
    default: return Fin::TerminarTabla;
  }
  const StepResult aviso = PasoFila(sql, [&] {
    QCoreApplication::processEvents();
    emit ItemGrupo(pos);
    if (Programa().EnDepuracion) MostrarTexto(sql);
  });
  if (aviso != StepResult::Done && aviso != StepResult::Ignored) return Fin::TerminarTabla;
  if (sql.isEmpty()) return Fin::Siguiente;
  Fin escrita = Fin::Siguiente;
  switch (PasoFila(sql, [&] { escrita = Escribir(t, RsO, EDD, sql); })) {
    case StepResult::Done: break;
    case StepResult::Ignored: return Fin::Siguiente;
    default: return Fin::TerminarTabla;
  }
  if (escrita != Fin::Marcar) return escrita;
  if (Cancelar) return Fin::Siguiente;
  bool marcada = false;
  switch (PasoFila(SentenciaMarca(t, RsO), [&] { marcada = MarcarOrigen(t, RsO, EDO); })) {
    case StepResult::Done: return marcada ? Fin::Siguiente : Fin::TerminarCorrida;
    case StepResult::Ignored: return Fin::Siguiente;
    default: return Fin::TerminarTabla;
  }
}

// The write of a row's statement at the destination, with the questions and
// messages of a refused write. Marcar when the row is to be marked at its
// origin: written, or its twin at the destination kept by the user's choice.
cSincro::Fin cSincro::Escribir(const TablaSincro& t, Recordset& RsO, zbt::ado::ZbtADO& EDD, const QString& sql) {
  const bool cambio = EstadoSinc(t, RsO) == QLatin1String("M");
  const QString noEncontrado = t.nombre + QStringLiteral(": ") + TextoLlave(t, RsO);
  // A changed row without an identity would match every row at the
  // destination that was never synchronised.
  if (cambio && RsO.value(t.idxIdSinc).toString().isEmpty()) {
    NoEncontrados << noEncontrado;
    return Fin::Siguiente;
  }
  long filas = 0;
  if (!EDD.ExecuteSQL(sql, filas)) {
    const long n = EDD.LastErrorNumber();
    if (EsConexionPerdida(n)) {
      Avisar(PerdidaConexion("Destino"));
      return Fin::TerminarCorrida;
    }
    if (cambio || !EsClavePrimariaDuplicada(n)) {
      Avisar(QStringLiteral("Este registro no se pudo insertar") + kCrLf + EDD.LastErrorDesc());
      return Fin::TerminarTabla;
    }
    if (zbt::ui::message(QStringLiteral("Este registro no se pudo insertar porque generaria entradas duplicadas ") + kCrLf +
                             QStringLiteral("¿Desea reemplazar el Registro?"),
                         Buttons::YesNo) == Answer::Yes &&
        !EDD.ExecuteSQL(SentenciaReemplazo(sql))) {
      const long r = EDD.LastErrorNumber();
      if (EsConexionPerdida(r)) {
        Avisar(PerdidaConexion("Destino"));
        return Fin::TerminarCorrida;
      }
      Avisar(EsClavePrimariaDuplicada(r)
                 ? QStringLiteral("Este registro no se pudo insertar porque generaria entradas duplicadas ") + kCrLf +
                       QStringLiteral("Consulte a Soporte Tecnico")
                 : QStringLiteral("Este registro no se pudo insertar") + kCrLf + EDD.LastErrorDesc());
      return Fin::TerminarTabla;
    }
  } else if (cambio && filas == 0) {
    NoEncontrados << noEncontrado;
    return Fin::Siguiente;
  }
  return Fin::Marcar;
}

// One step of a row. What it raises goes to the one error prompt, titled as
// the exchange's unexpected failures are, the statement behind the logo.
zbt::ui::StepResult cSincro::PasoFila(const QString& sql, const std::function<void()>& paso) {
  zbt::ui::StepOptions opciones;
  opciones.title = QStringLiteral("Error inesperado [Sub SincroOD]");
  return zbt::ui::runStep(
      [&]() -> std::optional<zbt::ui::StepError> {
        try {
          paso();
          return std::nullopt;
        } catch (const zbt::vb::VbError& e) {
          return zbt::ui::StepError{e.number(), e.description(), sql};
        } catch (const std::exception& e) {
          return zbt::ui::StepError{zbt::vb::kInvalidCall, QString::fromUtf8(e.what()), sql};
        }
      },
      opciones);
}

bool cSincro::MarcarOrigen(const TablaSincro& t, Recordset& RsO, zbt::ado::ZbtADO& EDO) {
  if (EDO.ExecuteSQL(SentenciaMarca(t, RsO))) return true;
  if (EsConexionPerdida(EDO.LastErrorNumber()))
    Avisar(PerdidaConexion("Origen"));
  else
    Avisar(QStringLiteral("Ocurrio un error mientras intentaba marcar un registro << Origen >> como Sincronizado") +
           kCrLf + EDO.LastErrorDesc() + kCrLf + QStringLiteral("Consulte a Soporte Tecnico"));
  return false;
}

void cSincro::AvisarNoEncontrados() {
  if (NoEncontrados.isEmpty()) return;
  Avisar(QStringLiteral("Estos registros cambiados no tienen un registro con su IdSinc en el destino y quedaron sin "
                        "sincronizar:") +
             kCrLf + NoEncontrados.join(kCrLf),
         Icon::Exclamation);
}
