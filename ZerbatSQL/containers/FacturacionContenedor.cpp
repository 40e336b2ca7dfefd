/*
 * Takes the container on the current row through its checks, permissions and questions, then posts
 * its documents one after another under one log. The checks run from cheap to costly: the row, its
 * Salida value, the container read again from the database, the permission and the view of
 * documents. Nothing is posted until all of them have passed. Ending early at any step before the
 * posting leaves the accounts as they were.
 */
#include "ZerbatSQL/containers/FacturacionContenedor.h"

#include "ZerbatSQL/accounting/cContabilidad.h"
#include "ZerbatSQL/containers/CierreContenedor.h"
#include "ZerbatSQL/containers/ContenedorConsolidado.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"

using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

bool Si(const QString& texto, const QString& titulo) {
  return zbt::ui::message(texto, Buttons::YesNo, Icon::None, titulo) == Answer::Yes;
}

// Every document of the view, in its order, until one is approved and the
// user stops; false then.
bool ContabilizarTodos(cContabilidad& contabilidad, const zbt::recordset::RecordsetPtr& rs) {
  // The row variable is unused because ContabilizarFilaVista gets the recordset itself, standing
  // on the row the loop has reached.
  for ([[maybe_unused]] zbt::recordset::Recordset& fila : zbt::recordset::eachRow(*rs))
    if (!ContabilizarFilaVista(contabilidad, rs, QStringLiteral("CUENTASCOBROC"))) return false;
  return true;
}

}  // namespace

void FacturarContenedor(frmMaestroDetalles& v) {
  const auto rs = v.Botones->ConjuntoDatos();
  const std::shared_ptr<Sesion> sesion = v.Contexto().sesion;
  // Without a current row there is nothing to act on, so it leaves without a message.
  if (!rs || !sesion || rs->bof() || rs->eof() || rs->recordCount() == 0) return;
  const QVariant salida = rs->value(QStringLiteral("Salida"));
  if (!salida.isValid() || salida.isNull() || salida.toString().isEmpty()) {
    zbt::ui::message(QStringLiteral("El valor del Campo Salida esta errado."));
    return;
  }
  zbt::ado::ZbtADO& ed = *v.Botones->EntornoDatos();
  // Whether the container is already invoiced is decided on what this read returns, not on the row
  // shown in the window. The first column is the key.
  const auto c = LeerConsolidado(ed, rs->value(0), QStringLiteral("Ocurrio un error mientras consultaba la tabla [contenedores]"));
  if (!c) return;
  const bool permitido =
      c->facturado ? AutorizarProcedimiento(*sesion, QStringLiteral("07_024"), 5, {}, {},
                                            QStringLiteral("Este Contenedor ya esta Facturado desea Reprocesar?"))
                   : AutorizarProcedimiento(*sesion, QStringLiteral("07_022"), 5, {}, {},
                                            QStringLiteral("¿Desea Facturar este Contenedor?"));
  if (!permitido) return;
  const auto documentos = AbrirVistaContenedor(v, QStringLiteral("06ContabCC"), QStringLiteral("SALIDA"));
  if (!documentos) return;
  if (!Si(QStringLiteral("Desea Facturar este Contenedor"), QStringLiteral("Interface Contable"))) return;
  if (documentos->recordCount() == 0) return;
  // Permission 07_022 is asked for here on both paths, so a container invoiced before needs it in
  // addition to 07_024.
  if (AutorizarProcedimiento(*sesion, QStringLiteral("07_022"), 5, {}, {}, v.windowTitle()) == 0) return;
  cContabilidad contabilidad(ed, sesion);
  // Preparing and opening the log come before the first document, since the whole run shares this
  // one object.
  contabilidad.PREPARAR();
  contabilidad.IniciarLog();
  if (!ContabilizarTodos(contabilidad, documentos)) return;
  // The summary is offered only when the log is usable; otherwise a plain notice ends the run.
  if (contabilidad.LogOk())
    contabilidad.FinalizarLog(Si(QStringLiteral("Proceso Terminado. ¿Desea ver un resumen del procedimiento?"),
                                 QStringLiteral("Registro de eventos")));
  else
    zbt::ui::message(QStringLiteral("Proceso terminado"), Buttons::Ok, Icon::Information, QStringLiteral("Facturacion..."));
}
