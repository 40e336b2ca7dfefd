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

bool ZbtADO::Llenar(Recordset& rs, const QString& sql, const QString& hilo, bool reconectarAut, bool enEsteHilo) {
  std::optional<recordset::RowAppender> filas;
  LectorResultado lector;
  lector.campos = [&](MYSQL_RES* res) {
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
  lector.fila = [&](MYSQL_ROW fila, const unsigned long* largos) { filas->addRaw(fila, largos); };
  const bool antes = directo_;
  directo_ = enEsteHilo;
  const bool ok = Correr(*cn_, sql, hilo, lector, nullptr, reconectarAut);
  directo_ = antes;
  if (!filas) return false;
  filas->finish();
  return ok;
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
