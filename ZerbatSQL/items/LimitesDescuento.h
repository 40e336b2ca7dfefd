#pragma once
// The discount limits a user with permission may change for one opening of
// a sales item dialog: fractions of the list price (0.1 = 10 %), refused
// above 1 with the value typed told back.
#include <QStringList>

#include "platform/vb/Decimal.h"

struct LimitesItems {
  zbt::vb::Decimal MaxDN;  // national goods
  zbt::vb::Decimal MaxDI;  // imported goods
};

// Takes each value that is not above 1; the messages of those refused.
QStringList AplicarLimites(LimitesItems& limites, const zbt::vb::Decimal& nacional, const zbt::vb::Decimal& importado);
