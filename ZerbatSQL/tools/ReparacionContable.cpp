/*
 * Finds documents that lack a ledger posting, and repairs exit documents with a wrong date by
 * comparing their neighbours. The listing runs one query per family and writes both results to the
 * same log, entries first. The date repair goes row by row: it looks up the two neighbouring
 * documents, writes the agreed day inside a transaction, and then calls ContabDocum on the same
 * recordset row, so the posting comes after the corrected date.
 */
#include "ReparacionContable.h"

#include <optional>

#include "ZerbatSQL/accounting/PosteoPorVista.h"
#include "ZerbatSQL/accounting/cContabilidad.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/tools/LogComando.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

namespace {

using zbt::ado::ValorSQL;

using zbt::ado::LiteralFecha;

using zbt::vb::isNullOrEmpty;

// The documents of one family that lack their posting, as the list shows them.
QString SinContabilizar(const char* documentos, const char* items, const char* llave, const QDate& fechaPrograma) {
  // The LEFT JOIN with ISNULL keeps documents whose Transaccion is empty and also those that point
  // to a voucher that does not exist. Joining the items requires at least one; grouping by
  // DocRelacionado then folds them, so a document with three items gives one line instead of
  // three.
  return QStringLiteral("SELECT d.* FROM ((comprobantes c JOIN %1 d ON c.IdComprobante = d.TipoDocumento)"
                        "JOIN %2 i ON %3 = DocRelacionado)"
                        "LEFT JOIN transacciones t ON d.Transaccion = t.IdTransaccion "
                        "WHERE c.Interface AND d.Fecha < ")
             .arg(QLatin1String(documentos), QLatin1String(items), QLatin1String(llave)) +
         LiteralFecha(fechaPrograma, {u'/'}) +
         QStringLiteral(" AND ISNULL(t.IdTransaccion) GROUP BY DocRelacionado "
                        "ORDER BY d.Mes, d.Puesto, d.Fecha, TipoDocumento, d.Orden ");
}

void Listar(zbt::basic::ZbtLog& log, zbt::recordset::Recordset& rs) {
  for (zbt::recordset::Recordset& fila : zbt::recordset::eachRow(rs))
    log.RegistrarLog(zbt::vb::Format(fila.value(u"Fecha"), QStringLiteral("Short Date")) + QStringLiteral(" Pto. ") +
                     fila.value(u"Puesto").toString() + QStringLiteral("    FormaPago: ") +
                     zbt::vb::Format(fila.value(u"FormaPago"), QStringLiteral("00")) + QStringLiteral(" - ") +
                     fila.value(u"TipoDocumento").toString() + QStringLiteral(": ") +
                     fila.value(u"NumeroDoc").toString());
}

// The day of the 'TV' document next to a running order, within the working
// year; nothing (after its message) when there is none.
std::optional<QDate> Vecino(zbt::ado::ZbtADO& ed, const Sesion& sesion, qint64 orden, bool siguiente) {
  // The strict comparison on Orden leaves the document itself out, and sorting away from it with
  // LIMIT 1 takes the nearest. For order 120 with 'TV' documents at 117, 118 and 123, the previous
  // is 118 and the next 123. The year limit also skips a neighbour dated beyond it, so the search
  // goes on to the following one.
  const QString sql =
      siguiente ? QStringLiteral("SELECT * FROM documentossalida WHERE TipoDocumento = 'TV' AND Orden > %1 AND Fecha <= ")
                          .arg(orden) +
                      LiteralFecha(sesion.UltimoDiaAnio, {u'/'}) + QStringLiteral(" ORDER BY Orden LIMIT 1;")
                : QStringLiteral("SELECT * FROM documentossalida WHERE TipoDocumento = 'TV' AND Orden < %1 AND Fecha >= ")
                          .arg(orden) +
                      LiteralFecha(sesion.PrimerDiaAnio, {u'/'}) + QStringLiteral(" ORDER BY Orden DESC LIMIT 1;");
  const QString cual = siguiente ? QStringLiteral("Siguiente") : QStringLiteral("Anterior");
  const auto rs = ed.OpenRS(sql);
  if (!rs) {
    zbt::ui::message(QStringLiteral("No se puedo obtener Fecha ") + cual);
    return std::nullopt;
  }
  if (rs->recordCount() == 0 || isNullOrEmpty(rs->value(u"Fecha"))) {
    zbt::ui::message(QStringLiteral("No se puedo obtener La fecha ") + cual);
    return std::nullopt;
  }
  return rs->value(u"Fecha").toDateTime().date();
}

// The new day into the document and its row of docsalfechaerrada, both or neither.
bool CorregirFecha(zbt::ado::ZbtADO& ed, const QString& idDoc, const QDate& fecha) {
  const QString cambio =
      QStringLiteral(" SET Fecha = ") + LiteralFecha(fecha, {u'/'}) + QStringLiteral(" WHERE IdDocSal = ") + ValorSQL(idDoc);
  zbt::ado::TransaccionADO t(ed);
  // The chain stops at the first failure, so Confirmar is reached only after both updates
  // succeeded.
  return t.Iniciada() && ed.ExecuteSQL(QStringLiteral("UPDATE documentossalida") + cambio) &&
         ed.ExecuteSQL(QStringLiteral("UPDATE docsalfechaerrada") + cambio) && t.Confirmar();
}

}  // namespace

