#include "libs/ZbtAdoDB/GuionSQL.h"

#include <QRegularExpression>

#include "libs/ZbtAdoDB/LexicoSQL.h"

namespace zbt::ado {
namespace {

QString PrimeraPalabra(const QString& linea) {
  // Made once: a script's every line asks for its first word, and the
  // objects text alone has thousands.
  static const QRegularExpression espacio(QStringLiteral("\\s"));
  const QString t = linea.trimmed();
  const int blanco = t.indexOf(espacio);
  return blanco < 0 ? t : t.left(blanco);
}

QString RecortarIzquierda(const QString& s) {
  qsizetype inicio = 0;
  while (inicio < s.size() && s.at(inicio).isSpace()) ++inicio;
  return s.mid(inicio);
}

QString RecortarDerecha(const QString& s) {
  int fin = s.size();
  while (fin > 0 && s.at(fin - 1).isSpace()) --fin;
  return s.left(fin);
}

class Divisor {
 public:
  std::vector<SentenciaGuion> Dividir(const QString& texto) {
    QString limpio = texto;
    limpio.remove(QChar(0xFEFF));
    // Lines keep the end they had, so a literal that spans lines is sent
    // with the very line ends it was written with.
    qsizetype inicio = 0;
    for (int i = 0;; ++i) {
      qsizetype fin = inicio;
      while (fin < limpio.size() && limpio[fin] != u'\n' && limpio[fin] != u'\r') ++fin;
      Linea(limpio.mid(inicio, fin - inicio), i);
      if (fin >= limpio.size()) break;
      const qsizetype largo = limpio[fin] == u'\r' && fin + 1 < limpio.size() && limpio[fin + 1] == u'\n' ? 2 : 1;
      finAnterior_ = limpio.mid(fin, largo);
      inicio = fin + largo;
    }
    return std::move(salida_);
  }

 private:
  void Linea(const QString& cruda, int i) {
    // Inside a literal or a comment that an earlier line opened, a line is
    // statement text as it stands: no trimming, no comment lines, no
    // keywords.
    if (!lector_.enCodigo()) return Continuar(cruda, i);
    const QString palabra = PrimeraPalabra(cruda);
    if (enRutina_) return LineaRutina(cruda, palabra, i);
    if (palabra == QLatin1String("#RUTINA")) {
      enRutina_ = true;
      delimitador_.clear();
      actual_.clear();
      return;
    }
    // Blanks at the line's end are trimmed only when no literal goes on
    // past it (AgregarLinea).
    QString linea = RecortarIzquierda(cruda);
    if (enComentario_) {
      const int fin = linea.indexOf(QLatin1String("*/"));
      if (fin < 0) return;
      enComentario_ = false;
      linea = RecortarIzquierda(linea.mid(fin + 2));
    }
    if (linea.startsWith(u'#') || linea.startsWith(QLatin1String("--"))) return;
    if (linea.startsWith(QLatin1String("/*")) && !linea.startsWith(kMarcaIgnorar)) {
      const int fin = linea.indexOf(QLatin1String("*/"), 2);
      if (fin < 0) {
        enComentario_ = true;
        return;
      }
      linea = RecortarIzquierda(linea.mid(fin + 2));
    }
    if (linea.isEmpty()) return;
    if (AgregarLinea(linea, kFinSentencia)) Cerrar(i, false);
  }

  void Continuar(const QString& cruda, int i) {
    const bool enLiteral = lector_.zona() == ZonaSQL::Literal;
    const bool puntoYComa = AgregarLinea(cruda, enLiteral ? finAnterior_ : kFinSentencia);
    if (!enRutina_) {
      if (puntoYComa) Cerrar(i, false);
    } else {
      CerrarConDelimitador(i);
    }
  }

  void LineaRutina(const QString& cruda, const QString& palabra, int i) {
    if (palabra == QLatin1String("#FINRUTINA")) {
      if (!RecortarDerecha(actual_).trimmed().isEmpty()) Cerrar(i, true);
      enRutina_ = false;
      delimitador_.clear();
      return;
    }
    if (cruda.startsWith(u'#') || cruda.trimmed().isEmpty()) return;
    if (palabra.compare(QLatin1String("DELIMITER"), Qt::CaseInsensitive) == 0) {
      const QString d = cruda.trimmed().mid(palabra.size()).trimmed();
      delimitador_ = d == QLatin1String(";") ? QString() : d;
      return;
    }
    AgregarLinea(cruda, kFinSentencia);
    CerrarConDelimitador(i);
  }

