#include "ZerbatSQL/controls/ExpansionSQL.h"

#include "libs/ZbtAdoDB/Literales.h"
#include "platform/vb/Numbers.h"

bool DentroDeTexto(const QString& hecho) { return hecho.count(QLatin1Char('\'')) % 2 == 1; }

QString LiteralEnSuLugar(const QVariant& v, bool dentroDeTexto) {
  zbt::ado::FormaLiteral forma;
  forma.separadorFecha = u'/';
  if (dentroDeTexto) {
    forma.conComillas = false;
    const QVariant comoTexto = v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime ? v : QVariant(v.toString());
    return zbt::ado::Literal(comoTexto, forma);
  }
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      return zbt::ado::Literal(v, forma);
    default:
      break;
  }
  const QString t = v.toString().trimmed();
  if (zbt::vb::IsNumeric(t)) return zbt::ado::LiteralNumero(zbt::vb::CDbl(t));
  return zbt::ado::Literal(v.toString(), forma);
}

QString ExpandirVariables(const QString& texto,
                          const std::function<Variable(const QString& nombre, const QString& escrito)>& resolver) {
  QString r;
  qsizetype pos = 0;
  while (pos < texto.size()) {
    const qsizetype p = texto.indexOf(QLatin1Char('{'), pos);
    if (p < 0) break;
    r += texto.mid(pos, p - pos);
    const qsizetype q = texto.indexOf(QLatin1Char('}'), p + 1);
    if (q < 0) {  // an unmatched "{" is dropped
      pos = p + 1;
      continue;
    }
    const QString escrito = texto.mid(p + 1, q - p - 1);
    const Variable v = resolver(escrito.toUpper(), escrito);
    if (v.que == Variable::Vaciar) return {};
    if (v.que == Variable::Valor) r += LiteralEnSuLugar(v.valor, DentroDeTexto(r));
    pos = q + 1;
  }
  r += texto.mid(pos);
  return r;
}
