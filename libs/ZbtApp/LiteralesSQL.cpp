#include "libs/ZbtApp/LiteralesSQL.h"

#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ValoresCampo.h"
#include "libs/ZbtApp/ZbtRutinas.h"
#include "platform/vb/Numbers.h"

namespace zbt::app {

using ado::ReglaValores;
using ado::TipoValor;

namespace {

TipoValor DeCodigo(int tipoEnum) {
  switch (tipoEnum) {
    case tcNumero: return TipoValor::Numero;
    case tcFecha: return TipoValor::Fecha;
    case tcLogico: return TipoValor::Logico;
    case tcTextoML: return TipoValor::TextoML;
    default: return TipoValor::Texto;
  }
}

}  // namespace

// The record protocol's writes are lines and imports: their rule.
QString literalSQL(const QVariant& valor, int tipoEnum) {
  return ado::LiteralValor(valor, DeCodigo(tipoEnum), ReglaValores::Lineas);
}

QString literalLlave(const QString& valor, const QString& sepLlave) {
  if (sepLlave.isEmpty() && vb::IsNumeric(QVariant(valor))) return ado::LiteralValor(QVariant(valor), TipoValor::Numero, ReglaValores::Lineas);
  return ado::ValorSQL(valor.isNull() ? QStringLiteral("") : valor);
}

QString nombreSQL(const QString& nombre) { return ado::IdentificadorSQL(nombre.trimmed()); }

}  // namespace zbt::app
