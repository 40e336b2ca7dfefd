/*
 * Scans every box without stopping at a match, so each later box with the same title overrides the
 * earlier one.
 */
#include "ZerbatSQL/documents/SubTotalDocumento.h"

#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

zbt::vb::Currency SubTotal(const CajasSubTotal& cajas, const QString& NombreST) {
  zbt::vb::Currency valor;
  const QString buscado = NombreST.toUpper();
  for (const auto& [titulo, texto] : cajas) {
    if (titulo.toUpper() != buscado) continue;
    if (texto.trimmed().isEmpty()) {
      // An empty later duplicate wins too: "5" then "" gives 0, not 5.
      valor = zbt::vb::Currency();
      continue;
    }
    // Raises even when a later box of that title holds a number.
    if (!zbt::vb::IsNumeric(texto)) throw zbt::vb::VbError(zbt::vb::kTypeMismatch, QStringLiteral("El subtotal no es un valor numérico"));
    valor = zbt::vb::CCur(texto);
  }
  return valor;
}
