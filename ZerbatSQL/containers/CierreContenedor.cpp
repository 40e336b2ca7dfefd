/*
 * Closes a container in the books from the master-detail window. CerrarContenedor checks the
 * current row, the user's right and the confirmation, then takes one of two roads by the kind of
 * company. Kind 1 posts the first row of a view through cContabilidad and, if the user agrees,
 * marks the container CERRADO. Kinds 0 and 2 weigh the cost balance and write a "CN" voucher,
 * whole or not at all. Both roads open their view through AbrirVistaContenedor, which needs the
 * window's recordset to stand on the container.
 */
#include "ZerbatSQL/containers/CierreContenedor.h"

#include <QtGlobal>

#include "ZerbatSQL/accounting/cContabilidad.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/general/ProcedimientosComunes.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

using zbt::ado::ValorSQL;
using zbt::recordset::Recordset;
using zbt::recordset::RecordsetPtr;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;
using zbt::vb::Currency;

namespace {

bool Vacio(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }
bool Si(const QString& texto, const QString& titulo) {
  return zbt::ui::message(texto, Buttons::YesNo, Icon::None, titulo) == Answer::Yes;
}

// Whether the cost balance lets the container be closed now; the user has
// been told when it does not. An earlier closing wins over the base warning:
// a second voucher would post the closing twice.
bool SePuedeCerrar(const Recordset& r) {
  const Currency debito = zbt::vb::CCur(r.value(QStringLiteral("Debito")));
  const Currency credito = zbt::vb::CCur(r.value(QStringLiteral("Credito")));
  const Currency base = zbt::vb::CCur(r.value(QStringLiteral("Base")));
  // Debit and credit are matched with a tolerance of less than one unit, so leftover cents do not
  // count as an open balance.
  const Currency diferencia = credito > debito ? credito - debito : debito - credito;
  // fromRaw takes the scaled amount, so a raw kScale is exactly 1.
  const Currency uno = Currency::fromRaw(Currency::kScale);
  // Debit 1000.40 against credit 1000 leaves 0.40: already closed.
  if (diferencia < uno && credito > Currency()) {
    zbt::ui::message(QStringLiteral("Este contenedor ya está cerrado"));
    return false;
  }
  // The credit is not above zero from here on, so a small difference means hardly any debit: 0.50
  // against 0 counts as no costs.
  if (diferencia < uno) {
    zbt::ui::message(QStringLiteral("Este contenedor no tiene costos causados"));
    return false;
  }
  // A credit that does not match the debit, say 1000 against 1500: costs were added after an
  // earlier closing.
  if (credito > Currency()) {
    zbt::ui::message(QStringLiteral("Este contenedor tiene un cierre previo") + zbt::vb::kCrLf +
                     QStringLiteral("si desea cerrarlo otra vez debe eliminar el cierre anterior"));
    return false;
  }
  // Only costs above the base need the user's word: with a base of 900, a debit of 900 closes
  // without a question and one of 1000 asks.
  if (debito > base && !Si(QStringLiteral("El total de costos es mayor que la base declarada") + zbt::vb::kCrLf +
                               QStringLiteral("¿Desea cerrarlo de todas maneras?"),
                           QStringLiteral("Advertencia"))) {
    zbt::ui::message(QStringLiteral("Este contenedor no se puede cerrar todavía porque la Suma de Debitos no es igual a la "
                                    "Base de IVA"),
                     Buttons::Ok, Icon::Information, QStringLiteral("Faltan Gastos"));
    return false;
  }
  return true;
}

// False makes the caller undo everything. motivo then holds what to tell the user; left empty, the
// connection's last error is shown in its place.
bool EscribirComprobante(zbt::ado::ZbtADO& ed, const Sesion& s, const QString& salida, const RecordsetPtr& lineas,
                         QString& motivo);

// The "CN" voucher: header, one 620548 debit per cost line above zero, the
// 146501 credit of their sum. Numbers are drawn inside the transaction, so a
// failure gives the voucher number back; no cost line writes nothing.
void EscribirCierre(frmMaestroDetalles& v, const Sesion& s, const QString& salida) {
  zbt::ado::ZbtADO& ed = *v.Botones->EntornoDatos();
  // Work already open on the window's connection is not this closing's to
  // join: nothing is written, and the user is told.
  if (ed.TransaccionIniciada()) {
    zbt::ui::message(QStringLiteral("No se pudo iniciar una transacción: el contenedor no se cerró y no se escribió nada."),
                     Buttons::Ok, Icon::Exclamation, QStringLiteral("Cierre de Contenedores"));
    return;
  }
  // The lines are taken before the transaction starts and walked on a clone, not on the window's
  // own recordset. Without a detail recordset this is null, and the closing ends as one without
  // costs.
  const RecordsetPtr lineas = v.Botones->cr2() ? v.Botones->cr2()->clone() : nullptr;
  QString motivo;
  // The posting routine tells a failed account read itself and raises: the
  // voucher is then given up whole.
  const bool hecho = zbt::ado::GuardarTodoOnada(ed, [&] {
    // The exception is caught inside the callback and turned into false, the answer that makes
    // GuardarTodoOnada give the work up.
    try {
      return EscribirComprobante(ed, s, salida, lineas, motivo);
    } catch (const zbt::vb::VbError&) {
      // A marker for "already told", never shown: the test after the transaction compares against
      // it, so both places must keep the same text.
      motivo = QStringLiteral("-");
      return false;
    }
  });
  // Success is silent here, and so is a lost connection; any other failure shows its reason.
  if (!hecho && motivo != QLatin1String("-") && !zbt::ado::EsConexionPerdida(ed.LastErrorNumber()))
    zbt::ui::message(motivo.isEmpty() ? QStringLiteral("No se pudo cerrar el contenedor; no se escribió nada.") + zbt::vb::kCrLf +
                                            ed.LastErrorDesc()
                                      : motivo);
}

// The numbers come first, then the header, the debits and the credit, because each line carries
// the header's id. All of it must run inside the caller's transaction: several of the exits below
// come after rows have been written and rely on the rollback to remove them.
bool EscribirComprobante(zbt::ado::ZbtADO& ed, const Sesion& s, const QString& salida, const RecordsetPtr& lineas,
                         QString& motivo) {
  {
    QString documento;
    if (!ed.NuevoDoc(QStringLiteral("PV"), documento, QStringLiteral("transacciones"), s.PrefijoSucursal)) return false;
    // This one number is used twice: as Orden, and as the tail of the transaction's id.
    const long n = ed.TablaConsec(QStringLiteral("transacciones"));
    if (n <= 0) return false;
    zbt::ado::ZbtFuente fuente;
    fuente.setED(&ed);
    fuente.setID(QStringLiteral("CN"));
    QString aviso;
    fuente.ConfigConsec(s.CajaActiva, s.SucursalActiva, aviso);
    const QString numero = ed.NuevoComprobante(&fuente, s.SucursalActiva, s.CajaActiva, aviso);
    // A failed numbering comes back as text, blank or "ERROR", and would otherwise be stored as
    // the voucher's number.
    if (numero.trimmed().isEmpty() || numero.toUpper() == QLatin1String("ERROR")) {
      motivo = aviso.isEmpty() ? QStringLiteral("No se pudo numerar el comprobante CN") : aviso;
      return false;
    }
    // With prefix "B2" and number 145 the id is "B2-145"; without a prefix it is "145".
    const QString id = s.PrefijoDocumentos.isEmpty() ? QString::number(n) : s.PrefijoDocumentos + QLatin1Char('-') + QString::number(n);
    const QString conte = ValorSQL(salida);
    // Fecha and Mes come from two separate session values, the program's date and the active
    // month; the month is not worked out from the date.
    if (!ed.ExecuteSQL(QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Concepto, "
                                      "Mes, Conte, Documento, Auto, Orden, Sucursal) VALUES (") +
                       ValorSQL(id) + QStringLiteral(", 'CN', ") + ValorSQL(numero) + QStringLiteral(", ") +
                       ValorSQL(FechaSQL(s.FechaPrograma)) + QStringLiteral(", ") +
                       ValorSQL(QStringLiteral("Costos Contenedor ") + salida) + QStringLiteral(", ") + ValorSQL(s.MesActivo) +
                       QStringLiteral(", ") + conte + QStringLiteral(", ") + ValorSQL(documento) + QStringLiteral(", -1, ") +
                       QString::number(n) + QStringLiteral(", ") + QString::number(s.SucursalActiva) + QStringLiteral(")"))) {
      motivo = QStringLiteral("No se pudo crear una transaccion");
      return false;
    }
    Currency total;
    int escritas = 0;
    if (lineas)
      for (Recordset& l : zbt::recordset::eachRow(*lineas)) {
        const Currency debito = zbt::vb::CCur(l.value(QStringLiteral("Debito")));
        // Lines at zero or below are neither written nor added, so the credit always equals the
        // debits written: 300, 0 and 200 give two debits and a credit of 500.
        if (!(debito > Currency())) continue;
        if (!InsertarAsiento(ed, s, id, QStringLiteral("620548"),
                             l.value(QStringLiteral("Concepto")).toString() + QStringLiteral(" Contenedor ") + salida,
                             l.value(QStringLiteral("Nit")).toString(), debito, Currency(), Currency::fromRaw(Currency::kScale),
                             false, salida))
          return false;
        total = total + debito;
        ++escritas;
      }
    // The header is already inserted at this point; returning false takes it back together with
    // the numbers drawn.
    if (escritas == 0) {
      motivo = QStringLiteral("Este contenedor no tiene costos causados");
      return false;
    }
    // One credit balances the whole voucher. It passes "PV" where the debit lines pass the Nit of
    // their own row.
    return InsertarAsiento(ed, s, id, QStringLiteral("146501"),
                           QStringLiteral("Traslado a cuenta de Compras - Contenedor ") + salida, QStringLiteral("PV"),
                           Currency(), total, Currency::fromRaw(Currency::kScale), false, salida);
  }
}

