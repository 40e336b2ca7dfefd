/*
 * Keeps the marks that divide a backup script from appearing inside a definition, and finds text
 * that begins a line. EscaparMarcasRespaldo follows the definition with an SQL lexer: a mark
 * inside a quoted value is broken with a backslash, while one elsewhere after the first character
 * makes it return empty text and name the mark. Callers test marcaEnNombre, since an empty
 * definition also returns empty.
 */
#include "ZerbatSQL/backup/MarcasRespaldo.h"

#include "libs/ZbtAdoDB/LexicoSQL.h"

namespace {

struct Marca {
  QString texto;
  Qt::CaseSensitivity caso;
};

const Marca kMarcas[] = {{QStringLiteral("[FINSECCION]"), Qt::CaseInsensitive},
                         {QStringLiteral("#FILE = "), Qt::CaseSensitive},
                         {QStringLiteral("#  DEFINICION DE TABLAS"), Qt::CaseSensitive},
                         {QStringLiteral("CREATE TABLE `"), Qt::CaseSensitive}};

const Marca* MarcaEn(QStringView texto, qsizetype i) {
  for (const Marca& m : kMarcas)
    if (texto.mid(i).startsWith(m.texto, m.caso)) return &m;
  return nullptr;
}

}  // namespace

QString EscaparMarcasRespaldo(const QString& definicion, QString& marcaEnNombre) {
  marcaEnNombre.clear();
  // The server's own text of a definition escapes with backslashes inside
  // its literals whatever the session's mode.
  zbt::ado::LectorSQL lector(true);
  QString salida;
  salida.reserve(definicion.size());
  for (qsizetype i = 0; i < definicion.size();) {
    const bool enValor = lector.zona() == zbt::ado::ZonaSQL::Literal && lector.comilla() != u'`';
    // Position 0 is exempt, so a definition may itself begin with "CREATE TABLE `".
    const Marca* m = i > 0 ? MarcaEn(definicion, i) : nullptr;
    if (m && !enValor) {
      marcaEnNombre = m->texto;
      return {};
    }
    if (m) {
      // No mark holds a quote, so the whole mark lies inside the literal.
      const qsizetype largo = m->texto.size();
      // The backslash goes before the last character: "[FINSECCION]" becomes "[FINSECCION\]",
      // which the server reads back as the same value.
      salida += definicion.mid(i, largo - 1) + u'\\' + definicion.at(i + largo - 1);
      // The lexer is fed the original characters, without the added backslash, to stay in step
      // with definicion.
      for (qsizetype k = 0; k < largo;) k += lector.leer(definicion, i + k);
      i += largo;
      continue;
    }
    const int n = lector.leer(definicion, i);
    salida += definicion.mid(i, n);
    i += n;
  }
  return salida;
}

qsizetype InicioDeLinea(const QString& texto, const QString& inicio, qsizetype desde) {
  // A match in mid-line is passed over and the search resumes one character later.
  for (qsizetype p = texto.indexOf(inicio, desde); p >= 0; p = texto.indexOf(inicio, p + 1))
    if (p == 0 || texto.at(p - 1) == u'\n' || texto.at(p - 1) == u'\r') return p;
  return -1;
}
