/*
 * Gives the vouchers of one type new consecutive numbers, and separately checks a list of numbers
 * for gaps and dates out of order. The renumbering builds one SELECT text and uses it three times:
 * to see whether there is anything to do, to fill the backup copy, and to lock and walk the rows
 * inside the transaction. The copy has to be finished before the transaction opens, and the
 * counter is written last, from the count of rows renumbered. The check keeps an expected number
 * beside the current row and sends what it finds to a log.
 */
#include "Consecutivos.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/tools/CopiasRespaldo.h"
#include "ZerbatSQL/tools/LogComando.h"
#include "ZerbatSQL/tools/SumarExpresion.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"

namespace {

using zbt::ado::ValorSQL;

// Shown after each rollback; a failed counter update adds a second line to it.
const QString kCancelado = QStringLiteral("Proceso Cancelado por ROLLBACK");

// How a branch writes its numbers. With prefix "A" and format "0000", 7 becomes "A-0007"; without
// a format, "A-7"; without a prefix the format is ignored and it is "7".
struct NumeracionSucursal {
  QString prefijo;
  QString formato;
  QString Escribir(qint64 n) const {
    if (prefijo.isEmpty()) return QString::number(n);
    return prefijo + QLatin1Char('-') + (formato.isEmpty() ? QString::number(n) : zbt::vb::Format(n, formato));
  }
};

// The prefix is trimmed, so one made of blanks counts as no prefix; the format is then not even
// read, because Escribir would not use it.
NumeracionSucursal LeerNumeracion(zbt::ado::ZbtADO& ed, int sucursal) {
  auto dato = [&](const char* columna) {
    return ed.ObtenerDato(QStringLiteral("sucursales"), QStringLiteral("idsucursal"), QString::number(sucursal),
                          QLatin1String(columna), QString(), QString())
        .toString();
  };
  NumeracionSucursal n;
  n.prefijo = dato("prefijo").trimmed();
  if (!n.prefijo.isEmpty()) n.formato = dato("Formato");
  return n;
}

// Yes needs exactly one master row for the type and the user's consent. An unknown type returns
// false with no message, while a failed query reports itself first.
bool Confirmado(zbt::ado::ZbtADO& ed, const QString& tipo) {
  const auto rs = ed.OpenRS(QStringLiteral("SELECT * FROM comprobantes WHERE IdComprobante = ") + ValorSQL(tipo));
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrió un error consultando el Maesro de Comprobantes"));
    return false;
  }
  if (rs->recordCount() != 1) return false;
  return zbt::ui::message(QStringLiteral("Esta seguro(a) que desea reenumerar el comprobante << ") +
                              rs->value(u"Descripcion").toString() + QStringLiteral(" >>"),
                          zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question) == zbt::ui::Answer::Yes;
}

