/*
 * Keeps the fixed list of grid filter operators and finds one by its title. CargarOperadoresFiltro
 * must run before IndiceOperador, which searches the program-wide copy and not the constant table.
 */
#include "OperadoresFiltro.h"

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Mensajes.h"

namespace {

// A row's position is the index IndiceOperador returns, so reordering rows changes what an index
// means. For the value abc, "Contiene" gives %abc% and "Comienza Por" gives abc%.
const OperadorFiltro kOperadores[] = {
    {"Mayor Que", ">", "TEXTO, NUMERO, FECHA", "", ""},
    {"Menor Que", "<", "TEXTO, NUMERO, FECHA", "", ""},
    {"Mayor o Igual", ">=", "TEXTO, NUMERO, FECHA", "", ""},
    {"Menor o Igual", "<=", "TEXTO, NUMERO, FECHA", "", ""},
    {"Igual", "=", "TEXTO, NUMERO, FECHA, LOGICO", "", ""},
    {"Diferente", "<>", "TEXTO, NUMERO, FECHA, LOGICO", "", ""},
    {"Comienza Por", "LIKE", "TEXTO", "", "%"},
    {"Contiene", "LIKE", "TEXTO", "%", "%"},
};

}  // namespace

void CargarOperadoresFiltro() {
  auto& tabla = Programa().OperadoresFiltro;
  for (std::size_t i = 0; i < std::size(kOperadores); ++i) tabla[i] = kOperadores[i];
}

std::int16_t IndiceOperador(const QString& Titulo) {
  const auto& tabla = Programa().OperadoresFiltro;
  for (std::size_t i = 0; i < tabla.size(); ++i)
    if (tabla[i].TituloOperador.toUpper() == Titulo.toUpper()) return static_cast<std::int16_t>(i);
  MensajeEstado(QStringLiteral("Hay un error en la aplicación de un filtro"));
  return 0;
}
