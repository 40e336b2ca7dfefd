// Numbering of the data environment: named counters, document identifiers and
// legal document numbers.
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"

#include <algorithm>

namespace zbt::ado {

// Numbers from consecutivos are drawn on a second connection, so they are not part of a
// transaction open on cn_: rolling that back does not return them. The connection is kept and
// reused while it is open and still on baseDatos_. It copies its parameters from cn_, so the
// caller must have passed ExigirConexion first.
Conexion* ZbtADO::ConexionContadores() {
  if (contadores_ && contadores_->Abierta() && contadores_->Parametros().baseDatos == baseDatos_)
    return contadores_.get();
  ParametrosConexion p = cn_->Parametros();
  p.baseDatos = baseDatos_;
  auto nueva = std::make_shared<Conexion>();
  ResultadoSQL r;
  ejecucion_.Ejecutar([&] { r = nueva->Abrir(p); });
  if (!r.ok) {
    FijarError(kSinConexion, TraducirError(r.codigo, r.mensaje).descripcion, {});
    return nullptr;
  }
  // Stored only once open, so a failed attempt never replaces what contadores_ held.
  contadores_ = nueva;
  return contadores_.get();
}

long ZbtADO::TablaConsec(const QString& NombreTabla) { return TablaConsec(NombreTabla, 1); }

// Reserves Cantidad consecutive numbers with one UPDATE and returns the first of them, or 0 on
// failure with the error set. A Cantidad below 1 counts as 1.
long ZbtADO::TablaConsec(const QString& NombreTabla, long Cantidad) {
  LimpiarError();
  Cantidad = std::max(1L, Cantidad);
  // LAST_INSERT_ID(expr) stores the new value and also reports it to this session as the insert
  // id. No second query is needed, so another session cannot slip in between writing and reading.
  const QString sql =
      QStringLiteral("UPDATE consecutivos SET Consecutivo = LAST_INSERT_ID(IFNULL(Consecutivo, 0) + %1) WHERE tabla = %2")
          .arg(Cantidad)
          .arg(ValorSQL(NombreTabla.trimmed()));
  if (!ExigirConexion(sql)) return 0;
  ResultadoSQL r;
  for (int intento = 0; intento < 2; ++intento) {
    Conexion* contadores = ConexionContadores();
    if (!contadores) return 0;
    if (Correr(*contadores, sql, QStringLiteral("UPDATE"), {}, &r, false)) break;
    // Only a lost connection earns the second try; any other error would just repeat.
    if (!EsConexionPerdida(errorNumero_)) return 0;
    contadores_.reset();  // a lost counter connection is opened anew once
  }
  if (!r.ok) return 0;
  // The UPDATE always changes the value, so zero rows means that no counter has this name.
  if (r.filasAfectadas == 0) {
    FijarError(kErrorServidor, QStringLiteral("No existe el consecutivo [%1] en la tabla consecutivos").arg(NombreTabla),
               sql);
    return 0;
  }
  // The insert id is the last number of the block. With Consecutivo at 41 and Cantidad 5, the row
  // becomes 46 and 42 is returned, leaving 42 to 46 to the caller.
  return static_cast<long>(r.idInsertado) - Cantidad + 1;
}

// Hands out numbers from a block held in memory and goes to the server only when the block is used
// up. Names differing only in case or outer spaces share a block.
long ZbtADO::ConsecReservado(const QString& NombreTabla) {
  LimpiarError();
  Reserva& r = reservas_[NombreTabla.trimmed().toLower()];
  // A block belongs to the database it was drawn from; after a change of database its remaining
  // numbers must not be used.
  if (r.restantes == 0 || r.base != baseDatos_) {
    const long primero = TablaConsec(NombreTabla, kBloqueReserva);
    // The reserve is left untouched on failure, so the next call tries again.
    if (primero == 0) return 0;
    r = Reserva{baseDatos_, primero, kBloqueReserva};
  }
  --r.restantes;
  return r.siguiente++;
}

// The number is drawn before the row is inserted, and on another connection, so a failed insert
// leaves a gap.
bool ZbtADO::NuevoDoc(const QString& Tercero, QString& IdDoc, const QString& Tabla, const QString& Prefijo) {
  const long numero = TablaConsec(QStringLiteral("Documentos"));
  return numero > 0 && RegistrarDoc(numero, Tercero, IdDoc, Tabla, Prefijo);
}

bool ZbtADO::RegistrarDoc(long numero, const QString& Tercero, QString& IdDoc, const QString& Tabla,
                          const QString& Prefijo) {
  // Pads to ten digits without cutting longer numbers: prefix "FV" and 42 give "FV0000000042".
  const QString id = Prefijo.trimmed() + QStringLiteral("%1").arg(numero, 10, 10, QChar(u'0'));
  const QString sql = QStringLiteral(
                          "INSERT INTO documentos (IdDocumento, Tabla, Orden, CodTercero, HechoPor, HechoElDia) "
                          "VALUES (%1, %2, %3, %4, %5, NOW())")
                          .arg(ValorSQL(id), ValorSQL(Tabla.trimmed()))
                          .arg(numero)
                          .arg(ValorSQL(Tercero), ValorSQL(usuario_));
  if (!ExecuteSQL(sql)) return false;
  IdDoc = id;
  return true;
}

// Unlike TablaConsec, this draws on cn_, inside the caller's transaction. On failure it returns an
// empty string with the reason in MsgError.
QString ZbtADO::NuevoComprobante(ZbtFuente* CMPBT, int IdSuc, int IdCaja, QString& MsgError) {
  LimpiarError();
  MsgError.clear();
  if (!CMPBT || !CMPBT->Existe()) {
    MsgError = QStringLiteral("No se ha indicado un tipo de comprobante valido");
    FijarError(kSinConexion, MsgError, {});
    return {};
  }
  const QString tipo = ValorSQL(CMPBT->ID());
  if (CMPBT->ManejaResoluciones()) {
    if (IdCaja < 0) {
      MsgError = QStringLiteral("Su cuenta de Usuario no tiene una Caja Asignada o la Caja no pertenece a este Puesto");
      FijarError(kSinConexion, MsgError, {});
      return {};
    }
    // One statement draws and locks: the row stays locked until the caller's
    // transaction ends, and its rollback gives the number back.
    const QString sql =
        QStringLiteral(
            "UPDATE resoluciones r JOIN cajas_res c ON r.ID = c.CodRes "
            "SET r.Consecutivo = LAST_INSERT_ID(IF(r.Consecutivo IS NULL, IFNULL(r.ConsecutivoIni, 1), r.Consecutivo + 1)) "
            "WHERE c.CodCaja = %1 AND c.TipDoc = %2 AND IFNULL(r.Activa, 0) <> 0 AND (r.ConsecutivoFin IS NULL OR "
            "IF(r.Consecutivo IS NULL, IFNULL(r.ConsecutivoIni, 1), r.Consecutivo + 1) <= r.ConsecutivoFin)")
            .arg(IdCaja)
            .arg(tipo);
    long filas = 0;
    // With ConsecutivoIni 100 and ConsecutivoFin 150, a Null Consecutivo gives 100 and 100 gives
    // 101; at 150 the WHERE matches no row.
    ResultadoSQL r;
    if (!ExigirConexion(sql) || !Correr(*cn_, sql, QStringLiteral("UPDATE"), {}, &r, false)) {
      MsgError = errorDesc_;
      return {};
    }
    filas = static_cast<long>(r.filasAfectadas);
    if (filas == 0) {
      MsgError = QStringLiteral("No hay una resolucion activa con numeros disponibles para el comprobante [%1] en la Caja %2")
                     .arg(CMPBT->ID())
                     .arg(IdCaja);
      FijarError(kErrorServidor, MsgError, sql);
      return {};
    }
    return QString::number(r.idInsertado);
  }
  // Prefix and format are read again only when the type was last prepared for another branch.
  if (CMPBT->Sucursal() != IdSuc) {
    QString aviso;  // the branch's prefix and format; a missing counter fails below
    CMPBT->ConfigConsec(CMPBT->Caja(), IdSuc, aviso);
  }
  const QString sql = QStringLiteral(
                          "UPDATE comprobantes_consec SET ValorActual = LAST_INSERT_ID(IFNULL(ValorActual, 0) + 1) "
                          "WHERE Comprobante = %1 AND Sucursal = %2")
                          .arg(tipo)
                          .arg(IdSuc);
  ResultadoSQL r;
  if (!ExigirConexion(sql) || !Correr(*cn_, sql, QStringLiteral("UPDATE"), {}, &r, false)) {
    MsgError = errorDesc_;
    return {};
  }
  if (r.filasAfectadas == 0) {
    MsgError = QStringLiteral("No se ha configurado el consecutivo del comprobante [%1] para la sucursal %2")
                   .arg(CMPBT->ID())
                   .arg(IdSuc);
    FijarError(kErrorServidor, MsgError, sql);
    return {};
  }
  // ValorActual holds the last number given, as the seed, the server's own
  // numbering function and the documents already saved read it.
  return CMPBT->Escribir(static_cast<qint64>(r.idInsertado));
}

}  // namespace zbt::ado
