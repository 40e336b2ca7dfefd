#pragma once
// What the documents window looks up about a client's credit while the
// header is typed: the class of the payment form in its field and the
// client's credit term. Both read through the window's data environment with
// the typed values as literals.
#include <QString>
#include <optional>

namespace zbt::ado {
class ZbtADO;
}

// The class of the payment form whose key was typed ("CREDITO", "CONTADO"
// ...), upper case. The key is a whole number: anything else, like a key
// that names no form, is no payment form and gives "" (no credit), without
// a query.
QString ClaseFormaPago(zbt::ado::ZbtADO& ed, const QString& ClaveTecleada);

// The client's credit term in days: 0 for a client without a row or without
// a term; nothing when the look-up failed.
std::optional<int> PlazoDeCliente(zbt::ado::ZbtADO& ed, const QString& CodTercero);