// Works in two steps that do not share a transaction here: the posting first, then the change of
// state. Answering No to the second question leaves the posting made and the container open. The
// cost balance of SePuedeCerrar is not consulted on this road.
void CierreConsolidador(frmMaestroDetalles& v, const QString& salida) {
  const RecordsetPtr rs = AbrirVistaContenedor(v, QStringLiteral("06ContabCierreConte"), QStringLiteral("SALIDA"));
  // A null result has already been told to the user; a view without rows ends here without a
  // message.
  if (!rs || rs->recordCount() == 0) return;
  rs->moveFirst();
  zbt::ado::ZbtADO& ed = *v.Botones->EntornoDatos();
  {
    // The inner block destroys the posting object before the window is refreshed.
    cContabilidad contabilidad(ed, v.Contexto().sesion);
    contabilidad.PREPARAR();
    // Stops only when the document was not posted and the user chose not to go on; a Yes there
    // leads on to the closing question.
    if (!ContabilizarFilaVista(contabilidad, rs, QStringLiteral("CONTENEDORES"))) return;
  }
  v.Botones->Refrescar();
  if (!Si(QStringLiteral("Se ha contabilizado la Utilidad o Perdida de este contenedor ") + zbt::vb::kCrLf +
              QStringLiteral("¿Desea cerrarlo de manera definitiva?"),
          QStringLiteral("Conciliación conte...")))
    return;
  // CERRADO is the value CerrarContenedor looks for in Estado to refuse another closing.
  if (!ed.ExecuteSQL(QStringLiteral("UPDATE contenedores SET Estado = 'CERRADO', Aprobado = -1 WHERE SALIDA = ") + ValorSQL(salida) +
                     QStringLiteral(";"))) {
    zbt::ui::message(QStringLiteral("Ocurrio un error intentando cerrar este contenedor"));
    return;
  }
  v.Botones->Refrescar();
  zbt::ui::message(QStringLiteral("Este contenedor ha sido cerrado, de manera que ya no es posible causarle mas gastos"));
}

}  // namespace

