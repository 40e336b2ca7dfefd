/*
 * Passes texts and values to the shared vb conversions and adds what the model needs: errors
 * carried over as ErrorReporte, and range checks for numbers already read. Whole-text conversions
 * raise on bad input, while numeroInicial takes what it can from the start.
 */
#include "ZbtReportes/modelo/Conversion.h"

#include <cfloat>
#include <cmath>

#include "ZbtReportes/modelo/ErrorReporte.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::report::conv {
namespace {

// The shared conversions raise their own error; the library's callers
// expect the model's.
template <class F>
auto convertir(F f) {
  try {
    return f();
  } catch (const vb::VbError& e) {
    throw ErrorReporte(e.number(), e.description());
  }
}

// Rounds before the range check: for a byte, 254.5 becomes 254 and passes, while 255.5 becomes 256
// and raises. The negated test also turns NaN away.
double entero(double valor, double minimo, double maximo) {
  const double r = vb::roundHalfEven(valor);
  if (!(r >= minimo && r <= maximo)) throw ErrorReporte(CodigoError::Desbordamiento);
  return r;
}

}  // namespace

quint8 aByte(double valor) { return static_cast<quint8>(entero(valor, 0, 255)); }
qint16 aEntero(double valor) { return static_cast<qint16>(entero(valor, -32768, 32767)); }

quint8 aByte(const QString& texto) { return convertir([&] { return vb::CByte(texto); }); }
qint16 aEntero(const QString& texto) { return convertir([&] { return vb::CInt(texto); }); }
qint32 aLargo(const QString& texto) { return convertir([&] { return vb::CLng(texto); }); }

float aSimple(const QString& texto) {
  const double v = convertir([&] { return vb::CDbl(texto); });
  // Checked before the cast, since a double beyond float's range has no defined result there.
  if (std::fabs(v) > FLT_MAX) throw ErrorReporte(CodigoError::Desbordamiento);
  return static_cast<float>(v);
}

bool aBooleano(const QString& texto) { return convertir([&] { return vb::CBool(texto); }); }

QString textoBooleano(bool valor) { return vb::Format(valor); }

bool esNumerico(const QString& texto) { return vb::IsNumeric(texto); }
double numeroInicial(const QString& texto) { return vb::Val(texto); }

QString formatoFecha(const QDate& fecha, const QString& patron) {
  return vb::formatDate(QDateTime(fecha, QTime(0, 0)), patron);
}

QString textoDeValor(const QVariant& valor) {
  // Text goes back unchanged, without passing through Format.
  if (valor.typeId() == QMetaType::QString) return valor.toString();
  return convertir([&] { return vb::Format(valor); });
}

}  // namespace zbt::report::conv
