#pragma once
// The discount limits a user with permission may change for one opening of
// a sales item dialog: fractions of the list price (0.1 = 10 %), refused
// above 1 with the value typed told back.
#include <QStringList>

struct LimitesItems {
  double MaxDN = 0;  // national goods
  double MaxDI = 0;  // imported goods
};

// Takes each value that is not above 1; the messages of those refused.
QStringList AplicarLimites(LimitesItems& limites, double nacional, double importado);
