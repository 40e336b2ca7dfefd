/*
 * Keeps one process-wide generator in a function-local static, so a later install replaces it for
 * every request.
 */
#include "SqlVistas.h"

namespace {
GeneradorVistas& generador() {
  static GeneradorVistas g;
  return g;
}
}  // namespace

void InstalarGeneradorVistas(GeneradorVistas g) { generador() = std::move(g); }

std::optional<QString> SqlDeVista(zbt::ado::ZbtADO& ed, const PeticionVista& peticion) {
  if (!generador()) return std::nullopt;
  return generador()(ed, peticion);
}
