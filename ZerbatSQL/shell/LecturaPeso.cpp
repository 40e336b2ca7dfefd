/*
 * Turns scale text into a weight in selling units through two entry points over shared helpers.
 * LeerPeso expects one whole answer, while LeerPesoGS goes through accumulated lines and ends the
 * polling at the first weight above 0. Both bring the number to grams by the configured unit and
 * then divide by the grams of one selling unit.
 */
#include "LecturaPeso.h"

#include <QStringList>
#include <QTimer>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"

namespace {

using zbt::vb::kCrLf;
const QString kMarcaPeso = QStringLiteral("GS,Wt:+");

// Tabs and line breaks in the order the scales mix them, trimming after each.
QString limpiar(QString t) {
  static const QString kQuitar[] = {QStringLiteral("\t"), QStringLiteral("\r"), QStringLiteral("\r\n"),
                                    QString(QChar(11)),   QString(QChar(12)),   QStringLiteral("\n")};
  for (const QString& q : kQuitar) t = t.remove(q).trimmed();
  return t;
}

double aGramos(double lectura) {
  const QString unidad = Programa().CfgUndMedBascula.toUpper();
  if (unidad == QLatin1String("LB")) return lectura * 500;
  if (unidad == QLatin1String("KG")) return lectura * 1000;
  return lectura;
}

// 1250 grams with a divisor of 500 are 2.5 units.
float enUnidades(double gramos, std::int16_t divisor) {
  return static_cast<float>(divisor > 1 ? gramos / divisor : gramos);
}

// The weight of one streamed line, or 0 when the line holds none.
double pesoDeLinea(QString linea, QString& texto) {
  // "ST,GS,Wt:+ 1.25,kg" becomes "1.25,kg", which splits into "1.25" and "kg"; with the scale set
  // to KG that is 1250. The unit written in the line just closes the field and does not choose the
  // factor.
  linea.remove(QStringLiteral("US,")).remove(QStringLiteral("ST,"));
  if (!linea.contains(kMarcaPeso)) return 0;
  linea = limpiar(linea.remove(kMarcaPeso).trimmed());
  texto = linea;
  if (linea.size() <= 1) return 0;
  const QStringList partes = linea.split(QLatin1Char(','));
  // The unit after the weight closes the field: a line cut by the read is
  // not a weight yet.
  if (partes.size() < 2) return 0;
  const QString numero = partes.first().trimmed();
  if (!EsNumeroTecleado(numero)) return 0;
  const double valor = ConvertirANumero(numero);
  return valor > 0 ? aGramos(valor) : 0;
}

}  // namespace

float LeerPeso(QString& Texto, std::int16_t Divisor) {
  // The caller's text is cleaned before the prefix is tested, so it changes even when the result
  // is 0.
  Texto = limpiar(Texto);
  const QString& prefijo = Programa().CfgPedirPeso;
  if (!Texto.startsWith(prefijo)) return 0;
  const QString resto = Texto.mid(prefijo.size()).trimmed();
  if (resto.isEmpty() || !EsNumeroTecleado(resto)) return 0;
  const double valor = ConvertirANumero(resto);
  return enUnidades(valor > 0 ? aGramos(valor) : 0, Divisor);
}

float LeerPesoGS(QString& Texto, zbt::serial::PuertoSerie* Puerto, QTimer* Timer, std::int16_t Divisor) {
  const QStringList lineas = Texto.split(kCrLf);
  QString examinada;
  for (const QString& linea : lineas) {
    const double gramos = pesoDeLinea(linea, examinada);
    if (gramos <= 0) continue;
    Texto = examinada;
    if (Timer) Timer->stop();
    if (Puerto) Puerto->setPortOpen(false);
    return enUnidades(gramos, Divisor);
  }
  // split gives at least one piece even for an empty text, so last() has something to return.
  // pesoDeLinea works on a copy, which leaves this tail exactly as it was read.
  Texto = lineas.last();
  return 0;
}
