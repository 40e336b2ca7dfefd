#pragma once
// What the documents window looks up about a client's credit while the
// header is typed: the class of the payment form in its field and the
// client's credit term, kept as the window's credit state. Both read through
// the window's data environment with the typed values as literals.
#include <QString>
#include <functional>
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

// The credit state of the document being typed, refreshed as the client or
// the term field is reached and read by the credit control of the save.
struct EstadoCredito {
  int PlazoCliente = 0;
  QString VariableFP;   // class of the payment form, upper case
  int IdxCampoFP = -1;  // header field of the payment form, -1 while unseen
};

// A header field the definition has, by its column name (any case): its
// control's index and its text; nothing when the definition lacks it.
struct CampoCabecera {
  int indice;
  QString texto;
};
using CampoPorNombre = std::function<std::optional<CampoCabecera>(const QString& nombre)>;

// The client code was changed to Codigo: its term, then the payment form's
// class; a term that cannot be read is 0 whatever the payment form. No field
// on screen changes: the term is written when the document is saved.
void ClienteCambiado(zbt::ado::ZbtADO& ed, const CampoPorNombre& campo, const QString& Codigo, EstadoCredito& estado);

// The focus enters the term field holding TextoPlazo: the payment form's
// class is read again and, for a credit form, the client's term (0 without a
// client field or when it cannot be read); without a payment form field the
// term is 0, and any other form keeps the term last found. Gives the text
// the field is to show: the term found when it was empty or "0", else its
// own text.
QString PlazoAlEntrar(zbt::ado::ZbtADO& ed, const CampoPorNombre& campo, const QString& TextoPlazo, EstadoCredito& estado);
