/*
 * Prepares a catalogue view in fixed order (lookup, parameters, SQL, optional opening), returning
 * null at the first failed step.
 */
#include "ZerbatSQL/documents/VistaDocumento.h"

#include "ZerbatSQL/views/ZbtVistas.h"

ZbtVistaPtr VistaDocumento(zbt::ado::ZbtADO& ed, Sesion& s, const QString& id, const ValoresVista& valores, bool abrir) {
  ZbtVistas& vistas = VistasApp(s);
  ZbtVistaPtr v = vistas.IdSql(ed, id, QStringLiteral("VISTA"));
  if (!v) return nullptr;
  // A name the view lacks is skipped without any notice; the others are still set.
  for (const auto& [nombre, valor] : valores)
    if (auto* p = v->ObtenerParametro(nombre)) p->setValor(valor);
  if (!vistas.GenerarSQL(ed, v)) return nullptr;
  if (abrir && !vistas.ABRIR(ed, v)) return nullptr;
  return v;
}
