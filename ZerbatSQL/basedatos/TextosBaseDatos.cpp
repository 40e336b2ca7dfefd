#include "ZerbatSQL/basedatos/TextosBaseDatos.h"

#include "platform/text/Resources.h"

QStringList textosEmpresaNueva() { return {kEsquema, kObjetos, kDatosIniciales}; }

QString leerTexto(const QString& nombre) {
  QString texto = zbt::text::readResourceText(kTipoTextos, nombre);
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return texto;
}
