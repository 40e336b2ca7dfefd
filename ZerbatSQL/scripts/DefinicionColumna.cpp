/*
 * Cuts a column line into name, type and options, then reads further detail out of the last two on
 * request. partirLineaColumna comes first; its type text suits partirTipo and its options text
 * suits leerDefault. The scanning helpers walk the text one character at a time and track quotes,
 * so a parenthesis or the word DEFAULT inside a quoted text is not taken for syntax.
 */
#include "DefinicionColumna.h"

#include <QHash>

namespace {

// The position just after the ")" that closes the "(" at abre, quotes skipped;
// the end of the text when it is never closed.
qsizetype cierreParentesis(const QString& t, qsizetype abre) {
  int nivel = 0;
  QChar comilla;
  for (qsizetype i = abre; i < t.size(); ++i) {
    const QChar c = t[i];
    if (!comilla.isNull()) {
      // A backslash hides the next character, so \' does not close the quote. A doubled quote
      // needs no case here: the first closes the text and the second opens it again.
      if (c == QLatin1Char('\\')) ++i;
      else if (c == comilla) comilla = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) comilla = c;
    else if (c == QLatin1Char('(')) ++nivel;
    else if (c == QLatin1Char(')') && --nivel == 0) return i + 1;
  }
  return t.size();
}

// A backquoted name: the text up to the closing backquote, doubled backquotes
// read as one; fin receives the position after it.
QString nombreCitado(const QString& t, qsizetype& fin) {
  QString nombre;
  // Starts at 1 because t[0] is the opening backquote. For "`a``b` int" the name is "a`b" and fin
  // is 6.
  for (qsizetype i = 1; i < t.size(); ++i) {
    if (t[i] != QLatin1Char('`')) {
      nombre += t[i];
    } else if (i + 1 < t.size() && t[i + 1] == QLatin1Char('`')) {
      nombre += QLatin1Char('`');
      ++i;
    } else {
      fin = i + 1;
      return nombre;
    }
  }
  fin = t.size();
  return nombre;
}

// A quoted literal starting at pos (on its quote), unescaped.
QString literalCitado(const QString& t, qsizetype pos) {
  static const QHash<QChar, QChar> escapes{{QLatin1Char('n'), QLatin1Char('\n')}, {QLatin1Char('r'), QLatin1Char('\r')},
                                           {QLatin1Char('t'), QLatin1Char('\t')}, {QLatin1Char('0'), QChar(0)},
                                           {QLatin1Char('Z'), QChar(26)}};
  QString texto;
  for (qsizetype i = pos + 1; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c == QLatin1Char('\\') && i + 1 < t.size()) {
      const QChar e = t[++i];
      texto += escapes.value(e, e);
    } else if (c == QLatin1Char('\'')) {
      if (i + 1 < t.size() && t[i + 1] == QLatin1Char('\'')) {
        texto += c;
        ++i;
      } else {
        break;
      }
    } else {
      texto += c;
    }
  }
  return texto;
}

// Where the word DEFAULT stands outside quotes, or -1.
qsizetype posicionDefault(const QString& t) {
  QChar comilla;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if (!comilla.isNull()) {
      if (c == QLatin1Char('\\')) ++i;
      else if (c == comilla) comilla = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
      comilla = c;
      continue;
    }
    // The word must have a blank or the text's edge on both sides, so a longer word that contains
    // DEFAULT does not match.
    const bool inicioPalabra = i == 0 || t[i - 1].isSpace();
    if (inicioPalabra && t.mid(i, 7).compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) == 0 &&
        (i + 7 == t.size() || t[i + 7].isSpace()))
      return i;
  }
  return -1;
}

}  // namespace

LineaColumna partirLineaColumna(const QString& linea) {
  const QString t = linea.trimmed();
  LineaColumna partes;
  qsizetype finNombre = 0;
  if (t.startsWith(QLatin1Char('`'))) {
    partes.nombre = nombreCitado(t, finNombre);
  } else {
    finNombre = t.indexOf(QLatin1Char(' '));
    if (finNombre < 0) return partes;
    partes.nombre = t.left(finNombre).remove(QLatin1Char('`')).trimmed();
  }
  const QString resto = t.mid(finNombre).trimmed();
  qsizetype finTipo = 0;
  while (finTipo < resto.size() && !resto[finTipo].isSpace() && resto[finTipo] != QLatin1Char('(')) ++finTipo;
  // The argument may hold blanks, as in "enum('a b','c') NOT NULL", so the type ends at the
  // matching parenthesis and not at the first blank.
  if (finTipo < resto.size() && resto[finTipo] == QLatin1Char('(')) finTipo = cierreParentesis(resto, finTipo);
  partes.tipo = resto.left(finTipo).trimmed();
  partes.opciones = resto.mid(finTipo).trimmed();
  return partes;
}

TipoPartido partirTipo(const QString& tipo) {
  TipoPartido p;
  const qsizetype abre = tipo.indexOf(QLatin1Char('('));
  p.base = (abre < 0 ? tipo : tipo.left(abre)).trimmed().toUpper();
  if (abre >= 0) {
    const qsizetype cierra = cierreParentesis(tipo, abre);
    // cierra is one past the ")", or the end of the text if it never closes, and then no last
    // character is dropped. For "decimal(10,2)" abre is 7 and cierra 13, so 4 characters are taken
    // from position 8: "10,2".
    const bool cerrado = tipo[cierra - 1] == QLatin1Char(')') && cierra - 1 > abre;
    p.argumento = tipo.mid(abre + 1, cierra - abre - 1 - (cerrado ? 1 : 0)).trimmed();
  }
  return p;
}

std::optional<LiteralDefault> leerDefault(const QString& opciones) {
  const qsizetype pos = posicionDefault(opciones);
  if (pos < 0) return std::nullopt;
  qsizetype i = pos + 7;
  while (i < opciones.size() && opciones[i].isSpace()) ++i;
  if (i >= opciones.size()) return std::nullopt;
  LiteralDefault literal;
  // Quoted literals leave here, before the NULL test below, so DEFAULT 'NULL' stays a text while a
  // bare NULL becomes a null value.
  if (opciones[i] == QLatin1Char('\'')) {
    literal.valor = literalCitado(opciones, i);
    literal.citado = true;
    return literal;
  }
  qsizetype fin = i;
  // A parenthesised part is jumped over whole, so blanks inside it do not end the default.
  while (fin < opciones.size() && !opciones[fin].isSpace()) {
    if (opciones[fin] == QLatin1Char('(')) fin = cierreParentesis(opciones, fin);
    else ++fin;
  }
  QString palabra = opciones.mid(i, fin - i);
  if (palabra.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
    literal.valor = QVariant();
    return literal;
  }
  // Only empty parentheses are dropped: current_timestamp(3) keeps its argument and becomes
  // CURRENT_TIMESTAMP(3).
  if (palabra.endsWith(QLatin1String("()"))) palabra.chop(2);
  literal.valor = palabra.at(0).isLetter() ? palabra.toUpper() : palabra;
  return literal;
}
