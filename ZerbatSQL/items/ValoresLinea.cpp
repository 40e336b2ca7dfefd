/*
 * Decides whether a line's typed values can be written, and builds the message when they cannot.
 * Typed text is first parsed to an exact Decimal, then held to its column's limit, to what an
 * amount holds and to the rule of its role, which comes from the column name; an empty string
 * means accepted. The VAT helpers go together: the answer of LineasConIva is what
 * IvaDelProductoSQL takes as conIva.
 */
#include "ZerbatSQL/items/ValoresLinea.h"

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/items/NumerosItems.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/MensajesApp.h"

using zbt::vb::Decimal;

// Columns not named here become Otro, which has no rule of its own in FallaDeValor.
PapelValor PapelDeColumna(const QString& columna) {
  const QString c = columna.trimmed();
  const auto es = [&](const char* nombre) { return c.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0; };
  if (es("ValorUnit") || es("CostoUS")) return PapelValor::ValorUnitario;
  if (es("DtoDir")) return PapelValor::Descuento;
  if (es("Cant") || es("CantCajas")) return PapelValor::Cantidad;
  return PapelValor::Otro;
}

FallaValor FallaDeValor(PapelValor papel, const Decimal& numero) {
  // A zero carrying a minus sign is not treated as negative.
  const bool negativo = numero.negative() && !numero.isZero();
  if (papel == PapelValor::ValorUnitario && negativo) return FallaValor::Negativo;
  // Both ends are accepted: 0 and 1 pass, while 1.0001 or a 15 typed for 15% is refused.
  if (papel == PapelValor::Descuento && (negativo || numero > Decimal::fromCurrency(zbt::vb::Currency::fromRaw(zbt::vb::Currency::kScale))))
    return FallaValor::DescuentoFuera;
  return FallaValor::Ninguna;
}

QString AvisoValorNegativo(const QString& valor, const QString& campo) {
  return QStringLiteral("El valor << %1 >> del campo [%2] no puede ser negativo.\r\nLa línea no se guardó.").arg(valor, campo);
}

QString AvisoDescuentoFuera(const QString& valor, const QString& campo) {
  return QStringLiteral("El valor << %1 >> del campo [%2] no es un descuento: debe estar entre 0 y 1 (0% y 100%).\r\nLa línea no se guardó.")
      .arg(valor, campo);
}

QString RechazoNumeroLinea(const Decimal& numero, const QString& texto, const QString& campo, const QString& columna,
                           const std::optional<LimiteNumero>& limite, bool comoMonto) {
  const QString t = texto.trimmed();
  // A whole part no amount holds names the amount's limit; otherwise the
  // column's own comes first (a fifth decimal names the column's decimals).
  const bool enteraCabe = !comoMonto || numero.rounded(4, Decimal::Rounding::Floor).toCurrency().has_value();
  if (enteraCabe && limite)
    if (const QString rechazo = limite->Rechazo(numero); !rechazo.isEmpty()) return AvisoColumnaExcedida(t, campo, rechazo);
  if (comoMonto && !numero.toCurrency()) return AvisoMontoExcedido(t, campo);
  // The role's rule comes last, so a number that is both too large and negative is reported for
  // its size.
  switch (FallaDeValor(PapelDeColumna(columna), numero)) {
    case FallaValor::Negativo:
      return AvisoValorNegativo(t, campo);
    case FallaValor::DescuentoFuera:
      return AvisoDescuentoFuera(t, campo);
    case FallaValor::Ninguna:
      break;
  }
  return {};
}

QString RechazoTecleadoLinea(const QString& texto, const QString& campo, const QString& columna, const std::optional<LimiteNumero>& limite,
                             bool comoMonto) {
  const auto numero = NumeroExacto(texto.trimmed());
  // Empty text must be handled before calling, since here it goes to the parser like any other
  // text.
  if (!numero) return zbt::app::mensajes::valorIlegible(texto.trimmed(), campo, zbt::ado::TipoValor::Numero);
  return RechazoNumeroLinea(*numero, texto, campo, columna, limite, comoMonto);
}

QString RechazoTextoLinea(const QString& texto, const QString& campo, const std::optional<LargoColumna>& largo) {
  // Without a description of the column there is nothing to measure against, so the text is
  // accepted.
  if (!largo || texto.isEmpty()) return {};
  const QString rechazo = largo->Rechazo(texto);
  return rechazo.isEmpty() ? QString() : AvisoNumeroExcedido(campo, rechazo);
}

bool LineasConIva(zbt::ado::ZbtADO& ed, const QString& tipoDocumento, const Sesion* sesion, bool entrada) {
  zbt::ado::ZbtFuente tipo;
  tipo.setED(&ed);
  tipo.setID(tipoDocumento);
  // A null session counts as not simplified.
  const bool simplificado = sesion && sesion->RegimenEmpresa.trimmed().toUpper() == QLatin1String("SIMPLIFICADO");
  return tipo.ManejaIVA() && (entrada || !simplificado);
}

// The result is an SQL expression to embed in the line's statement, not a value. A product that is
// missing or has no tariff yields no row, which IFNULL turns into 0.
QString IvaDelProductoSQL(const QString& codigo, bool conIva) {
  if (!conIva) return QStringLiteral("0");
  return QStringLiteral("IFNULL((SELECT t.PorIva FROM productos p JOIN tarifas t ON p.IVA = t.IdTar WHERE p.IdProd = ") +
         zbt::ado::ValorSQL(codigo) + QStringLiteral("), 0)");
}
