#pragma once
// The rules every item dialog's line passes before it is written, whatever
// the dialog (sales, quotations, invoices, transfers, purchases, entries,
// orders, containers, the counter window): kept here once, so that a dialog
// added later passes them too.
//
// - Each number of the line reads as a number and is held to the column it
//   is written to, and to what an amount holds, the limit named: a server
//   that is not strict would round a fifth decimal away or put the column's
//   end in place of twenty digits, without a word.
// - A unit value is not below zero: no document of items gives a negative
//   price a meaning (a return is a document of its own, whose lines carry
//   the returned quantity at its price), and a negative one took the
//   supplier invoice's total down and left the line uncosted.
// - A discount is a fraction from 0 to 1 (0 % to 100 %).
// - Each text of the line fits its column: its characters and bytes, and
//   characters the column's set holds. A server that is not strict would
//   cut a longer text, or store "?" for an emoji in a utf8mb3 column or a
//   Greek letter in the latin1 tables older companies keep, without a word;
//   the refusal reads as the record toolbar's.
// - The line carries its product's VAT rate where the document's type
//   manages VAT, as the counter and the header's save write it, so the line
//   is priced right as soon as it is stored.
#include <QString>
#include <optional>

#include "ZerbatSQL/general/LargoColumnas.h"
#include "platform/vb/Decimal.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// What a number is to the line, by the column it is written to.
enum class PapelValor { Cantidad, ValorUnitario, Descuento, Otro };
PapelValor PapelDeColumna(const QString& columna);

// Which rule of its role a number breaks, none when it keeps them.
enum class FallaValor { Ninguna, Negativo, DescuentoFuera };
FallaValor FallaDeValor(PapelValor papel, const zbt::vb::Decimal& numero);

// The refusals of a value breaking its role's rule, by the box's caption.
QString AvisoValorNegativo(const QString& valor, const QString& campo);
QString AvisoDescuentoFuera(const QString& valor, const QString& campo);

// Why the number `numero`, shown as `texto` in the box captioned `campo`
// and written to `columna` (whose limit is `limite`, when the server
// describes it), is refused; empty when the line may keep it. A dialog that
// reads its numbers as amounts (`comoMonto`) holds them to an amount too:
// the column's limit first, except for a whole part no amount holds. One
// that writes the digits typed is held to the column alone (a cost in
// dollars keeps ten decimals).
QString RechazoNumeroLinea(const zbt::vb::Decimal& numero, const QString& texto, const QString& campo, const QString& columna,
                           const std::optional<LimiteNumero>& limite, bool comoMonto = true);
// The same for a text typed into that box: one that reads as no number is
// refused too. An empty box is the caller's to judge.
QString RechazoTecleadoLinea(const QString& texto, const QString& campo, const QString& columna,
                             const std::optional<LimiteNumero>& limite, bool comoMonto = true);

// Why the text typed into the box captioned `campo` cannot be written to
// its column, whose room is `largo` when the server describes it (it
// passes the column's characters or bytes, or holds a character its set
// cannot: "El campo Detalle no admite el carácter << Ω >> (U+03A9)."); empty
// when it can.
QString RechazoTextoLinea(const QString& texto, const QString& campo, const std::optional<LargoColumna>& largo);

// Whether the lines of a document of type `tipoDocumento` carry their
// product's VAT rate: where the type manages VAT and the company is not in
// the simplified regime (an entry keeps its rate in any regime).
bool LineasConIva(zbt::ado::ZbtADO& ed, const QString& tipoDocumento, const Sesion* sesion, bool entrada);
// The rate as the line's statement writes it: the product's, read by the
// server in the same statement, or 0 for a line that carries none.
QString IvaDelProductoSQL(const QString& codigo, bool conIva);
