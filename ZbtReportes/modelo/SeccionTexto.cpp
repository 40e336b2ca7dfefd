/*
 * Passes section cutting and key lookups to the basic library; the constructor configures the
 * reader with its body once, and Valor then queries it.
 */
#include "ZbtReportes/modelo/SeccionTexto.h"

#include "libs/ZbtBasic/ZbtCadenas.h"

namespace zbt::report {

QString cortarSeccion(const QString& texto, const QString& seccion) {
  return basic::ZbtCadenas::MidSeccion(texto, seccion, QString());
}

SeccionTexto::SeccionTexto(const QString& cuerpo) { lector_.ConfigSeccion(cuerpo); }

QString SeccionTexto::Valor(const QString& clave, const QString& porDefecto) const {
  return lector_.ValorClave(clave, porDefecto);
}

}  // namespace zbt::report
