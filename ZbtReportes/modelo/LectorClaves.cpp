/*
 * Converts the text that Valor returns into typed values; each default is first written as text,
 * so it passes through the same conversion as a value found in the definition.
 */
#include "ZbtReportes/modelo/LectorClaves.h"

#include "ZbtReportes/modelo/Conversion.h"
#include "ZbtReportes/modelo/Enumeraciones.h"

namespace zbt::report {

quint8 LectorClaves::byte(const QString& clave, int porDefecto) const {
  return conv::aByte(Valor(clave, QString::number(porDefecto)));
}

qint16 LectorClaves::entero(const QString& clave, int porDefecto) const {
  return conv::aEntero(Valor(clave, QString::number(porDefecto)));
}

float LectorClaves::simple(const QString& clave, double porDefecto) const {
  return conv::aSimple(Valor(clave, conv::textoDeValor(porDefecto)));
}

bool LectorClaves::booleano(const QString& clave, bool porDefecto) const {
  return conv::aBooleano(Valor(clave, conv::textoBooleano(porDefecto)));
}

float LectorClaves::milimetros(const QString& clave, double porDefecto) const {
  // The default is scaled as well, so callers give it in millimetres.
  return simple(clave, porDefecto) * kTwipsPorMilimetro;
}

}  // namespace zbt::report
