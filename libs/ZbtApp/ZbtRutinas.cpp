#include "libs/ZbtApp/ZbtRutinas.h"

#include <QHash>

namespace zbt::app {

int ZbtRutinas::MyTipo(const QString& Tipo) {
  static const QHash<QString, int> codigos{
      {QStringLiteral("TEXTO"), tcTexto},   {QStringLiteral("TEXTOSL"), tcTexto},
      {QStringLiteral("TEXTOML"), tcTextoML}, {QStringLiteral("NUMERO"), tcNumero},
      {QStringLiteral("FECHA"), tcFecha},   {QStringLiteral("LOGICO"), tcLogico}};
  return codigos.value(Tipo.trimmed().toUpper(), tcTexto);
}

bool ZbtRutinas::EsTipoTexto(const QString& Tipo) {
  return Tipo == QLatin1String("TEXTO") || Tipo == QLatin1String("TEXTOSL") || Tipo == QLatin1String("TEXTOML");
}

}  // namespace zbt::app
