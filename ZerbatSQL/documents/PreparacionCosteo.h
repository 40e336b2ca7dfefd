#pragma once
// The preparation of a purchase's costing, statement by statement outside
// any transaction (each one stays when the costing stops later): the date
// and month, the missing cost rows, the items left, the user's "SI", the
// items' tax rates, the document's totals, its expenses spread over the
// items and each item's unit cost parts.
#include <QDate>
#include <QStringList>
#include <optional>

#include "ZerbatSQL/documents/CosteoCompra.h"

// What tells weighting and setting costs apart.
struct ReglasCosteo {
  QString permiso;            // special permission asked first; "" for none
  bool sinItemsEsExito;       // nothing left to cost: True quietly, or told and False
  bool ignoraExistencia;      // the purchase replaces the product's costs
  bool preguntaSinPrecio;     // an item without price is settled with the user
  bool tarifaSoloPendientes;  // tax rates refreshed only on items not yet costed
  bool enviaVariables;        // the regime and tax flag as server variables
  QStringList confirmacion;   // the lines of the "SI" question
};

const ReglasCosteo& Reglas(ModoCosteo modo);

// The document's date when the costing goes on; a null date when nothing is
// left to cost and that counts as done; none on a stop (told to the user).
// Raises what the conversions raise (a date that is no date).
std::optional<QDate> PrepararCosteo(CompraACostear& compra, const ReglasCosteo& reglas);
