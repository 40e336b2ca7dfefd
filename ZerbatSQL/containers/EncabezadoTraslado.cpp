/*
 * Writes the entry header of a transfer before its link to the exit document, and feeds exit
 * documents one by one to a callback, leaving the transaction and its undoing to the caller.
 */
#include "ZerbatSQL/containers/EncabezadoTraslado.h"

#include "ZerbatSQL/containers/SentenciasTraslado.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/RowRange.h"

using zbt::ado::ValorSQL;

bool InsertarEncabezadoTR(zbt::ado::ZbtADO& ed, const Sesion& sesion, const zbt::recordset::Recordset& RsDS,
                          const QString& numero, const QString& IdDocEnt, const QString& conte, long orden) {
  const int destino = RsDS.value(QStringLiteral("PtoDes")).toInt();
  const QString sal = ValorSQL(RsDS.value(QStringLiteral("IdDocSal")).toString());
  const QString sql = SentenciasTraslado::Encabezado(
      ValorSQL(numero), ValorSQL(FechaSQL(sesion.FechaPrograma)), ValorSQL(RsDS.value(QStringLiteral("Tercero")).toString()),
      ValorSQL(sesion.MesActivo), destino, ValorSQL(IdDocEnt), sal, ValorSQL(conte), ValorSQL(sesion.PeriodoActivo), orden);
  // Turned off after the first statement, so a run over many documents does not show a text for
  // each one.
  if (Programa().EnDepuracion) {
    MostrarTexto(sql);
    Programa().EnDepuracion = false;
  }
  // A header statement that ran but inserted no row counts as a failure, so no link is written for
  // an entry that does not exist.
  long filas = 0;
  if (!ed.ExecuteSQL(sql, filas) || filas == 0) return false;
  return ed.ExecuteSQL(SentenciasTraslado::NuevoEnlace(ValorSQL(IdDocEnt), sal, destino, sesion.PuestoActivo));
}

void RecorrerDocumentos(zbt::recordset::Recordset& docs,
                        const std::function<bool(zbt::recordset::Recordset&)>& porDocumento) {
  // Taken once before the walk; with three documents the bar goes from "Registro 1 de 3" to
  // "Registro 3 de 3".
  const QString total = QString::number(docs.recordCount());
  qint64 n = 0;
  for (zbt::recordset::Recordset& fila : zbt::recordset::eachRow(docs)) {
    MensajeEstado(QStringLiteral("Registro ") + QString::number(++n) + QStringLiteral(" de ") + total);
    if (!porDocumento(fila)) break;
  }
}
