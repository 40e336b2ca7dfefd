#include "ZbtReportes/modelo/SeccionTexto.h"

#include "ZbtReportes/modelo/Provisional.h"

namespace zbt::report {

QString cortarSeccion(const QString& texto, const QString& seccion) { return provisional::midSeccion(texto, seccion); }

QString SeccionTexto::Valor(const QString& clave, const QString& porDefecto) const {
  return provisional::valorClave(cuerpo_, clave).value_or(porDefecto);
}

}  // namespace zbt::report