// Opens a view for the container on the window's current row. The parameter's name differs between
// views (SALIDA, CONTE), but its value is always the row's Salida, giving text such as "CONTE =
// 1234". Null means the user has been told of the failure, so callers just leave; a view that
// opened without rows is not null, and callers have to test its count.
RecordsetPtr AbrirVistaContenedor(frmMaestroDetalles& v, const QString& IdVista, const QString& NombreParametro) {
  zbt::ado::ZbtADO& ed = *v.Botones->EntornoDatos();
  ZbtVistas& vistas = VistasApp(*v.Contexto().sesion);
  ZbtVistaPtr vista = vistas.IdSql(ed, IdVista, QStringLiteral("VISTA"));
  if (vista) vista->setParametro(NombreParametro + QStringLiteral(" = ") + v.Botones->ConjuntoDatos()->value(QStringLiteral("Salida")).toString());
  // The order matters: the view must exist before ABRIR gets it, and Rs1 is looked at only after
  // opening.
  if (!vista || !vistas.ABRIR(ed, vista) || !vista->Rs1) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error Abriendo el DataSet"));
    return nullptr;
  }
  return vista->Rs1;
}

// True does not prove that the row was posted. ok starts true and ContabDoc may clear it through
// the reference; the user is then asked whether to continue, and a Yes also returns true.
bool ContabilizarFilaVista(cContabilidad& Contabilidad, const RecordsetPtr& DataSet, const QString& GrupoDatos) {
  bool ok = true;
  Contabilidad.ContabDoc(DataSet, GrupoDatos, ok, false);
  return ok || Si(QStringLiteral("Este documento ya esta Aprobado. ¿Desea Continuar con el siguiente?"),
                  QStringLiteral("Documento Aprobado"));
}

