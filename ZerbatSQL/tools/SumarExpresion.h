#pragma once
// The next number of a numbering sequence, as the numbering control expects
// it: the numeric tail of the text plus one, the prefix kept, the width kept.
#include <QString>
#include <optional>

// The tail is the run of digits, "." and "," at the end of the text, read as
// a whole number with the program's regional setting ("." the decimal
// point, "," grouping thousands; a fraction rounded half to even); everything before it is
// the prefix. The result is the prefix and the tail plus one, with leading
// zeros up to the tail's length: FV-0009 gives FV-0010, 0099 gives 0100,
// A9 gives A10. No successor (nullopt) for a text without a numeric tail or
// one that does not fit a signed 32-bit whole number once one is added.
std::optional<QString> SumarExpresion(const QString& numero);