  // A routine written for the client ends on the line that ends with its
  // custom delimiter, standing in code.
  void CerrarConDelimitador(int i) {
    if (delimitador_.isEmpty() || !lector_.enCodigo() || !actual_.endsWith(delimitador_)) return;
    actual_.chop(delimitador_.size());
    Cerrar(i, true);
  }

  // Appends the line to the statement and reads it; its trailing blanks go
  // unless a literal goes on past it. True when it ends the statement (Leer).
  bool AgregarLinea(const QString& linea, const QString& union_) {
    if (!actual_.isEmpty()) actual_ += union_;
    actual_ += linea;
    const bool fin = Leer(linea);
    if (lector_.zona() != ZonaSQL::Literal) actual_ = RecortarDerecha(actual_);
    return fin;
  }

  // Reads the line into the statement's state; true when the last thing
  // it holds in code is a ";" (a comment may follow it on the line) and no
  // literal or comment goes on past the line.
  bool Leer(const QString& linea) {
    QChar ultimo;
    for (qsizetype k = 0; k < linea.size();) {
      const bool codigo = lector_.enCodigo();
      const int n = lector_.leer(linea, k);
      const ZonaSQL zona = lector_.zona();
      const bool comentario = zona == ZonaSQL::ComentarioLinea || zona == ZonaSQL::ComentarioBloque;
      if (codigo && !comentario && !linea[k].isSpace()) ultimo = linea[k + n - 1];
      k += n;
    }
    const bool sigue = lector_.zona() == ZonaSQL::Literal || lector_.zona() == ZonaSQL::ComentarioBloque;
    lector_.finLinea();
    return !sigue && ultimo == u';';
  }

  void Cerrar(int linea, bool rutina) {
    QString texto = RecortarDerecha(actual_);
    actual_.clear();
    if (texto.trimmed().isEmpty()) return;
    salida_.push_back({texto, linea, rutina});
  }

  const QString kFinSentencia = QStringLiteral("\r\n");
  std::vector<SentenciaGuion> salida_;
  QString actual_;
  QString delimitador_;
  QString finAnterior_;
  LectorSQL lector_;
  bool enRutina_ = false;
  bool enComentario_ = false;
};

}  // namespace

std::vector<SentenciaGuion> DividirGuion(const QString& texto) { return Divisor().Dividir(texto); }

QStringList DividirSentencias(const QString& texto) {
  QStringList partes;
  QString actual;
  bool conCodigo = false;  // the piece holds more than blanks and comments
  LectorSQL lector;
  for (qsizetype k = 0; k < texto.size();) {
    const bool codigo = lector.enCodigo();
    const int n = lector.leer(texto, k);
    if (codigo && texto[k] == u';') {
      if (conCodigo) partes << actual;
      actual.clear();
      conCodigo = false;
    } else {
      actual += QStringView(texto).mid(k, n);
      const bool abreComentario = lector.zona() == ZonaSQL::ComentarioLinea || lector.zona() == ZonaSQL::ComentarioBloque;
      if (codigo && !abreComentario && !texto[k].isSpace()) conCodigo = true;
    }
    k += n;
  }
  if (conCodigo) partes << actual;
  return partes;
}

QString GuionATemporal(QString texto, const QString& tabla) {
  texto.replace(u'`' + tabla + u'`', u'`' + tabla + QStringLiteral("_tmp`"), Qt::CaseInsensitive);
  texto.replace(QStringLiteral("CREATE TABLE"), QStringLiteral("CREATE TEMPORARY TABLE"), Qt::CaseInsensitive);
  return texto;
}

QString BorrarCopiaTemporal(const QString& tabla) {
  return QStringLiteral("DROP TEMPORARY TABLE IF EXISTS `%1_tmp`").arg(QString(tabla).replace(u'`', QStringLiteral("``")));
}

}  // namespace zbt::ado
