// Recordsets of the data environment: rows fetched straight into the
// recordset's columns, and the writer of updatable ones.
#include "libs/ZbtAdoDB/EscritorADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/MariaDbTypes.h"

#include <mysql.h>

#include <QPointer>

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

// A read sent ahead: its recordset and reader live here until it is read.
// Sent on cn (null when it could not be sent: the read then runs whole).
struct ZbtADO::LecturaEnviada {
  LecturaEnviada(const QString& texto, ConexionPtr conexion)
      : sql(texto), rs(Recordset::create()), llenado(*rs, texto), cn(std::move(conexion)) {}
  // A read left behind is still read to its end: the connection's reader
  // lives here.
  ~LecturaEnviada() {
    if (cn && cn->Enviada()) cn->Recoger();
  }

  QString sql;
  RecordsetPtr rs;
  Llenado llenado;
  ConexionPtr cn;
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

std::shared_ptr<ZbtADO::LecturaEnviada> ZbtADO::NuevaLectura(const QString& sql) {
  return std::make_shared<LecturaEnviada>(sql, nullptr);
}

void ZbtADO::LeerAlAbrir(LecturaEnviada& lectura, const ConexionPtr& cn) {
  lectura.cn = cn;
  cn->Enviar(lectura.sql, lectura.llenado.lector);
  cn->CompletarEnviada();
}

QString ZbtADO::EnviadaSinRecibir() const { return enviada_ ? enviada_->sql : QString(); }

void ZbtADO::EnviarRS(const QString& SQL) {
  DescartarRS();
  // What the environment would refuse is not sent: the read runs it whole
  // and so refuses it as OpenRS does.
  const bool enviar = cn_ && cn_->Abierta() && !transaccionPerdida_ && !cortadaEnTransaccion_;
  enviada_ = std::make_shared<LecturaEnviada>(SQL, enviar ? cn_ : nullptr);
  if (enviar) cn_->Enviar(SQL, enviada_->llenado.lector);
}

// The rows still come off the connection, and the windows turn meanwhile as
// for any statement; what the read would have said is not kept.
void ZbtADO::DescartarRS() {
  const std::shared_ptr<LecturaEnviada> e = std::move(enviada_);
  if (e && e->cn && e->cn->Enviada()) e->cn->Recoger([this](const AvanceSentencia& avanzar) { ejecucion_.Esperar(avanzar); });
}

RecordsetPtr ZbtADO::RecibirRS(int LockType, int CursorType) {
  const std::shared_ptr<LecturaEnviada> e = std::move(enviada_);
  if (!e) {
    LimpiarError();
    FijarError(kErrorServidor, QStringLiteral("No hay una consulta enviada que leer"), {});
    return nullptr;
  }
  // Not sent, or the environment's connection changed since: the read runs now.
  if (!e->cn || e->cn != cn_ || !cn_->Abierta()) return OpenRS(e->sql, LockType, CursorType);
  LimpiarError();
  const ConexionPtr cn = cn_;
  const auto recoger = [cn](const EsperaServidor& espera) { return cn->Recoger(espera); };
  const bool ok = Correr(*cn, e->sql, QStringLiteral("SELECT"), e->llenado.lector, nullptr, !transaccion_, recoger);
  if (!e->llenado.Terminar(ok)) {
    if (errorNumero_ == 0) FijarError(kErrorServidor, QStringLiteral("La sentencia no devolvio registros"), e->sql);
    return nullptr;
  }
  return Abierto(e->rs, e->sql, LockType, CursorType);
}

void ZbtADO::EnviarSQL(const QString& SQL) {
  DescartarRS();
  const bool enviar = cn_ && cn_->Abierta() && !transaccionPerdida_ && !cortadaEnTransaccion_;
  enviada_ = std::make_shared<LecturaEnviada>(SQL, enviar ? cn_ : nullptr);
  // A write gives no rows: nothing reads them (the connection keeps the
  // reader it is given until the answer is collected).
  static const LectorResultado sinLector;
  if (enviar) cn_->Enviar(SQL, sinLector);
}

bool ZbtADO::RecibirSQL() {
  const std::shared_ptr<LecturaEnviada> e = std::move(enviada_);
  if (!e) {
    LimpiarError();
    FijarError(kErrorServidor, QStringLiteral("No hay una sentencia enviada que recibir"), {});
    return false;
  }
  // Not sent, or the environment's connection changed since: the write runs
  // now, refused as ExecuteSQL would refuse it.
  if (!e->cn || e->cn != cn_ || !cn_->Abierta()) return ExecuteSQL(e->sql);
  LimpiarError();
  const ConexionPtr cn = cn_;
  const auto recoger = [cn](const EsperaServidor& espera) { return cn->Recoger(espera); };
  return Correr(*cn, e->sql, {}, {}, nullptr, false, recoger);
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
