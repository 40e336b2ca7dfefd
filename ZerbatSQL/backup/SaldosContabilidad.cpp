// The ledger's opening balance ("CONTABILIDAD"): per branch one "IN"
// transaction "BALANCE INICIAL" with one line per account whose balance is at
// least half a unit, on the side of the account's nature; accounts kept in
// another currency take their rate from the balance over every branch.
#include "ZerbatSQL/backup/ConsultasSaldos.h"
#include "ZerbatSQL/backup/SaldosComunes.h"
#include "ZerbatSQL/backup/cCrearBD.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Currency.h"

using zbt::ado::Literal;
using zbt::ado::ValorSQL;
using zbt::recordset::eachRow;
using zbt::vb::Currency;

namespace {

// Both constants are built from the raw scaled integer, so half a unit and one unit are exact,
// with no floating-point step.
const Currency kMedio = Currency::fromRaw(Currency::kScale / 2);
const Currency kUno = Currency::fromRaw(Currency::kScale);

// Literal takes a QVariant, so the amount is wrapped to reach the insert text as a Currency.
QString Monto(Currency c) { return Literal(QVariant::fromValue(c)); }
Currency Absoluto(Currency c) { return c < Currency() ? -c : c; }

}  // namespace

// Returns an empty text when the balance is written and also when the user declines a reprocess;
// any other text is the error to show. SesionCierre, ED_Origen and ED_Destino are used without a
// null test, so they must be set before the call. One transaction on the new database spans every
// branch, so a failure in the third branch also undoes the first two.
QString cCrearBD::SaldosContabilidad() {
  const Sesion& sesion = *SesionCierre;
  zbt::ado::ZbtADO& destino = *ED_Destino;
  zbt::ado::TransaccionADO transaccion(destino);
  if (!transaccion.Iniciada()) return saldos::SinTransaccion(nombreNuevaBD_);
  zbt::ado::ZbtFuente fuente;
  saldos::PrepararFuente(fuente, ED_Origen, QStringLiteral("IN"), sesion);

  const auto sucursales = ED_Origen->OpenRS(QStringLiteral("SELECT * FROM sucursales ORDER BY IdSucursal"));
  if (!sucursales) return (QStringLiteral("Ocurrio un error accediendo a la Tabla << sucursales >>"));
  if (sucursales->recordCount() == 0) return (QStringLiteral("No hay sucursales definidas"));
  const QString mesIni = ValorSQL(sesion.MesCero);
  for (auto& sucursal : eachRow(*sucursales)) {
    const int idSucursal = sucursal.value(u"IdSucursal").toInt();
    const QString nombre = sucursal.value(u"Nombre").toString();
    const QString enSucursal = QStringLiteral(" << ") + nombre + QStringLiteral(" >>");
    // User variables belong to the server connection, so this SET and the balance query have to go
    // through the same ED_Origen, with the SET first.
    if (!ED_Origen->ExecuteSQL(QStringLiteral("SET @SUCURSAL = %1, @MesINI = %2, @CONSOL = 0;").arg(idSucursal).arg(mesIni)))
      return (QStringLiteral("Ocurrio un error consultado ...Saldos en la Sucursal") + enSucursal);
    const auto saldosRs = ED_Origen->OpenRS(saldos::SqlSaldosSucursal());
    if (!saldosRs) return (QStringLiteral("Ocurrio un error consultado Saldos en la Sucursal") + enSucursal);
    // A branch without balances is left before the search for an earlier entry, so it gets neither
    // a header nor the question about reprocessing.
    if (saldosRs->recordCount() == 0) continue;
    AvanceSaldos(QStringLiteral("Balance Inicial") + enSucursal);

    // The match is by prefix, and when several entries fit, the one with the lowest Orden is the
    // one reused.
    const auto previa = destino.OpenRS(
        QStringLiteral("SELECT IdTransaccion FROM transacciones WHERE TipoComprobante = 'IN' AND Concepto LIKE 'BALANCE "
                       "INICIAL%' AND Sucursal = %1 ORDER BY Orden, IdTransaccion")
            .arg(idSucursal));
    if (!previa) return (QStringLiteral("Ocurrio un error consultando transaccion de Saldos Iniciales..."));
    QString idTransaccion;
    if (previa->recordCount() == 0) {
      QString documento;
      if (!destino.NuevoDoc(QStringLiteral("CV"), documento, QStringLiteral("transacciones"), sesion.PrefijoDocumentos))
        return (QStringLiteral("Ocurrio un error creardo Documento Mastro"));
      QString error;
      // An empty number means that none could be drawn. It turns orden into 0 without touching the
      // table's counter, and the test below then leaves through the same error as a failed insert.
      const QString numero = destino.NuevoComprobante(&fuente, sesion.SucursalActiva, sesion.CajaActiva, error);
      const long orden = numero.isEmpty() ? 0 : destino.TablaConsec(QStringLiteral("transacciones"));
      // The identifier joins the upper-cased prefix and the order number: prefix "ab" with order
      // 15 gives "AB-15". For the year 2010 the header is dated 2010-01-01 and its month is 1000.
      idTransaccion = sesion.PrefijoDocumentos.toUpper() + QStringLiteral("-") + QString::number(orden);
      if (orden <= 0 ||
          !destino.ExecuteSQL(saldos::Lineas(
              {QStringLiteral("INSERT INTO transacciones "),
               QStringLiteral("      (IdTransaccion   , TipoComprobante, NumeroComp, Fecha, Concepto, Sucursal, Mes, "
                              "Documento, Ok, Orden) "),
               QStringLiteral("VALUES(%1, 'IN', %2, %3, 'BALANCE INICIAL', %4, %5, %6, -1, %7)")
                   .arg(ValorSQL(idTransaccion), ValorSQL(numero), ValorSQL(anioNuevo_ + QStringLiteral("-01-01")),
                        QString::number(idSucursal), ValorSQL(saldos::MesApertura(anioNuevo_)), ValorSQL(documento),
                        QString::number(orden))})))
        return (QStringLiteral("Ocurrio un error creando el Balance Inicial"));
    } else {
      // A reprocess keeps the existing header with its number and document; just its lines are
      // replaced.
      idTransaccion = previa->value(u"IdTransaccion").toString();
      if (zbt::ui::message(QStringLiteral("Parece que ya hay un Cierre Previo para la Sucursal  [") + nombre +
                               QStringLiteral("] ") + saldos::kCrLf + QStringLiteral(" ¿desea reprocesarlo?"),
                           zbt::ui::Buttons::YesNo, zbt::ui::Icon::None,
                           QStringLiteral("ADVERTENCIA...")) != zbt::ui::Answer::Yes)
        return {};  // the user's choice: everything of this call is rolled back
      // The old lines must go before the loop below inserts the new ones, or the branch's opening
      // balance would be counted twice.
      if (!destino.ExecuteSQL(QStringLiteral("DELETE FROM diario WHERE CodTransaccion = ") + ValorSQL(idTransaccion)))
        return (QStringLiteral("No se pudieron eliminar los asientos anteriores del Balance Inicial de la Sucursal") +
                         enSucursal);
    }

    for (auto& fila : eachRow(*saldosRs)) {
      // The balance keeps its sign: -200 on a debit account is written as a debit of -200 and a
      // credit of 0, not as a credit of 200. A nature other than DEBITO, an empty one included,
      // goes to the credit side.
      const Currency saldo = Currency::fromVariant(fila.value(u"SaldoME"));
      // The nature's side, whatever the case it is stored in.
      const bool debito =
          fila.value(u"NaturalezaCta").toString().trimmed().compare(QLatin1String("DEBITO"), Qt::CaseInsensitive) == 0;
      // The test is strict and ignores the sign: 0.49 and -0.49 are dropped, 0.50 and -0.50 are
      // kept. It comes before the rate query and the order number, so a dropped account costs
      // neither.
      if (Absoluto(saldo) < kMedio) continue;
      const QString cuenta = fila.value(u"Cuenta").toString();
      Currency cambio = kUno;
      // Currency 1 keeps a rate of 1. For the others the rate is SaldoML divided by SaldoME:
      // 400000 over 100 gives 4000. No row, or a SaldoME of zero, leaves the rate at 1, which also
      // avoids a division by zero.
      if (fila.value(u"Moneda").toInt() != 1) {
        if (!ED_Origen->ExecuteSQL(QStringLiteral("SET @MesINI = %1, @CTA = %2;").arg(mesIni, ValorSQL(cuenta))))
          return (QStringLiteral("Ocurrio un error consultado ...Saldos en la Sucursal") + enSucursal);
        const auto global = ED_Origen->OpenRS(saldos::SqlSaldoCuenta());
        if (!global) return (QStringLiteral("Ocurrio un error consultado Saldos Globales en la Sucursal") + enSucursal);
        const Currency me = global->recordCount() ? Currency::fromVariant(global->value(u"SaldoME")) : Currency();
        if (me != Currency()) cambio = Currency::fromVariant(global->value(u"SaldoML")) / me;
      }
      // Each line draws its own order number, which also ends its Asiento: transaction "AB-15"
      // with order 230 gives "AB-15-230". A number of zero or less stops the call before the
      // insert is sent.
      const long orden = destino.TablaConsec(QStringLiteral("diario"));
      if (orden <= 0 ||
          !destino.ExecuteSQL(saldos::Lineas(
              {QStringLiteral("INSERT INTO diario "),
               QStringLiteral("      (Cuenta, Concepto, Debito, Credito, Cambio, Tercero, CodTransaccion, Asiento, Orden) "),
               QStringLiteral("VALUES(%1, 'BALANCE INICIAL', %2, %3, %4, 'CV', %5, %6, %7)")
                   .arg(ValorSQL(cuenta), Monto(debito ? saldo : Currency()), Monto(debito ? Currency() : saldo),
                        Monto(cambio), ValorSQL(idTransaccion),
                        ValorSQL(idTransaccion + QStringLiteral("-") + QString::number(orden)), QString::number(orden))})))
        return (QStringLiteral("Ocurrió un error insertando un Item en el Balance Inicial"));
    }
  }
  // The commit waits until the last branch is done, because an early return above relies on the
  // transaction still being open to undo the work.
  if (!transaccion.Confirmar())
    return (QStringLiteral("No se pudo confirmar el Balance Inicial en la Base de Datos << ") + nombreNuevaBD_ +
                     QStringLiteral(" >>"));
  return {};
}
