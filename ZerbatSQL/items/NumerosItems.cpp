/*
 * Reads typed amounts, words the refusals of numbers that are too large, and opens a view, found
 * by its id, as a recordset. A failed conversion comes back as an empty optional and a view that
 * cannot be prepared as a null pointer, so callers test the result.
 */
#include "ZerbatSQL/items/NumerosItems.h"

#include <limits>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ValoresCampo.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/MensajesApp.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Format.h"

std::optional<zbt::vb::Currency> NumeroTecleado(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty() || !EsNumeroTecleado(t)) return std::nullopt;
  try {
    // A throw here gives the same empty result as text that is no number, so callers cannot tell
    // the two apart.
    return ConvertirAMoneda(t);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

QString AvisoMontoExcedido(const QString& valor, const QString& campo) {
  // The largest signed 64-bit raw value, counted in ten-thousandths, gives the limit
  // 922337203685477.5807.
  return QStringLiteral("El valor << %1 >> del campo [%2] pasa del máximo que admite: %3 con 4 decimales.\r\nLa línea no se guardó.")
      .arg(valor, campo,
           zbt::vb::Format(QVariant::fromValue(zbt::vb::Currency::fromRaw(std::numeric_limits<std::int64_t>::max())),
                           QStringLiteral("#,##0.0000")));
}

QString AvisoColumnaExcedida(const QString& valor, const QString& campo, const QString& limite) {
  return QStringLiteral("El valor << %1 >> del campo [%2] no cabe: %3.\r\nLa línea no se guardó.").arg(valor, campo, limite);
}

zbt::recordset::RecordsetPtr AbrirVistaItems(ZbtVistas& vistas, zbt::ado::ZbtADO& catalogo, zbt::ado::ZbtADO& ed, const QString& id,
                                             const std::vector<std::pair<QString, QVariant>>& parametros, QString* sql) {
  // Emptied first so that a failure before the SQL exists leaves no old statement behind; a
  // statement that then fails to open is still handed back.
  if (sql) sql->clear();
  ZbtVistaPtr v = vistas.IdSql(catalogo, id, QStringLiteral("VISTA"));
  if (!v) return nullptr;
  for (const auto& [nombre, valor] : parametros)
    if (auto* p = v->ObtenerParametro(nombre)) {
      p->setValor(valor);
      p->Ok = true;
    }
  if (!vistas.GenerarSQL(catalogo, v) || v->StrSQL.isEmpty()) return nullptr;
  if (sql) *sql = v->StrSQL;
  return ed.OpenRS(v->StrSQL, 1, 3, false, true);
}