void ContabDocum(zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>& sesion,
                 const zbt::recordset::RecordsetPtr& Rs, const QString& GrupoDatos) {
  // This one comparison picks both the view and the key column, which have to belong to the same
  // family.
  const bool salidas = GrupoDatos.toUpper() == QLatin1String("SALIDAS");
  const auto r = ContabilizarPorVista(
      ed, sesion, salidas ? QStringLiteral("06ContabDS_IND") : QStringLiteral("06ContabDE_IND"),
      Rs->value(salidas ? QStringView(u"IdDocSal") : QStringView(u"IdDocEnt")).toString(), GrupoDatos, true);
  if (r.resultado == ResultadoPosteo::SinVista || r.resultado == ResultadoPosteo::NoAbrio)
    zbt::ui::message(QStringLiteral("Ocurrio un Error Abriendo el DataSet"));
  else if (r.resultado == ResultadoPosteo::NoContabilizado)
    zbt::ui::message(QStringLiteral("Este documento ya esta Aprobado. No se puede reprocesar su Contabilizacion"),
                     zbt::ui::Buttons::YesNo, zbt::ui::Icon::Exclamation, QStringLiteral("Documento Aprobado"));
}

void DocumentosSinContabilizar(zbt::ado::ZbtADO& ed, const Sesion& sesion) {
  if (sesion.NivelUsuario < 3) {
    zbt::ui::message(QStringLiteral("Usted no tiene privilegios suficientes para este procedimiento"));
    return;
  }
  const QString error = QStringLiteral("Hay un error en la Sentencia para obtener Documentos sin Contabilizar");
  const auto entradas =
      ed.OpenRS(SinContabilizar("documentosentrada", "itemsentradas", "IdDocEnt", sesion.FechaPrograma));
  if (!entradas) {
    zbt::ui::message(error);
    return;
  }
  // The list is shown even when it is empty: the user sees the command found nothing.
  zbt::basic::ZbtLog log;
  IniciarLogComando(log, sesion);
  Listar(log, *entradas);
  const auto salidas = ed.OpenRS(SinContabilizar("documentossalida", "itemssalidas", "IdDOcSal", sesion.FechaPrograma));
  if (salidas) {
    Listar(log, *salidas);
  } else {
    zbt::ui::message(error);
    // The entries already listed are still worth showing when the exits query fails; with none,
    // the user gets just the error.
    if (entradas->recordCount() == 0) return;
  }
  log.FinalizarLog(true);
}

void RevisarFechas(zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>& sesion) {
  const auto rs = ed.OpenRS(QStringLiteral("SELECT * FROM docsalfechaerrada ORDER BY Orden"));
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error mmientras Obtenia TVs con Fecha errada"));
    return;
  }
  // Reads through rs and not fila: both stand on the same row during the loop. A missing column
  // gives an empty text, so the message can still be built.
  auto texto = [&](QStringView campo) { return rs->fieldIndex(campo) >= 0 ? rs->value(campo).toString() : QString(); };
  for (zbt::recordset::Recordset& fila : zbt::recordset::eachRow(*rs)) {
    const QVariant orden = fila.value(u"Orden");
    if (isNullOrEmpty(orden)) {
      zbt::ui::message(QStringLiteral("No es posible determinar la Fecha para el Documento ") + texto(u"TipoDocumento") +
                       QStringLiteral(": ") + texto(u"NumeroDoc"));
      continue;
    }
    // Both neighbours are looked up before deciding, so a row lacking both gives two messages.
    // Each correction is committed before the next row, so a 'TV' document repaired at order 11
    // can already serve as the previous neighbour of order 12.
    const auto anterior = Vecino(ed, *sesion, orden.toLongLong(), false);
    const auto siguiente = Vecino(ed, *sesion, orden.toLongLong(), true);
    // With 5 March on both sides the document gets 5 March; with 5 and 6 March the day is
    // ambiguous and the row is left unchanged without a message.
    if (!anterior || !siguiente || *anterior != *siguiente) continue;
    if (!CorregirFecha(ed, fila.value(u"IdDocSal").toString(), *anterior)) continue;
    ContabDocum(ed, sesion, rs, QStringLiteral("SALIDAS"));
  }
}
