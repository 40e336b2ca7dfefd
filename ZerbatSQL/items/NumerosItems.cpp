#include "ZerbatSQL/items/NumerosItems.h"

#include <limits>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ValoresCampo.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/MensajesApp.h"
#include "platform/vb/Decimal.h"

std::optional<zbt::vb::Currency> NumeroTecleado(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty() || !EsNumeroTecleado(t)) return std::nullopt;
  try {
    return ConvertirAMoneda(t);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

namespace {

// The largest amount with its thousands marks, every digit as it is: the
// format routine reads an amount through a double, which rounds one this large.
QString MontoMaximo() {
  const QString t = zbt::vb::Currency::fromRaw(std::numeric_limits<std::int64_t>::max()).toString();
  const qsizetype punto = t.indexOf(QLatin1Char('.'));
  QString entera = t.left(punto);
  for (qsizetype i = entera.size() - 3; i > 0; i -= 3) entera.insert(i, QLatin1Char(','));
  return entera + t.mid(punto);
}

}  // namespace

QString AvisoMontoExcedido(const QString& valor, const QString& campo) {
  return QStringLiteral("El valor << %1 >> del campo [%2] pasa del máximo que admite: %3 con 4 decimales.\r\nLa línea no se guardó.")
      .arg(valor, campo, MontoMaximo());
}

QString AvisoColumnaExcedida(const QString& valor, const QString& campo, const QString& limite) {
  return QStringLiteral("El valor << %1 >> del campo [%2] no cabe: %3.\r\nLa línea no se guardó.").arg(valor, campo, limite);
}

QString RechazoMonto(const QString& texto, const QString& campo) {
  const QString t = texto.trimmed();
  if (t.isEmpty() || NumeroTecleado(t)) return {};
  // A number all the same, only larger or finer than an amount.
  if (EsNumeroTecleado(t) && zbt::vb::Decimal::parse(zbt::ado::NormalizarNumero(t))) return AvisoMontoExcedido(t, campo);
  return zbt::app::mensajes::valorIlegible(t, campo, zbt::ado::TipoValor::Numero);
}

zbt::recordset::RecordsetPtr AbrirVistaItems(ZbtVistas& vistas, zbt::ado::ZbtADO& catalogo, zbt::ado::ZbtADO& ed, const QString& id,
                                             const std::vector<std::pair<QString, QVariant>>& parametros, QString* sql) {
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
