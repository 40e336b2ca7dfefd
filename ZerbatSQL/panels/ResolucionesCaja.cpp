/*
 * Binds a numbering resolution to the cash box on screen, or removes a binding, by editing rows of
 * cajas_res. Both handlers start with the same preparation, which refuses unsaved edits, reloads
 * the record and leaves the box, its point and its branch in user variables of the connection, so
 * the query that reads them must run on that same environment. A selection list then yields one
 * row, the user confirms before a binding is deleted, and the toolbar is refreshed after a
 * successful write. A replacement is a delete and an insert in one transaction; a removal is a
 * single statement.
 */
#include "ZerbatSQL/panels/ResolucionesCaja.h"

#include <optional>

#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/panels/ComunPaneles.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::ado::Literal;
using zbt::ado::ZbtADO;

namespace {

// Needs the table alias r in the query that embeds it, and its result is read back under the name
// Resolucion.
const QString kDescripcion =
    QStringLiteral("CONCAT(r.NumeroRes, ' del ', DATE_FORMAT(r.FechaRes, '%d-%m-%Y'), ' Prefijo: ', r.Prefijo) Resolucion");
const QString kErrorDisponibles =
    QStringLiteral("Ocurrió un error mientras intentaba consultar [resoluciones] disponibles para esta CAJA");
const QString kSinDisponibles = QStringLiteral("No hay mas Resoluciones disponibles para esta Caja");

// The box, its point and its branch as user variables of the connection.
struct Variable {
  const char* sql;
  const char* nombre;
};
// The order matters: the point is looked up from @CJA and the branch from @PTO, so each statement
// depends on the one before. A lookup that finds no row still succeeds and leaves NULL, which
// later matches no resolution's branch.
constexpr Variable kVariables[] = {
    {"SET @PTO = (SELECT Puesto FROM cajas WHERE IdCaja = @CJA)", "@PTO"},
    {"SET @SUC = (SELECT Sucursal FROM puestos WHERE IdPuesto = @PTO)", "@SUC"},
};

bool FijarVariable(ZbtADO& ed, const QString& sql, const QString& nombre) {
  if (ed.ExecuteSQL(sql)) return true;
  zbt::ui::message(QStringLiteral("Ocurrió un error cargando la Variable ") + nombre);
  return false;
}

// What both buttons do first: the bindings take their resolutions' types,
// then the box shown, saved, with its variables set. None: stop.
std::optional<long> Apertura(frmMaestro& v, ZbtADO& ed) {
  BotonesStandard& b = *v.Botones;
  // Comes before any search by type: the search for the binding to replace filters on cr.TipDoc,
  // and an outdated type there would hide it.
  ed.ExecuteSQL(QStringLiteral("UPDATE cajas_res cr JOIN resoluciones r ON cr.CodRes = r.ID SET cr.TipDoc = r.TipDoc"));
  // A record being typed is not re-read: the refresh would throw the typing away.
  if (b.EsNuevo() || b.EsEditado()) {
    zbt::ui::message(QStringLiteral("Debe guardar primero"));
    return std::nullopt;
  }
  // Reload first, then read IdCaja, so the number comes from the record as it is after the
  // refresh.
  b.Refrescar();
  bool ok = false;
  // A missing field falls back to -1 and text that is not a number clears ok; both end here
  // without a message. Box 0 passes.
  const long caja = b.Field(QStringLiteral("IdCaja"), -1).toString().toLong(&ok);
  if (!ok || caja < 0) return std::nullopt;
  if (!FijarVariable(ed, QStringLiteral("SET @CJA = ") + QString::number(caja), QStringLiteral("@CJA"))) return std::nullopt;
  for (const Variable& x : kVariables)
    if (!FijarVariable(ed, QString::fromLatin1(x.sql), QString::fromLatin1(x.nombre))) return std::nullopt;
  return caja;
}

// True means that a choice was made and RsFila holds at least one row, which is why the callers
// can call moveFirst and read without checking again. The text anchos carries one width per column
// of the query, in SELECT order, so a change to the columns needs a matching change there.
bool Elegir(ZbtADO& ed, const zbt::recordset::RecordsetPtr& rs, const QString& anchos, EleccionLista& eleccion) {
  OrigenLista origen;
  origen.RsLista = rs;
  return ElegirDeLista(ed, anchos, QString(), 1, origen, eleccion) && eleccion.RsFila && eleccion.RsFila->recordCount() > 0;
}

// " ID      7 - 18760000001 del 01-02-2026 Prefijo: A", one line per binding.
QString Lineas(const zbt::recordset::RecordsetPtr& rs) {
  QStringList lineas;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    lineas << QStringLiteral(" ID ") + (QStringLiteral("      ") + rs->value(u"ID").toString()).right(6) +
                  QStringLiteral(" - ") + rs->value(u"Resolucion").toString();
  return lineas.join(kSalto);
}

}  // namespace

