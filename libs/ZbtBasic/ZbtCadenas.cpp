/*
 * Cuts sections, edge characters and first words out of text, and keeps one running text that
 * CadenaLarga builds up across calls.
 */
#include "libs/ZbtBasic/ZbtCadenas.h"

namespace zbt::basic {

const QString& ZbtCadenas::CadenaLarga(const QString& STR, bool Add) {
  // Adding to an empty text leaves a line break at its start.
  if (Add) running_ += QStringLiteral("\r\n") + STR;
  else running_ = STR;
  return running_;
}

namespace {
bool isEdgeChar(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'); }
}  // namespace

QString ZbtCadenas::MidSeccion(const QString& fDatos, const QString& Seccion, const QString& SigSeccion) {
  if (Seccion.isEmpty()) return {};
  const qsizetype header = fDatos.indexOf(QLatin1Char('[') + Seccion + QLatin1Char(']'), 0, Qt::CaseInsensitive);
  if (header < 0) return {};
  // The content starts on the line after the header; a header with no line break after it gives
  // empty text.
  qsizetype start = fDatos.indexOf(QLatin1Char('\n'), header);
  if (start < 0) return {};
  ++start;
  qsizetype end = fDatos.indexOf(QLatin1String("[FINSECCION]"), start, Qt::CaseInsensitive);
  if (!SigSeccion.isEmpty()) {
    const qsizetype next = fDatos.indexOf(QLatin1Char('[') + SigSeccion + QLatin1Char(']'), start, Qt::CaseInsensitive);
    // Whichever mark comes first ends the section; with neither, it runs to the end of the text.
    if (next >= 0 && (end < 0 || next < end)) end = next;
  }
  if (end < 0) end = fDatos.size();
  return SinBordes(QStringView(fDatos).mid(start, end - start));
}

QString ZbtCadenas::SinBordes(QStringView texto) {
  // Spaces are not edge characters, so indentation stays.
  qsizetype a = 0, b = texto.size();
  while (a < b && isEdgeChar(texto[a])) ++a;
  while (b > a && isEdgeChar(texto[b - 1])) --b;
  return texto.mid(a, b - a).toString();
}

QString ZbtCadenas::PrimeraPalabra(const QString& Cadena) {
  const QString t = Cadena.trimmed();
  qsizetype i = 0;
  while (i < t.size() && !t[i].isSpace()) ++i;
  return t.left(i);
}

ZbtCadenas& cadenas() {
  // One object serves all callers of cadenas, so they share its running text too.
  static ZbtCadenas shared;
  return shared;
}

}  // namespace zbt::basic
