#include "ZbtReportes/modelo/Conversion.h"

#include <cfloat>
#include <cmath>

#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/modelo/Provisional.h"

namespace zbt::report::conv {
namespace {

double numeroOError(const QString& texto) {
  const auto n = provisional::numero(texto);
  if (!n) throw ErrorReporte(CodigoError::TiposNoCoinciden);
  return *n;
}

// Rounds halves to the even neighbour and checks the range of the type.
double entero(double valor, double minimo, double maximo) {
  const double r = std::nearbyint(valor);
  if (!(r >= minimo && r <= maximo)) throw ErrorReporte(CodigoError::Desbordamiento);
  return r;
}

}  // namespace

quint8 aByte(double valor) { return static_cast<quint8>(entero(valor, 0, 255)); }
qint16 aEntero(double valor) { return static_cast<qint16>(entero(valor, -32768, 32767)); }

quint8 aByte(const QString& texto) { return aByte(numeroOError(texto)); }
qint16 aEntero(const QString& texto) { return aEntero(numeroOError(texto)); }
qint32 aLargo(const QString& texto) {
  return static_cast<qint32>(entero(numeroOError(texto), -2147483648.0, 2147483647.0));
}

float aSimple(const QString& texto) {
  const double v = numeroOError(texto);
  if (std::fabs(v) > FLT_MAX) throw ErrorReporte(CodigoError::Desbordamiento);
  return static_cast<float>(v);
}

bool aBooleano(const QString& texto) {
  const auto b = provisional::booleano(texto);
  if (!b) throw ErrorReporte(CodigoError::TiposNoCoinciden);
  return *b;
}

QString textoBooleano(bool valor) { return provisional::texto(QVariant(valor)); }

bool esNumerico(const QString& texto) { return provisional::numero(texto).has_value(); }
double numeroInicial(const QString& texto) { return provisional::val(texto); }

QString formatoFecha(const QDate& fecha, const QString& patron) { return provisional::fecha(fecha, patron); }
QString textoDeValor(const QVariant& valor) { return provisional::texto(valor); }

}  // namespace zbt::report::conv
