// Recordsets of the data environment: rows fetched straight into the
// recordset's columns, and the writer of updatable ones.
#include "libs/ZbtAdoDB/EscritorADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/MariaDbTypes.h"

#include <mysql.h>

#include <QPointer>

#include <atomic>

#include <optional>

namespace zbt::ado {

using recordset::Recordset;
using recordset::RecordsetPtr;

// The reader that fills a recordset with a statement's rows.
struct ZbtADO::Llenado {
  Llenado(Recordset& destino, const QString& sql) : rs(destino) {
    lector.campos = [this, sql](MYSQL_RES* res) {
      const unsigned n = mysql_num_fields(res);
      const MYSQL_FIELD* campos = mysql_fetch_fields(res);
      recordset::FieldList lista;
      lista.reserve(n);
      for (unsigned i = 0; i < n; ++i) lista.push_back(recordset::fieldInfoFromMariaDb(campos[i]));
      filas.reset();  // the rows of a first try, lost with its connection, are shown and then dropped
      if (rs.isOpen()) rs.resetRows();  // a requery, or the second try after a reconnection
      else rs.open(lista, sql);
      filas.emplace(rs);
    };
    lector.fila = [this](MYSQL_ROW fila, const unsigned long* largos) { filas->addRaw(fila, largos); };
  }
  Llenado(const Llenado&) = delete;
  Llenado& operator=(const Llenado&) = delete;

  bool Terminar(bool ok) {
    if (!filas) return false;
    filas->finish();
    return ok;
  }

  Recordset& rs;
  std::optional<recordset::RowAppender> filas;
  LectorResultado lector;
};

// A statement sent ahead: its text, the connection it went out on (null
// when it could not be sent: it then runs whole at its taking) and, for a
// read, its recordset and reader. A read's rows are read off the connection
// and into the recordset by a worker while the caller works; the worker
// shares this state (so one let go past its limit never reaches a read
// already gone). The recordset is made here, on the caller's thread, and
// nothing listens to it until the read is taken, so filling it on the worker
// tells no one.
struct ZbtADO::LecturaEnviada {
  LecturaEnviada(const QString& texto, ConexionPtr conexion)
      : sql(texto), rs(Recordset::create()), llenado(*rs, texto), cn(std::move(conexion)) {}

  // The worker's part: the rows to their end, the recordset shown.
  void Leer() {
    resultado = cn->Recoger();
    if (resultado.ok && llenado.filas) llenado.filas->finish();
    leida = true;
  }

  QString sql;
  RecordsetPtr rs;
  Llenado llenado;
  ConexionPtr cn;
  ResultadoSQL resultado;
  std::atomic<bool> leida{false};
};

// What was sent and the worker reading it. A sent statement left behind is
// still read to its end: the connection's reader lives in it.
struct ZbtADO::EnvioPendiente {
  EnvioPendiente(const QString& texto, ConexionPtr conexion)
      : lectura(std::make_shared<LecturaEnviada>(texto, std::move(conexion))) {}
  ~EnvioPendiente() {
    const bool conTrabajador = static_cast<bool>(tarea);
    tarea.reset();  // a bounded wait: a worker still reading is let go with the read
    if (conTrabajador && !lectura->leida) return;
    if (lectura->cn && lectura->cn->Enviada()) lectura->cn->Recoger();
  }
  // The rows go to a worker once the statement is out.
  void LeerAparte() {
    tarea = EjecucionSinBloqueo::Adelantar([l = lectura] { l->Leer(); });
  }

