#include "ZerbatSQL/items/NumerosItems.h"

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

std::optional<zbt::vb::Currency> NumeroTecleado(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty() || !EsNumeroTecleado(t)) return std::nullopt;
  try {
    return ConvertirAMoneda(t);
  } catch (const std::exception&) {
    return std::nullopt;
  }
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
