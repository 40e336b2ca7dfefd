#pragma once
// The arithmetic of a counter-sale line, kept exact: amounts, quantities and
// discounts as Currency (four decimals), read as the program reads a typed
// amount; the net unit price always a whole amount (its cents dropped, the
// largest whole amount not above it); and what the stock at the point and in
// total say of the quantity, with the shortage the line then records.
#include <QVariant>

#include "platform/vb/Currency.h"

struct LineaItem {
  zbt::vb::Currency cant, valorUnit, dto;           // as typed
  zbt::vb::Currency cantAnt, valorUnitAnt, dtoAnt;  // the edited row's; 0 for a new line
  // The previous line value: quantity x unit price x (1 - discount).
  zbt::vb::Currency ValorAnterior() const;
};

struct ExistenciaLinea {
  zbt::vb::Currency local, global;
  bool manejaExistencia = true;
  bool autoServicio = false;
};

enum class Existencia {
  Alcanza,     // the point's stock (with the line's previous quantity) covers it
  SoloGlobal,  // only the total stock covers it: the user is told, the line goes on
  SinAviso,    // short in total, but the product keeps no stock or the shop serves itself
  Preguntar,   // short in total: refused, or asked when the point may sell below stock
};

// The verdict for a quantity above 0; faltante is what the point's stock
// does not cover (0 for a product that keeps no stock, and when it covers).
Existencia JuzgarExistencia(const LineaItem& l, const ExistenciaLinea& e, zbt::vb::Currency& faltante);

// The largest whole amount not above the value.
zbt::vb::Currency ParteEntera(zbt::vb::Currency v);
// The net unit price: the whole part of unit price x (1 - discount).
zbt::vb::Currency PrecioNeto(zbt::vb::Currency valorUnit, zbt::vb::Currency dto);
// A value of a field or a column as an amount: numbers as they are, a typed
// text as the program reads typed amounts, empty or Null as 0.
zbt::vb::Currency MontoLeido(const QVariant& v);
