#include "libs/ZbtAdoDB/GuionSQL.h"

#include <QRegularExpression>

namespace zbt::ado {
namespace {

const QString kMarcaIgnorar = QStringLiteral("/*IGNOREERROR*/");

QString PrimeraPalabra(const QString& linea) {
  const QString t = linea.trimmed();
  const int blanco = t.indexOf(QRegularExpression(QStringLiteral("\\s")));
  return blanco < 0 ? t : t.left(blanco);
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
    limpio.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    limpio.replace(u'\r', u'\n');
    const QStringList lineas = limpio.split(u'\n');
    for (int i = 0; i < lineas.size(); ++i) Linea(lineas[i], i);
    return std::move(salida_);
  }

 private:
  void Linea(const QString& cruda, int i) {
    const QString palabra = PrimeraPalabra(cruda);
    if (enRutina_) return LineaRutina(cruda, palabra, i);
    if (palabra == QLatin1String("#RUTINA")) {
      enRutina_ = true;
      delimitador_.clear();
      actual_.clear();
      return;
    }
    QString linea = cruda.trimmed();
    if (enComentario_) {
      const int fin = linea.indexOf(QLatin1String("*/"));
      if (fin < 0) return;
      enComentario_ = false;
      linea = linea.mid(fin + 2).trimmed();
    }
    if (linea.startsWith(u'#') || linea.startsWith(QLatin1String("--"))) return;
    if (linea.startsWith(QLatin1String("/*")) && !linea.startsWith(kMarcaIgnorar)) {
      const int fin = linea.indexOf(QLatin1String("*/"), 2);
      if (fin < 0) {
        enComentario_ = true;
        return;
      }
      linea = linea.mid(fin + 2).trimmed();
    }
    if (linea.isEmpty()) return;
    Agregar(linea);
    if (linea.endsWith(u';')) Cerrar(i, false);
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
    const QString linea = RecortarDerecha(cruda);
    if (!delimitador_.isEmpty() && linea.endsWith(delimitador_)) {
      Agregar(linea.left(linea.size() - delimitador_.size()));
      Cerrar(i, true);
      return;
    }
    Agregar(linea);
  }

  void Agregar(const QString& linea) {
    if (!actual_.isEmpty()) actual_ += QStringLiteral("\r\n");
    actual_ += linea;
  }

  void Cerrar(int linea, bool rutina) {
    QString texto = RecortarDerecha(actual_);
    actual_.clear();
    if (texto.trimmed().isEmpty()) return;
    salida_.push_back({texto, linea, rutina});
  }

  std::vector<SentenciaGuion> salida_;
  QString actual_;
  QString delimitador_;
  bool enRutina_ = false;
  bool enComentario_ = false;
};

}  // namespace

std::vector<SentenciaGuion> DividirGuion(const QString& texto) { return Divisor().Dividir(texto); }

QString GuionATemporal(QString texto, const QString& tabla) {
  texto.replace(u'`' + tabla + u'`', u'`' + tabla + QStringLiteral("_tmp`"), Qt::CaseInsensitive);
  texto.replace(QStringLiteral("CREATE TABLE"), QStringLiteral("CREATE TEMPORARY TABLE"), Qt::CaseInsensitive);
  return texto;
}

QString BorrarCopiaTemporal(const QString& tabla) {
  return QStringLiteral("DROP TEMPORARY TABLE IF EXISTS `%1_tmp`").arg(QString(tabla).replace(u'`', QStringLiteral("``")));
}

}  // namespace zbt::ado
