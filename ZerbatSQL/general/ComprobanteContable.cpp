#include "ZerbatSQL/general/ComprobanteContable.h"

#include <algorithm>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::ado::ZbtADO;

namespace {

// A column older databases lack: its ALTER, then the statements that fill it.
struct Reparacion {
  const char* columna;
  QStringList sentencias;
};

const Reparacion kReparaciones[] = {
    {"VistaContab",
     {QStringLiteral("ALTER TABLE `comprobantes` ADD COLUMN `VistaContab` VarChar(50) DEFAULT '' AFTER `SubModulo`;"),
      QStringLiteral("UPDATE comprobantes SET VistaContab = '06ContabDE' WHERE SubModulo = 'ENTRADAS';"),
      QStringLiteral("UPDATE comprobantes SET VistaContab = '06ContabDS' WHERE SubModulo = 'SALIDAS';"),
      QStringLiteral("UPDATE comprobantes SET SubModulo = 'CUENTASCOBRO', VistaContab = '06ContabCC' WHERE IdComprobante = 'TR';")}},
    {"GrupoContab",
     {QStringLiteral("ALTER TABLE `comprobantes` ADD COLUMN `GrupoContab` VarChar(50) DEFAULT '' AFTER `VistaContab`;"),
      QStringLiteral("UPDATE comprobantes SET GrupoContab = SubModulo;"),
      QStringLiteral("UPDATE comprobantes SET GrupoContab = 'CUENTASCOBROV' WHERE IdComprobante = 'CC';"),
      QStringLiteral("UPDATE comprobantes SET GrupoContab = 'CUENTASCOBRO' WHERE IdComprobante = 'TR';")}},
};

// When the failed query named one of the columns, adds every one of them that
// is missing, in order (GrupoContab goes after VistaContab). False when it
// named neither, or an ALTER failed (a server refusal is shown).
bool Reparar(ZbtADO& ed, const QString& desc) {
  const auto nombrada = [&](const Reparacion& r) { return desc.contains(QLatin1String(r.columna)); };
  if (std::none_of(std::begin(kReparaciones), std::end(kReparaciones), nombrada)) return false;
  for (const Reparacion& r : kReparaciones) {
    if (ed.ExisteCampo(QStringLiteral("comprobantes"), QLatin1String(r.columna))) continue;
    if (!ed.ExecuteSQL(r.sentencias.first())) {
      if (zbt::ado::EsErrorServidor(ed.LastErrorNumber()))
        zbt::ui::message(QStringLiteral("Ocurrio el error %1: %2").arg(ed.LastErrorNumber()).arg(ed.LastErrorDesc()));
      return false;
    }
    for (qsizetype i = 1; i < r.sentencias.size(); ++i) ed.ExecuteSQL(r.sentencias[i]);
  }
  return true;
}

}  // namespace

QString LeerComprobanteContable(ZbtADO& ED, const QString& TipoDoc, QString& Vista) {
  Vista.clear();
  ZbtADO* ed = &ED;
  const QString sql = QStringLiteral(
                          "SELECT IdComprobante, SubModulo GrupoDatos, GrupoContab,  IF(ISNULL(VistaContab) OR "
                          "TRIM(VistaContab) = '', '', CONCAT(VistaContab, '_Ind')) Vista FROM comprobantes WHERE "
                          "IdComprobante = %1")
                          .arg(zbt::ado::ValorSQL(TipoDoc));
  // One repair adds what is missing; a second failure is final.
  for (int intento = 0; intento < 2; ++intento) {
    const auto rs = ed->OpenRS(sql, 1, 3);
    if (rs) {
      if (rs->recordCount() < 1) return QStringLiteral("ERROR");
      const QVariant grupo = rs->value(QStringLiteral("GrupoContab"));
      Vista = rs->value(QStringLiteral("Vista")).toString();
      rs->close();
      return grupo.isValid() ? grupo.toString() : QString();
    }
    if (!Reparar(*ed, ed->LastErrorDesc())) break;
  }
  return QStringLiteral("ERROR");
}

zbt::recordset::RecordsetPtr AbrirSubtotalItems(ZbtADO& ED, const QString& LlaveDoc) {
  ZbtADO* ed = &ED;
  const QString sql = QStringLiteral(
                          "SELECT i.docrelacionado, SUM(i.cant *  i.valorunit) as subtot FROM itemssalidas i WHERE "
                          "i.DocRelacionado =%1 GROUP BY i.docrelacionado ;")
                          .arg(zbt::ado::ValorSQL(LlaveDoc));
  return ed->OpenRS(sql, 2, 3, false, true);
}
