#pragma once
// The totals the grid keeps per field index (0 to 60) after a totals pass:
// whether the column held a number, the sum of its numeric cells, their
// count and their average. Sums are exact (amounts never pass through a
// double); a pass fills them once, so the record toolbar's subtotal boxes read
// them without reading the grid.
#include <QVariant>
#include <array>
#include <cstdint>

#include "platform/vb/Currency.h"
#include "platform/vb/Decimal.h"

// A sum of cell numbers kept exact: in ten-thousandths while every addend
// fits the currency type, as a decimal for the rest; cells of double columns
// add up as doubles.
class SumaExacta {
 public:
  // A number as CeldasRejilla::Numero gives it.
  void sumar(const QVariant& numero);
  zbt::vb::Decimal valor() const;

 private:
  bool sumarRaw(int64_t raw);
  void sumarAncho(const zbt::vb::Decimal& d);
  int64_t raw_ = 0;
  zbt::vb::Decimal ancho_;
  bool hayAncho_ = false;
  double dobles_ = 0;
  bool hayDobles_ = false;
};

struct TotalColumna {
  bool numerica = false;  // value 0
  SumaExacta suma;        // value 1
  int64_t cuenta = 0;     // value 2
};

class TotalesRejilla {
 public:
  static constexpr int kIndices = 61;
  // Values 0 to 3 of field indexes 0 to campos - 1 back to 0.
  void Reiniciar(int campos);
  // A numeric cell of a field index (ignored beyond 60).
  void Sumar(int idx, const QVariant& numero);
  // Operacion 0 the numeric flag (1 or 0), 1 sum, 2 count, 3 average, 4 and
  // 5 always 0; 0 when the column held no number, for an index above 60 or an
  // operation above 5, and on any failure (a sum beyond the currency range).
  zbt::vb::Currency Valor(int32_t Operacion, int idx) const;

 private:
  std::array<TotalColumna, kIndices> t_{};
};