void mcbVincularRes_Click(frmMaestro& v) {
  ZbtADO* ed = v.Botones->EntornoDatos();
  if (!ed) return;
  const auto caja = Apertura(v, *ed);
  if (!caja) return;
  // The subquery is cut down to this box before the LEFT JOIN, so ISNULL(cr.CodRes) keeps the
  // resolutions this box lacks. One bound only to another box is still offered. The inner join
  // with comprobantes drops types that do not handle resolutions, and @SUC limits the list to the
  // box's branch.
  const auto disponibles = ed->OpenRS(
      QStringLiteral("SELECT r.ID, r.NumeroRes, r.FechaRes, r.TipDoc, r.Prefijo, r.ConsecutivoIni, r.ConsecutivoFin "
                     "FROM (comprobantes c JOIN resoluciones r ON c.IdComprobante = r.TipDoc) "
                     "LEFT JOIN (SELECT CodCaja, CodRes, TipDoc FROM cajas_res WHERE CodCaja = @CJA) cr ON r.ID = cr.CodRes "
                     "WHERE c.ManejaResoluciones AND r.Sucursal = @SUC AND ISNULL(cr.CodRes) ORDER BY r.ID"));
  if (!disponibles) {
    zbt::ui::message(kErrorDisponibles);
    return;
  }
  if (disponibles->recordCount() == 0) {
    zbt::ui::message(kSinDisponibles);
    return;
  }
  EleccionLista eleccion;
  if (!Elegir(*ed, disponibles, QStringLiteral("800; 2000; 2000; 800; 800; 1400; 1400"), eleccion)) return;
  const auto& fila = eleccion.RsFila;
  fila->moveFirst();
  const QString id = fila->value(u"ID").toString();
  const QVariant tipo = fila->value(u"TipDoc");
  // The type is the key both for finding the binding to replace and for the new row, so nothing
  // goes on without it.
  if (tipo.isNull()) {
    zbt::ui::message(QStringLiteral("La resolución No. ") + id + QStringLiteral(" No tiene un Comprobante Válido"));
    return;
  }
  // One condition serves the list shown to the user and the DELETE, so both select by the same box
  // and type. It uses the alias cr, which is why the DELETE below names that alias too.
  const QString deCaja = QStringLiteral(" WHERE cr.CodCaja = %1 AND cr.TipDoc = %2").arg(*caja).arg(Literal(tipo));
  const auto vinculadas = ed->OpenRS(QStringLiteral("SELECT r.ID, ") + kDescripcion +
                                     QStringLiteral(" FROM cajas_res cr JOIN resoluciones r ON cr.CodRes = r.ID") + deCaja +
                                     QStringLiteral(" ORDER BY r.ID"));
  if (!vinculadas) {
    zbt::ui::message(QStringLiteral("Ocurrió un error mientras intenta consultar [resoluciones] vinculadas a esta caja"));
    return;
  }
  // With no earlier binding there is nothing to confirm or delete, and the transaction holds just
  // the insert.
  const bool reemplazar = vinculadas->recordCount() > 0;
  if (reemplazar &&
      !Confirmar(QStringLiteral("No es posible vincular mas de una resolución para el mismo comprobante. ") + kSalto +
                     QStringLiteral("Si desea vincular otra resolucion debe desvincular las siguientes: ") + kSalto +
                     Lineas(vinculadas) + kSalto + kSalto + QStringLiteral("¿Desea desvincularlas ahora?"),
                 QStringLiteral("Vinculando Resoluciones")))
    return;
  // The old binding goes only when the new one comes: the box is never left
  // without a resolution for the type.
  const bool hecho = zbt::ado::GuardarTodoOnada(*ed, [&] {
    // Returning false abandons the whole step, so a refused delete never reaches the insert, and a
    // refused insert brings the old binding back.
    if (reemplazar && !ed->ExecuteSQL(QStringLiteral("DELETE cr FROM cajas_res cr") + deCaja)) return false;
    return ed->ExecuteSQL(QStringLiteral("INSERT INTO cajas_res (CodCaja, CodRes, TipDoc) VALUES (%1, %2, %3)")
                              .arg(*caja)
                              .arg(Literal(fila->value(u"ID")), Literal(tipo)));
  });
  if (!hecho) {
    zbt::ui::message(QStringLiteral("No se pudo vincular la resolución: ") + ed->LastErrorDesc());
    return;
  }
  v.Botones->Refrescar();
  zbt::ui::message(QStringLiteral("La resolucion se ha vinculado correctamente"));
}

void mcbDesVincularRes_Click(frmMaestro& v) {
  ZbtADO* ed = v.Botones->EntornoDatos();
  if (!ed) return;
  const auto caja = Apertura(v, *ed);
  if (!caja) return;
  // Selects by the box number itself and not by type, so bindings of different document types
  // appear together.
  const auto vinculadas = ed->OpenRS(QStringLiteral("SELECT r.ID, r.TipDoc, ") + kDescripcion +
                                     QStringLiteral(" FROM cajas_res cr JOIN resoluciones r ON cr.CodRes = r.ID "
                                                    "WHERE cr.CodCaja = %1 ORDER BY r.ID")
                                         .arg(*caja));
  if (!vinculadas) {
    zbt::ui::message(kErrorDisponibles);
    return;
  }
  if (vinculadas->recordCount() == 0) {
    zbt::ui::message(kSinDisponibles);
    return;
  }
  EleccionLista eleccion;
  if (!Elegir(*ed, vinculadas, QStringLiteral("800; 800; 5000"), eleccion)) return;
  const auto& fila = eleccion.RsFila;
  fila->moveFirst();
  // Kept as text now because the closing message needs it after the binding has been deleted and
  // the toolbar refreshed.
  const QString resolucion = fila->value(u"Resolucion").toString();
  if (!Confirmar(QStringLiteral("Está seguro que desea desvincular esta caja de la Resolucion: ") + kSalto + resolucion,
                 QStringLiteral("Desvincular resolución")))
    return;
  // Box and resolution together identify the binding, so the box's other resolutions and other
  // boxes with the same resolution are untouched.
  if (!ed->ExecuteSQL(QStringLiteral("DELETE FROM cajas_res WHERE CodCaja = %1 AND CodRes = %2")
                          .arg(*caja)
                          .arg(Literal(fila->value(u"ID"))))) {
    zbt::ui::message(QStringLiteral("No se pudo desvincular la resolución: ") + ed->LastErrorDesc());
    return;
  }
  v.Botones->Refrescar();
  zbt::ui::message(QStringLiteral("La resolución ") + resolucion + QStringLiteral(" Se ha desvinculado correctamente"));
}