// Inside the transaction: the vouchers move out of the way of the new
// numbers, then take them one by one, and the counter follows.
bool Renumerar(zbt::ado::ZbtADO& ed, const QString& seleccion, const QString& deTipo, const QString& tipo,
               int sucursal, const NumeracionSucursal& numeracion, bool& fallaContador) {
  // Locked first: a workstation saving a voucher of the type waits here for
  // the new numbers instead of drawing one of them.
  if (!ed.OpenRS(QStringLiteral("SELECT ValorActual FROM comprobantes_consec FORCE INDEX (PRIMARY) WHERE Comprobante = ") +
                 ValorSQL(tipo) +
                 QStringLiteral(" AND Sucursal = ") + QString::number(sucursal) + QStringLiteral(" FOR UPDATE")))
    return false;
  // Reads the rows again under lock, so the numbering follows the vouchers as they are now, not as
  // they were before the copy. It has to come before the AUX update, since the order depends on
  // NumeroComp, and MySQL turns "AUX12" + 0 into 0.
  const auto rs = ed.OpenRS(seleccion + QStringLiteral(" FOR UPDATE"));
  if (!rs) return false;
  // Frees the whole range first. If the order by date were old numbers 3 and 1, the first voucher
  // would receive 1 while the second still held it.
  if (!ed.ExecuteSQL(QStringLiteral("UPDATE transacciones SET NumeroComp = CONCAT('AUX', NumeroComp) WHERE ") + deTipo))
    return false;
  // Counts the rows, and so ends as the value for the counter: 12 vouchers leave 12.
  qint64 n = 0;
  for (zbt::recordset::Recordset& fila : zbt::recordset::eachRow(*rs)) {
    ++n;
    // Each row is found by IdTransaccion, which the AUX step leaves alone. The third row gets
    // Orden 3 and, with prefix "A" and format "000", the number "A-003".
    if (!ed.ExecuteSQL(QStringLiteral("UPDATE transacciones SET NumeroComp = ") + ValorSQL(numeracion.Escribir(n)) +
                       QStringLiteral(", Orden = ") + QString::number(n) + QStringLiteral(" WHERE IdTransaccion = ") +
                       ValorSQL(fila.value(u"IdTransaccion").toString())))
      return false;
  }
  // ValorActual is the last number given in the branch. Written
  // through the row's key, already locked: a workstation waiting to draw a
  // number may hold the branch's entry of another index, which this update
  // must not wait for.
  fallaContador = !ed.ExecuteSQL(QStringLiteral("UPDATE comprobantes_consec FORCE INDEX (PRIMARY) SET ValorActual = ") +
                                 QString::number(n) + QStringLiteral(" WHERE Comprobante = ") + ValorSQL(tipo) +
                                 QStringLiteral(" AND Sucursal = ") + QString::number(sucursal) + QLatin1Char(';'));
  // Failures further up return before the flag is assigned, so the caller's initial false stands
  // and the message names the counter only when its own update failed.
  return !fallaContador;
}

}  // namespace

void ReenumerarConsecutivos(zbt::ado::ZbtADO& ed, const Sesion& sesion, const QDateTime& momento) {
  if (sesion.UsuarioActivo.toLower() != QLatin1String("root")) return;
  const QString tipo = zbt::ui::dialogs().inputBox(QStringLiteral("Digite el Tipo de comprobante"),
                                                   QStringLiteral("Reenumerar comprobante"), QString());
  // A cancelled or blank answer ends the command without a message.
  if (tipo.trimmed().isEmpty() || !Confirmado(ed, tipo)) return;
  const int sucursal = sesion.SucursalActiva;
  const NumeracionSucursal numeracion = LeerNumeracion(ed, sucursal);
  const QString deTipo = QStringLiteral("Sucursal = ") + QString::number(sucursal) +
                         QStringLiteral(" AND TipoComprobante = ") + ValorSQL(tipo);
  // Adding 0 makes MySQL compare as numbers, so 9 comes before 10; as text, "10" would come first.
  // A prefixed number such as "A-7" would turn into 0, so those are compared as text, where a
  // padded format keeps "A-0009" before "A-0010".
  const QString seleccion = QStringLiteral("SELECT * FROM transacciones WHERE ") + deTipo +
                            (numeracion.prefijo.isEmpty() ? QStringLiteral(" ORDER BY Fecha, NumeroComp + 0")
                                                          : QStringLiteral(" ORDER BY Fecha, NumeroComp"));
  // Read only to stop early: with no vouchers, no backup database or copy is made.
  const auto rs = ed.OpenRS(seleccion);
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error consultando transacciones"));
    return;
  }
  if (rs->recordCount() == 0) return;
  const QString respaldo = NombreBaseRespaldo(Programa().NombreBaseDatos + Programa().AnioSesion);
  // The result is not tested here; if the database is still missing, the copy below fails and ends
  // the command.
  if (!ed.ExisteBD(respaldo)) ed.ExecuteSQL(QStringLiteral("CREATE DATABASE ") + zbt::ado::NombreSQL(respaldo) +
                                            QStringLiteral(" /*IGNOREERROR*/"));
  // MySQL commits the open transaction when it runs CREATE TABLE, so the copy cannot move below
  // without losing the rollback and the locks. If it fails, no voucher has been touched.
  if (!CopiarEnRespaldo(ed, respaldo, QStringLiteral("transacciones_") + SelloSegundo(momento), seleccion)) return;

  zbt::ado::TransaccionADO t(ed);
  if (!t.Iniciada()) return;
  bool fallaContador = false;
  // The commit is tried only when every update succeeded. The rollback comes before the message,
  // so no locks are held while the box waits for the user.
  if (!Renumerar(ed, seleccion, deTipo, tipo, sucursal, numeracion, fallaContador) || !t.Confirmar()) {
    t.Deshacer();
    zbt::ui::message(fallaContador ? kCancelado + QStringLiteral("\r\nNo fue posible Actualizar la tabla "
                                                                 "[comprobantes_consec]")
                                   : kCancelado);
    return;
  }
  zbt::ui::message(QStringLiteral("Procso Terminado"));
}

