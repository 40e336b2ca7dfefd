/*
 * Runs the SELECT statements behind a form definition and copies the rows found into FilaLista
 * values, which stay usable after the recordset is gone. Keys enter the statements through
 * ValorSQL and a variable table name through IdentificadorSQL. A missing environment gives an
 * empty result, not an error.
 */
#include "libs/ZbtApp/FuenteTablasADO.h"

#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/vb/Numbers.h"

namespace zbt::app {

namespace {

FilaLista filaActual(const recordset::Recordset& rs) {
  FilaLista f;
  const auto& campos = rs.fields();
  // Names and values are paired by position, so the field list and value(i) must share one order.
  for (int i = 0; i < campos.size(); ++i) f.poner(campos[i].name, rs.value(i));
  return f;
}

}  // namespace

std::optional<FilaLista> FuenteTablasADO::primeraFila(const QString& sql) {
  if (!ed_) return std::nullopt;
  const recordset::RecordsetPtr rs = ed_->OpenRS(sql);
  // No recordset and no rows look the same to the caller; further rows are ignored.
  if (!rs || rs->recordCount() <= 0) return std::nullopt;
  rs->moveFirst();
  return filaActual(*rs);
}

std::optional<FilaLista> FuenteTablasADO::formulario(const QString& IdForm) {
  return primeraFila(QStringLiteral("SELECT * FROM formularios WHERE IdForm = ") + ado::ValorSQL(IdForm));
}

std::optional<FilaLista> FuenteTablasADO::formularioPorObjeto(const QString& ObjetoSQL) {
  return primeraFila(QStringLiteral("SELECT * FROM formularios WHERE ObjetoSQL = ") + ado::ValorSQL(ObjetoSQL));
}

std::vector<FilaLista> FuenteTablasADO::campos(const QString& IdForm) {
  std::vector<FilaLista> filas;
  if (!ed_) return filas;
  const recordset::RecordsetPtr rs =
      ed_->OpenRS(QStringLiteral("SELECT * FROM campos WHERE IdForm = ") + ado::ValorSQL(IdForm) +
                  QStringLiteral(" ORDER BY IndexC"));
  if (!rs || rs->recordCount() <= 0) return filas;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) filas.push_back(filaActual(*rs));
  return filas;
}

QString FuenteTablasADO::textoDefinicion(const QString& tabla, const QString& nombre) {
  // A blank table name would leave the FROM clause without a table, so no statement is built.
  if (!ed_ || tabla.trimmed().isEmpty()) return {};
  const std::optional<FilaLista> f =
      primeraFila(QStringLiteral("SELECT form FROM ") + ado::IdentificadorSQL(tabla.trimmed()) +
                  QStringLiteral(" WHERE CodForm = ") + ado::ValorSQL(nombre));
  if (!f) return {};
  const QVariant v = f->valor(QStringLiteral("form"));
  // A Null definition reads as empty text, just like a missing row.
  return !v.isValid() || vb::isNullValue(v) ? QString() : v.toString();
}

}  // namespace zbt::app
