/*
 * Builds the pieces of SQL text that carry outside values: literals, numbers, LIKE patterns and
 * identifiers. Literals and patterns rely on doubled single quotes, identifiers on doubled
 * backticks. TextoLike escapes wildcards before handing over to DoblarComillas, and NombreSQL
 * quotes only what EsIdentificadorSimple turns down.
 */
#include "libs/ZbtAdoDB/Comillas.h"

#include <QRegularExpression>

namespace zbt::ado {
namespace {

QString LiteralHex(const QString& texto) {
  return QStringLiteral("_utf8mb4 X'%1'").arg(QString::fromLatin1(texto.toUtf8().toHex()));
}

}  // namespace

QString DoblarComillas(const QString& texto) {
  QString out = texto;
  out.replace(u'\'', QStringLiteral("''"));
  return out;
}

// Bulk writes quote every text of every row: one pass and one allocation.
QString ValorSQL(const QString& texto) {
  // Null and empty differ: an empty, non-null text goes on to become ''.
  if (texto.isNull()) return QStringLiteral("NULL");
  QString out;
  out.reserve(texto.size() + 8);
  out += u'\'';
  for (const QChar c : texto) {
    // One such character switches the whole text to hexadecimal, dropping what was built so far: A
    // followed by 0x01 gives _utf8mb4 X'4101'.
    if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') return LiteralHex(texto);
    if (c == u'\'') out += c;
    out += c;
  }
  out += u'\'';
  return out;
}

QString NumeroSQL(const QString& numero) {
  // Accepts 5., .5 and -1e3, but 1,5 or an empty text gives NULL.
  static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?\\s*$"));
  return re.match(numero).hasMatch() ? numero.trimmed() : QStringLiteral("NULL");
}

QString TextoLike(const QString& texto) {
  QString out;
  out.reserve(texto.size() + 4);
  for (QChar c : texto) {
    // The escape character is itself escaped, or a typed ! would alter the character after it:
    // 50%! becomes 50!%!!.
    if (c == kEscapeLike || c == u'%' || c == u'_') out += QChar(kEscapeLike);
    out += c;
  }
  return DoblarComillas(out);
}

QString CondicionLike(const QString& columna, const QString& texto, const QString& prefijo,
                      const QString& sufijo) {
  // The single arg() call fills all places in one pass, so a %1 inside the user's text is not
  // taken for a placeholder. columna goes in as given, unquoted.
  return QStringLiteral("%1 LIKE '%2%3%4' ESCAPE '%5'")
      .arg(columna, DoblarComillas(prefijo), TextoLike(texto), DoblarComillas(sufijo), QString(QChar(kEscapeLike)));
}

QString IdentificadorSQL(const QString& nombre) {
  if (nombre.isEmpty()) return {};
  QString out;
  out.reserve(nombre.size() + 4);
  out += u'`';
  for (const QChar c : nombre) {
    if (c == u'`') out += c;
    out += c;
  }
  out += u'`';
  return out;
}

// One or two runs of [A-Za-z0-9_$] joined by a dot. Every statement a table
// model writes names each of its columns through here, so it is a plain scan.
bool EsIdentificadorSimple(QStringView nombre) {
  const auto simple = [](char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
  };
  qsizetype largo = 0;
  int puntos = 0;
  for (const QChar ch : nombre) {
    if (ch == u'.') {
      // Turns down a leading dot, two in a row and a second separator, as in a.b.c; the final
      // length test catches a trailing dot and an empty name.
      if (largo == 0 || ++puntos > 1) return false;
      largo = 0;
    } else if (simple(ch.unicode())) {
      ++largo;
    } else {
      return false;
    }
  }
  return largo > 0;
}

QString NombreSQL(const QString& nombre, PuntoEnNombre punto) {
  // With ParteDelNombre, a.b is quoted whole as one name; with SeparaBase it stays bare.
  const bool simple = EsIdentificadorSimple(nombre) && (punto == PuntoEnNombre::SeparaBase || !nombre.contains(u'.'));
  return simple ? nombre : IdentificadorSQL(nombre);
}

}  // namespace zbt::ado
