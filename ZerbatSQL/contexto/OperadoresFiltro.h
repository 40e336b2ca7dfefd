#pragma once
// The operators the grid filters offer: title shown, SQL operator, the field
// types it applies to, and what goes before and after a text value.
#include <QString>
#include <cstdint>

struct OperadorFiltro {
  QString TituloOperador;
  QString OperadorSQL;
  QString TiposCampo;
  QString PrefijoValor;
  QString SufijoValor;
};

// Fills slots 0 to 7 of Programa().OperadoresFiltro; the others stay empty.
void CargarOperadoresFiltro();
// The slot whose title equals Titulo ignoring case; an unknown title writes a
// status message and gives slot 0.
std::int16_t IndiceOperador(const QString& Titulo);
