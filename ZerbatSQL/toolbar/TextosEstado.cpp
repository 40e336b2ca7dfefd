/*
 * Holds one shared table of texts that EscribirTextosEstado fills and TextoEstado reads by index;
 * a read before the first fill gives an empty string.
 */
#include "ZerbatSQL/toolbar/TextosEstado.h"

TablaTextosEstado& TextosEstadoRegistro() {
  static TablaTextosEstado t;
  return t;
}

void EscribirTextosEstado() {
  static const char* const textos[] = {"",
                                       "Moviendo Registro",
                                       "Insetando Nuevo Registro",
                                       "Editando Registro",
                                       "Guardando Nuevo Registro",
                                       "Actualizando Registro",
                                       "Cancelando Nuevo Registro",
                                       "Cancelando Actualizacion",
                                       "Eliminando Registro",
                                       "Activando Busqueda",
                                       "Generando Vista Preliminar",
                                       "Imprimiendo",
                                       "Saliendo del Formulario"};
  auto& t = TextosEstadoRegistro();
  // There are 13 texts, so indexes 0 to 12 are written; the list must not outgrow the table, as
  // t[i] checks no bounds.
  for (size_t i = 0; i < std::size(textos); ++i) t[i] = QString::fromUtf8(textos[i]);
}

// The sign is tested before the cast to size_t, so -1 gives an empty string; 8 gives "Eliminando
// Registro".
QString TextoEstado(long accion) {
  return accion >= 0 && accion < long(TextosEstadoRegistro().size()) ? TextosEstadoRegistro()[size_t(accion)]
                                                                     : QString();
}