void CerrarContenedor(frmMaestroDetalles& v) {
  const RecordsetPtr rs = v.Botones->ConjuntoDatos();
  const std::shared_ptr<Sesion> sesion = v.Contexto().sesion;
  // The row's values are read from here on, so there must be a session and a current row;
  // otherwise the command does nothing.
  if (!rs || !sesion || rs->bof() || rs->eof() || rs->recordCount() == 0) return;
  const QVariant salida = rs->value(QStringLiteral("Salida"));
  if (Vacio(salida)) {
    zbt::ui::message(QStringLiteral("El valor del Campo Salida esta errado."));
    return;
  }
  // Estado is tested only when the window's query brings that column; without it, the test is
  // skipped. Case and outer spaces are ignored.
  if (rs->fieldIndex(QStringLiteral("Estado")) >= 0 &&
      rs->value(QStringLiteral("Estado")).toString().trimmed().toUpper() == QLatin1String("CERRADO")) {
    zbt::ui::message(QStringLiteral("Este contenedor ya está cerrado, si tiene saldo deberá cambiar el Estado antes de Cerrarlo de "
                                    "nuevo"));
    return;
  }
  // The right is checked before the confirmation, so a user without it is never asked to confirm.
  // Zero means refused.
  if (AutorizarProcedimiento(*sesion, QStringLiteral("07_010"), 5, {}, {}, v.windowTitle(), QStringLiteral("BD")) == 0) return;
  if (!Si(QStringLiteral("Desea Cerrar este Contenedor"), QStringLiteral("Interface Contable"))) return;
  switch (sesion->CodTipoEmpresa) {
    case 1:
      CierreConsolidador(v, salida.toString());
      return;
    case 0:
    case 2: {
      const RecordsetPtr res = AbrirVistaContenedor(v, QStringLiteral("06ContabCierreConteRes"), QStringLiteral("CONTE"));
      if (!res) return;
      // An empty balance is not a zero balance: without a row there is nothing to judge, so the
      // closing stops.
      if (res->recordCount() == 0) {
        zbt::ui::message(QStringLiteral("No se ha podido evaluar si este contenedor se puede cerrar"));
        return;
      }
      res->moveFirst();
      // This road leaves the container's Estado as it is; a repeated closing is recognised by the
      // credit in the balance, not by the state.
      if (SePuedeCerrar(*res)) EscribirCierre(v, *sesion, salida.toString());
      return;
    }
    // Any other kind of company is only told; nothing is opened or written.
    default:
      zbt::ui::message(QStringLiteral("Este procedimiento solo está previsto para SIAs y Consolidadores de Carga"));
  }
}
