#pragma once
// The split of a sale's payment over several means: the user gives the
// amount paid by each means allowed for sales, the amounts must add up to
// the document's value, and one row per means with an amount is kept in
// documentossal_fp (the posting writes one debit per row).
#include <QString>

#include "platform/vb/Currency.h"

namespace zbt::ado {
class ZbtADO;
}

// True at once when FormaPago is not "MULTIPLE" (any letter case), and when
// the user cancels. An accepted split is written all or nothing in one
// transaction; a failure is told, leaves the rows as they were and answers
// False, as does a list of means that cannot be read.
bool CapturarMediosPago(zbt::ado::ZbtADO& ed, const QString& IdDoc, zbt::vb::Currency Valor, const QString& FormaPago);
