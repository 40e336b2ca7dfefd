/*
 * Keeps one set of hooks for the whole process, merged from successive partial installs and read
 * by the controls through a const reference.
 */
#include "ZerbatSQL/controls/GanchosRejilla.h"

namespace {
GanchosRejilla& Instalados() {
  static GanchosRejilla g;
  return g;
}
}  // namespace

void InstalarGanchosRejilla(const GanchosRejilla& g) {
  GanchosRejilla& i = Instalados();
  // An empty function is skipped, so installing cannot remove a hook; a later non-empty one
  // replaces the earlier.
  if (g.PorcentajeBase) i.PorcentajeBase = g.PorcentajeBase;
  if (g.ListaFiltro) i.ListaFiltro = g.ListaFiltro;
  if (g.CampoNumeroDetalle) i.CampoNumeroDetalle = g.CampoNumeroDetalle;
  if (g.ContrapartidaTipo) i.ContrapartidaTipo = g.ContrapartidaTipo;
  if (g.EliminarFilaNavegador) i.EliminarFilaNavegador = g.EliminarFilaNavegador;
  if (g.RechazoEliminarFila) i.RechazoEliminarFila = g.RechazoEliminarFila;
  if (g.ReglasImportacion) i.ReglasImportacion = g.ReglasImportacion;
}

const GanchosRejilla& GanchosDeRejilla() { return Instalados(); }
