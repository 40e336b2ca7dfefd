#pragma once
// One goods row of the sheet "Costeo": its values as the statements take
// them, and its writing as one unit (the product found, created or brought up
// to date with its companion rows, the row replaced by IDITEM, the product's
// sale price), whole or not at all.
#include <QString>

#include "ZerbatSQL/containers/PasoImportacion.h"

struct FilaCosteo {
  int fila = 0;
  // Texts as written (description, brand and reference trimmed).
  QString iditem, codigo, descripcion, marca, referencia, cliente, posicion, unidad, categoria, codigoIva;
  // Numbers already written for SQL.
  QString undComercial, iva, cant, costoUS, costoBase, gasto, precioVenta;
};

// What became of a row.
enum class DestinoFila {
  Guardada,    // written; codigo holds the product code
  NoGuardada,  // left out; the run goes on
  Terminar,    // the run ends (the user said so, or it cannot go on)
};

// Writes the row; every question and message of a failure is asked here.
// tasa and salida are the container's, already written for SQL.
DestinoFila GuardarFilaCosteo(PasoImportacion& paso, FilaCosteo& fila, const QString& salida, const QString& tasa);
