#include "ZerbatSQL/basedatos/TextosBaseDatos.h"

#include <QFile>

namespace zbt::basedatos {

QStringList textosEmpresaNueva() { return {kEsquema, kObjetos, kDatosIniciales}; }

QString leerTexto(const QString& nombre) {
  QFile f(QStringLiteral(":/%1/%2").arg(kTipoTextos, nombre));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString texto = QString::fromUtf8(f.readAll());
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return texto;
}

}  // namespace zbt::basedatos
