/*
 * Gives the panel commands a write loop that alternates between one guarded transaction and
 * questions asked outside it, plus small builders of filters and SQL text. Refused keys pass from
 * the writer to the user and then into the caller's set, which the next attempt leaves out. The
 * count statements are only built here, and share one workstation and month condition.
 */
#include "ZerbatSQL/panels/ComunPaneles.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "platform/ui/DialogService.h"

using zbt::ado::Literal;

bool Confirmar(const QString& texto, const QString& titulo) {
  return zbt::ui::message(texto, zbt::ui::Buttons::YesNo, zbt::ui::Icon::None, titulo) == zbt::ui::Answer::Yes;
}

zbt::recordset::RecordsetPtr ClonDelConjunto(const zbt::recordset::RecordsetPtr& rs, const QString& condicion) {
  auto clon = rs->clone();
  // Only a text filter is carried over; one of another type is dropped and condicion stands alone.
  const QVariant actual = rs->filter();
  QString filtro = actual.typeId() == QMetaType::QString ? actual.toString().trimmed() : QString();
  if (!condicion.isEmpty()) filtro = filtro.isEmpty() ? condicion : filtro + QStringLiteral(" AND ") + condicion;
  if (!filtro.isEmpty()) clon->setFilter(filtro);
  return clon;
}

Escritura EscribirSinRechazados(zbt::ado::ZbtADO& ed,
                                const std::function<bool(const QSet<QString>&, QStringList&)>& escribir,
                                const std::function<bool(const QString&)>& preguntar, QSet<QString>& excluidos) {
  excluidos.clear();
  for (;;) {
    QStringList rechazados;
    bool fallido = false;
    const bool hecho = zbt::ado::GuardarTodoOnada(ed, [&] {
      // The guard may run this block more than once, so refusals of an undone attempt must not
      // remain.
      rechazados.clear();
      fallido = !escribir(excluidos, rechazados);
      // A refused piece undoes the run: it is asked about below.
      return !fallido && rechazados.isEmpty();
    });
    if (hecho) return Escritura::Hecho;
    // A failure outranks refusals; no refusals and no success means the guard itself could not
    // finish.
    if (fallido || rechazados.isEmpty()) return Escritura::Fallido;
    for (const QString& pieza : rechazados) {
      if (!preguntar(pieza)) return Escritura::Abandonado;
      excluidos.insert(pieza);
    }
  }
}

namespace {
// The alias brings its own dot: "d." gives "d.Puesto = 3 AND d.Mes = ...", an empty one the bare
// columns.
QString PuestoMes(const Sesion& s, const QString& alias) {
  return QStringLiteral("%1Puesto = %2 AND %1Mes = %3").arg(alias).arg(s.PuestoActivo).arg(Literal(s.MesActivo));
}
}  // namespace

QString SentenciaBorrarConteo(const Sesion& s) {
  return QStringLiteral("UPDATE baseconteo SET ConteoFisico = 0 WHERE ") + PuestoMes(s, QString());
}

QString SentenciaConsolidarConteo(const Sesion& s) {
  return QStringLiteral(
             "UPDATE baseconteo b JOIN (SELECT CONCAT(d.Puesto, '-', d.Mes, '-', i.CodProducto) IdLlave, i.CodProducto, "
             "SUM(i.Cant) TotCF, d.Puesto FROM documentosentrada d JOIN itemsentradas i ON d.IdDocEnt = i.DocRelacionado "
             "WHERE %1 AND d.TipoDocumento = 'CF' AND d.Estado = 'PROCESO' GROUP BY IdLlave) c "
             "ON b.CodProducto = c.CodProducto SET b.ConteoFisico = c.TotCF WHERE %2")
      .arg(PuestoMes(s, QStringLiteral("d.")), PuestoMes(s, QStringLiteral("b.")));
}