  std::shared_ptr<LecturaEnviada> lectura;
  std::shared_ptr<EjecucionSinBloqueo::Adelantada> tarea;
};

bool ZbtADO::Llenar(Recordset& rs, const QString& sql, const QString& hilo, bool reconectarAut, bool enEsteHilo) {
  Llenado llenado(rs, sql);
  const bool antes = directo_;
  directo_ = enEsteHilo;
  const bool ok = Correr(*cn_, sql, hilo, llenado.lector, nullptr, reconectarAut);
  directo_ = antes;
  return llenado.Terminar(ok);
}

// A recordset just filled, given its lock, cursor, writer and requery.
RecordsetPtr ZbtADO::Abierto(const RecordsetPtr& rs, const QString& SQL, int LockType, int CursorType) {
  rs->setLockType(LockType == recordset::adLockUnspecified ? recordset::adLockReadOnly : LockType);
  rs->setCursorType(CursorType == recordset::adOpenUnspecified ? recordset::adOpenStatic : CursorType);
  if (rs->lockType() != recordset::adLockReadOnly) rs->setWriter(std::make_shared<EscritorADO>(this));
  QPointer<ZbtADO> yo(this);
  rs->setRequeryHandler([yo, SQL](Recordset& r) {
    // Requery changes a recordset that windows may be showing: it runs on
    // the calling thread.
    if (yo) yo->Llenar(r, SQL, QStringLiteral("SELECT"), !yo->transaccion_, true);
  });
  return rs;
}

RecordsetPtr ZbtADO::OpenRS(const QString& SQL, int LockType, int CursorType, bool /*Disconnected*/,
                            bool ReconectarAut) {
  LimpiarError();
  if (!ExigirConexion(SQL)) return nullptr;
  auto rs = Recordset::create();
  if (!Llenar(*rs, SQL, QStringLiteral("SELECT"), ReconectarAut && !transaccion_, false)) {
    if (errorNumero_ == 0) FijarError(kErrorServidor, QStringLiteral("La sentencia no devolvio registros"), SQL);
    return nullptr;
  }
  return Abierto(rs, SQL, LockType, CursorType);
}

void ZbtADO::EnviarRS(const QString& SQL) {
  DescartarRS();
  // What the environment would refuse is not sent: the read runs it whole
  // and so refuses it as OpenRS does.
  const bool enviar = cn_ && cn_->Abierta() && !transaccionPerdida_ && !cortadaEnTransaccion_;
  enviada_ = std::make_shared<EnvioPendiente>(SQL, enviar ? cn_ : nullptr);
  if (!enviar) return;
  cn_->Enviar(SQL, enviada_->lectura->llenado.lector);
  enviada_->LeerAparte();
}

// The rows still come off the connection, and the windows turn meanwhile as
// for any statement; what the read would have said is not kept.
void ZbtADO::DescartarRS() {
  const std::shared_ptr<EnvioPendiente> e = std::move(enviada_);
  if (!e) return;
  if (e->tarea) return ejecucion_.Recoger(*e->tarea);
  const ConexionPtr& cn = e->lectura->cn;
  if (cn && cn->Enviada()) cn->Recoger([this](const AvanceSentencia& avanzar) { ejecucion_.Esperar(avanzar); });
}

RecordsetPtr ZbtADO::RecibirRS(int LockType, int CursorType) {
  const std::shared_ptr<EnvioPendiente> e = std::move(enviada_);
  if (!e) {
    LimpiarError();
    FijarError(kErrorServidor, QStringLiteral("No hay una consulta enviada que leer"), {});
    return nullptr;
  }
  // The worker ends first: until then it holds the connection.
  if (e->tarea) ejecucion_.Recoger(*e->tarea);
  const std::shared_ptr<LecturaEnviada> l = e->lectura;
  // Not sent, or the environment's connection changed since: the read runs now.
  if (!l->cn || l->cn != cn_ || !cn_->Abierta() || !e->tarea) return OpenRS(l->sql, LockType, CursorType);
  LimpiarError();
  const auto leida = [l](const EsperaServidor&) { return l->resultado; };
  const bool ok = Correr(*cn_, l->sql, QStringLiteral("SELECT"), l->llenado.lector, nullptr, !transaccion_, leida);
  if (!l->llenado.Terminar(ok)) {
    if (errorNumero_ == 0) FijarError(kErrorServidor, QStringLiteral("La sentencia no devolvio registros"), l->sql);
    return nullptr;
  }
  return Abierto(l->rs, l->sql, LockType, CursorType);
}

void ZbtADO::EnviarSQL(const QString& SQL) {
  DescartarRS();
  const bool enviar = cn_ && cn_->Abierta() && !transaccionPerdida_ && !cortadaEnTransaccion_;
  enviada_ = std::make_shared<EnvioPendiente>(SQL, enviar ? cn_ : nullptr);
  // A write gives no rows: nothing reads them (the connection keeps the
  // reader it is given until the answer is collected), and its answer is
  // read at its taking.
  static const LectorResultado sinLector;
  if (enviar) cn_->Enviar(SQL, sinLector);
}

bool ZbtADO::RecibirSQL() {
  const std::shared_ptr<EnvioPendiente> e = std::move(enviada_);
  if (!e) {
    LimpiarError();
    FijarError(kErrorServidor, QStringLiteral("No hay una sentencia enviada que recibir"), {});
    return false;
  }
  if (e->tarea) ejecucion_.Recoger(*e->tarea);
  const std::shared_ptr<LecturaEnviada> l = e->lectura;
  // Not sent, or the environment's connection changed since: the write runs
  // now, refused as ExecuteSQL would refuse it.
  if (!l->cn || l->cn != cn_ || !cn_->Abierta()) return ExecuteSQL(l->sql);
  LimpiarError();
  const ConexionPtr cn = cn_;
  const auto recoger = [cn, l, leida = static_cast<bool>(e->tarea)](const EsperaServidor& espera) {
    return leida ? l->resultado : cn->Recoger(espera);
  };
  return Correr(*cn, l->sql, {}, {}, nullptr, false, recoger);
}

RecordsetPtr ZbtADO::ExecuteRS(const QString& StrSQL, long& NumRA, const QString& TipoSentencia) {
  LimpiarError();
  NumRA = 0;
  if (!ExigirConexion(StrSQL)) return nullptr;
  auto rs = Recordset::create();
  const bool conFilas = Llenar(*rs, StrSQL, TipoSentencia, false, false);
  if (errorNumero_ != 0 && errorNumero_ != kErrorIgnorado) return nullptr;
  if (conFilas) NumRA = static_cast<long>(rs->recordCount());
  return rs;
}

}  // namespace zbt::ado
