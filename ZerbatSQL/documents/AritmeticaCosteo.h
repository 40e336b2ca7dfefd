#pragma once
// The exact arithmetic of product costing. Quantities and rates come from
// DECIMAL columns and are kept as such: a stock of 0.3333 or a financial
// discount of 0.0125 goes into the average with every digit, never through a
// binary float that would change the cost's last digits.
#include "platform/vb/Currency.h"
#include "platform/vb/Decimal.h"

// (anterior x existencia + compra x cant) / (existencia + cant), computed
// exactly and rounded once to four decimals, halves to even. Error 11
// (division by zero) when existencia + cant is 0; error 6 when a quantity
// has more than seven decimals or the result leaves the currency range.
zbt::vb::Currency PromedioPonderado(zbt::vb::Currency anterior, const zbt::vb::Decimal& existencia,
                                    zbt::vb::Currency compra, const zbt::vb::Decimal& cant);

// The share of the purchase's expenses in its subtotal, flete / subtotal,
// rounded to seven significant digits (halves to even) as the factor is
// written into the items' statement; 0 unless both are above 0.
zbt::vb::Decimal FactorGasto(zbt::vb::Currency flete, zbt::vb::Currency subtotal);

// A quantity or rate read from a recordset or a text, exactly; 0 when empty
// or Null. Error 13 when it is no number.
zbt::vb::Decimal DecimalExacto(const QVariant& valor);