void ControlConsecutivos(zbt::ado::ZbtADO& ed, Sesion& sesion) {
  ZbtVistas& catalogo = VistasApp(sesion);
  ZbtVistaPtr vista = catalogo.IdSql(ed, QStringLiteral("06ControlConsecutivos"), QStringLiteral("VISTA"));
  if (!vista || !catalogo.ABRIR(ed, vista)) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error Abriendo el DataSet"));
    return;
  }
  if (Programa().EnDepuracion) MostrarTexto(vista->StrSQL);
  const auto rs = vista->DataSet1();
  if (!rs) {
    zbt::ui::message(QStringLiteral("Hay un error en la Sentencia para control de consecutivos"));
    return;
  }
  if (rs->recordCount() == 0) return;

  zbt::basic::ZbtLog log;
  IniciarLogComando(log, sesion);
  const QDateTime inicioAnio(sesion.PrimerDiaAnio, QTime(0, 0));
  // Starting from the first day of the year means a first voucher dated earlier is also logged as
  // incoherent. A row without a date returns to this same base.
  QDateTime anterior = inicioAnio;
  // Empty until the first row is passed: the sequence may begin at any number.
  QString esperado;
  qint64 faltantes = 0;
  const qint64 filas = rs->recordCount();
  const QString inesperado = QStringLiteral("La Secuencia termino de manera inesperada");
  rs->moveFirst();
  // Each turn either logs one missing number and stays on the row, or accepts the row and moves
  // on. With 5 followed by 8, the row of 8 is visited three times: 6 is logged, then 7, then 8
  // matches.
  for (;;) {
    const QString numero = rs->value(u"NumeroComp").toString();
    const QVariant fecha = rs->value(u"Fecha");
    if (!fecha.isValid() || fecha.isNull()) {
      log.RegistrarLog(QStringLiteral("El documento: ") + numero + QStringLiteral(" No tiene fecha"));
      anterior = inicioAnio;
    } else {
      const QDateTime f = fecha.toDateTime();
      if (f < anterior) log.RegistrarLog(QStringLiteral("El documento: ") + numero + QStringLiteral(" Tiene fecha incoherente"));
      anterior = f;
    }
    std::optional<QString> siguiente;
    // Compared as text, character for character. A repeated or lower number is never reached by
    // counting up, so such a row ends at one of the limits below.
    if (!esperado.isEmpty() && esperado != numero) {
      log.RegistrarLog(QStringLiteral("Falta consecutivo: ") + esperado);
      siguiente = SumarExpresion(esperado);
      ++faltantes;
    } else {
      // A match ends the gap, so the limits apply to one run of missing numbers and not to the
      // total.
      if (!esperado.isEmpty()) faltantes = 0;
      rs->moveNext();
      // The normal end. Leaving before the successor is computed means the last number may be one
      // that cannot be increased.
      if (rs->eof()) break;
      siguiente = SumarExpresion(numero);
    }
    // Tested before the limit of 1000, which therefore applies only to views of 1000 rows or more:
    // with 400 rows the walk stops at the 401st missing number in a run.
    if (!siguiente || faltantes > filas) {
      zbt::ui::message(inesperado);
      break;
    }
    if (faltantes >= 1000) {
      zbt::ui::message(QStringLiteral("Faltan mas de 1000 consecutivos"));
      break;
    }
    esperado = *siguiente;
  }
  // Every way out of the loop arrives here, so the log is closed after an early stop too.
  log.FinalizarLog(true);
}
