/*
 * Tracks which zone of an SQL text each character falls in, one mark at a time. The caller passes
 * a position, advances by the count returned, and looks at the zone before or after the step. The
 * zone and the open quote persist between calls, so a text can be fed line by line, but marks must
 * be read in order with none skipped.
 */
#include "libs/ZbtAdoDB/LexicoSQL.h"

namespace zbt::ado {
namespace {

// Past the end gives a null character, so look-aheads need no bounds checks.
QChar en(QStringView texto, qsizetype i) { return i < texto.size() ? texto[i] : QChar(); }

bool esComilla(QChar c) { return c == u'\'' || c == u'"' || c == u'`'; }

}  // namespace

int LectorSQL::leer(QStringView texto, qsizetype i) {
  const QChar c = texto[i];
  switch (zona_) {
    case ZonaSQL::Codigo:
      return leerCodigo(texto, i);
    case ZonaSQL::Literal:
      if (barraEscapa_ && c == u'\\' && comilla_ != u'`') return i + 1 < texto.size() ? 2 : 1;
      if (c != comilla_) return 1;
      // In 'it''s' the middle pair is taken as one mark, so the literal stays open until the last
      // quote.
      if (en(texto, i + 1) == comilla_) return 2;
      zona_ = ZonaSQL::Codigo;
      return 1;
    case ZonaSQL::ComentarioLinea:
      if (c == u'\n' || c == u'\r') zona_ = ZonaSQL::Codigo;
      return 1;
    case ZonaSQL::ComentarioBloque:
      if (c == u'*' && en(texto, i + 1) == u'/') {
        zona_ = ZonaSQL::Codigo;
        return 2;
      }
      return 1;
  }
  return 1;
}

int LectorSQL::leerCodigo(QStringView texto, qsizetype i) {
  const QChar c = texto[i];
  if (esComilla(c)) {
    zona_ = ZonaSQL::Literal;
    comilla_ = c;
    return 1;
  }
  if (c == u'#') {
    zona_ = ZonaSQL::ComentarioLinea;
    return 1;
  }
  if (c == u'-' && en(texto, i + 1) == u'-') {
    const QChar d = en(texto, i + 2);
    // Needs a blank, a control character or the end of the text after the dashes: 1--2 stays code,
    // as subtraction of a negative number.
    if (d.isNull() || d.isSpace() || d.unicode() < 0x20) {
      zona_ = ZonaSQL::ComentarioLinea;
      return 2;
    }
  }
  if (c == u'/' && en(texto, i + 1) == u'*') {
    const QChar d = en(texto, i + 2);
    const bool ejecutable = d == u'!' || (d == u'M' && en(texto, i + 3) == u'!');
    // After an executable opening the zone stays code, so its closing mark is later read as two
    // plain code characters.
    if (!ejecutable) zona_ = ZonaSQL::ComentarioBloque;
    return 2;
  }
  return 1;
}

bool LlevaMarcaIgnorar(QStringView sql, bool barraEscapa) {
  if (!sql.contains(kMarcaIgnorar)) return false;
  LectorSQL lector(barraEscapa);
  for (qsizetype i = 0; i < sql.size();) {
    const bool codigo = lector.enCodigo();
    if (codigo && sql.mid(i).startsWith(kMarcaIgnorar)) return true;
    i += lector.leer(sql, i);
  }
  return false;
}

}  // namespace zbt::ado
