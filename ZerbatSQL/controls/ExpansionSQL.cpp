/*
 * Copies a text and puts a value from the resolver in place of each {name}, going once from left
 * to right, so braces inside an inserted value are not expanded.
 */
#include "ZerbatSQL/controls/ExpansionSQL.h"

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
    // The output so far, earlier values included, decides which literal fits here.
    if (v.que == Variable::Valor) r += LiteralEnSuLugar(v.valor, DentroDeTexto(r));
    pos = q + 1;
  }
  r += texto.mid(pos);
  return r;
}
