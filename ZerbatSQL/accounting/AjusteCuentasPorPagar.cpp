/*
 * Finds the transactions of a fixed period that do not balance in local currency and adds one
 * balancing line to each. The click handler checks the user and the authorisation, then the
 * adjustment reads the candidates and writes their lines inside one transaction. The sums are done
 * by the server in the candidates' query, so the loop only copies its columns into the inserts.
 */
#include "ZerbatSQL/accounting/AjusteCuentasPorPagar.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"

using zbt::ado::Literal;
using zbt::ado::ValorSQL;

// A debit of 10 at 2000.5 against a credit of 20000 at 1 leaves Diferencia 5, which becomes
// Credito 5 and Debito 0; a difference of -5 gives Debito 5 instead. LIKE also picks accounts that
// merely contain 221005, and for these alone Tercero is ''. The upper date is exclusive, so 31
// March counts whatever its time.
QString SentenciaCandidatosCPE() {
  // The accounts are tested line by line (not on the joined list, which the
  // server cuts at its length limit). A difference at a rate holds more
  // decimals than an amount column: the line takes it to the column's four,
  // and what is left below them is no difference (a second run would only
  // add lines of 0).
  return QStringLiteral(
      "SELECT c.*, IF(c.Diferencia < 0, -c.Diferencia, 0) AS Debito, IF(c.Diferencia >= 0, c.Diferencia, 0) AS Credito FROM ("
      "SELECT t.TipoComprobante, t.Fecha, d.CodTransaccion, IFNULL(MAX(IF(d.Cuenta = '221005', d.Tercero, NULL)), '') AS Tercero, "
      "SUM(d.Debito * d.Cambio) AS Debitos, SUM(d.Credito * d.Cambio) AS Creditos, "
      "ROUND(SUM((d.Debito - d.Credito) * d.Cambio), 4) AS Diferencia, GROUP_CONCAT(d.Cuenta) AS Ctas, t.Orden, "
      "SUM(d.Cuenta LIKE '%221005%') AS LineasCPE "
      "FROM transacciones t JOIN diario d ON t.IdTransaccion = d.CodTransaccion "
      "WHERE t.Fecha >= '2010-01-01' AND t.Fecha < '2010-04-01' AND t.TipoComprobante <> 'IN' "
      "GROUP BY d.CodTransaccion) c WHERE c.LineasCPE > 0 AND ABS(c.Diferencia) > 0 ORDER BY c.Orden");
}

bool AjustarCuentasPorPagar(zbt::ado::ZbtADO& ed) {
  const auto candidatos = ed.OpenRS(SentenciaCandidatosCPE());
  if (!candidatos) {
    MensajeEstado(QStringLiteral("Ocurrio el error %1: %2").arg(ed.LastErrorNumber()).arg(ed.LastErrorDesc()));
    return false;
  }
  zbt::ado::TransaccionADO t(ed);
  auto fallo = [&] {
    // The error is read before the rollback, which talks to the same connection and could replace
    // it.
    const zbt::ui::StepError e = zbt::ado::ErrorDelEntorno(ed);
    t.Deshacer();
    zbt::ui::message(zbt::ui::errorPromptText(e), zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical,
                     QStringLiteral("Ajustar CPE"));
    return false;
  };
  if (!t.Iniciada()) return fallo();
  if (candidatos->recordCount() == 0) return true;
  for (candidatos->moveFirst(); !candidatos->eof(); candidatos->moveNext()) {
    // The number from TablaConsec serves twice: as Orden and as the tail of Asiento, so
    // transaction T1 with number 57 gets T1-57. Zero or less means no number was obtained and
    // undoes the whole run.
    const long n = ed.TablaConsec(QStringLiteral("diario"));
    const QString cod = candidatos->value(u"CodTransaccion").toString();
    if (n <= 0 ||
        !ed.ExecuteSQL(QStringLiteral("INSERT INTO diario (CodTransaccion, Cuenta, Debito, Credito, Cambio, Tercero, Orden, Asiento) "
                                      "VALUES (%1, '421020', %2, %3, 1, %4, %5, %6)")
                           .arg(ValorSQL(cod), Literal(candidatos->value(u"Debito")), Literal(candidatos->value(u"Credito")),
                                ValorSQL(candidatos->value(u"Tercero").toString()))
                           .arg(n)
                           .arg(ValorSQL(cod + QLatin1Char('-') + QString::number(n)))))
      return fallo();
  }
  // A commit that fails takes the same path as a refused line: told, undone and false.
  return t.Confirmar() || fallo();
}

void cmdACPE_Click(frmMaestro& v) {
  const auto sesion = v.Contexto().sesion;
  if (!sesion || sesion->UsuarioActivo != QLatin1String("root")) return;
  // A result of 0 is a refusal and ends the routine before any data is read.
  if (AutorizarProcedimiento(*sesion, QStringLiteral("XXX"), 5, QStringLiteral("{root}"), QStringLiteral("FORZARAUT"),
                             QStringLiteral("Esta rutina es para Ajustar la Cuenta por Pagar en moneda extrangera"),
                             QStringLiteral("BD")) == 0)
    return;
  AjustarCuentasPorPagar(*v.Botones->EntornoDatos());
}
