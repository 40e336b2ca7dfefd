/*
 * Passes the record protocol's values, keys and names to the quoting helpers of the data
 * environment.
 */
#include "libs/ZbtApp/LiteralesSQL.h"

#include "libs/ZbtAdoDB/Literales.h"
#include "platform/vb/Numbers.h"

namespace zbt::app {

using ado::TipoValor;

// The record protocol's writes are lines and imports: their rule.
std::optional<QString> literalSQL(const QVariant& valor, TipoValor clase, bool tecleado) {
  return ado::LiteralLinea(valor, clase, tecleado);
}

// With an empty sepLlave, a numeric 15 becomes a number literal; with any quote, or if the number
// cannot be converted, the value is quoted as text.
QString literalLlave(const QString& valor, const QString& sepLlave) {
  if (sepLlave.isEmpty() && vb::IsNumeric(QVariant(valor)))
    if (const auto n = ado::LiteralLinea(QVariant(valor), TipoValor::Numero)) return *n;
  return ado::ValorSQL(valor.isNull() ? QStringLiteral("") : valor);
}

QString nombreSQL(const QString& nombre) { return ado::IdentificadorSQL(nombre.trimmed()); }

}  // namespace zbt::app
