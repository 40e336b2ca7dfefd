/*
 * Runs two independent lookups on the caller's data environment, quoting each key through
 * ValorSQL; the first reads and closes its recordset, the second hands its own to the caller.
 */
#include "ZerbatSQL/general/ComprobanteContable.h"

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ZbtADO;

QString LeerComprobanteContable(ZbtADO& ED, const QString& TipoDoc, QString& Vista) {
  // Cleared before the query so an "ERROR" return cannot leave the view of an earlier call.
  Vista.clear();
  ZbtADO* ed = &ED;
  const QString sql = QStringLiteral(
                          "SELECT IdComprobante, SubModulo GrupoDatos, GrupoContab,  IF(ISNULL(VistaContab) OR "
                          "TRIM(VistaContab) = '', '', CONCAT(VistaContab, '_Ind')) Vista FROM comprobantes WHERE "
                          "IdComprobante = %1")
                          .arg(zbt::ado::ValorSQL(TipoDoc));
  // The columns older databases lack are added by the login's schema repair.
  const auto rs = ed->OpenRS(sql, 1, 3);
  if (!rs || rs->recordCount() < 1) return QStringLiteral("ERROR");
  const QVariant grupo = rs->value(QStringLiteral("GrupoContab"));
  Vista = rs->value(QStringLiteral("Vista")).toString();
  rs->close();
  // A Null group gives "", which stays distinct from "ERROR".
  return grupo.isValid() ? grupo.toString() : QString();
}

zbt::recordset::RecordsetPtr AbrirSubtotalItems(ZbtADO& ED, const QString& LlaveDoc) {
  ZbtADO* ed = &ED;
  // The GROUP BY is what yields no row for a document without items; a bare SUM would give one
  // Null row.
  const QString sql = QStringLiteral(
                          "SELECT i.docrelacionado, SUM(i.cant *  i.valorunit) as subtot FROM itemssalidas i WHERE "
                          "i.DocRelacionado =%1 GROUP BY i.docrelacionado ;")
                          .arg(zbt::ado::ValorSQL(LlaveDoc));
  return ed->OpenRS(sql, 2, 3, false, true);
}
