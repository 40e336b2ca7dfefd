/*
 * Reads program resources through zbt::text, which takes the type before the name, the reverse of
 * these functions.
 */
#include "ZerbatSQL/contexto/Recursos.h"

#include "platform/text/Resources.h"

QString LeerRecursoTexto(const QString& Nombre, const QString& Tipo, int) {
  return zbt::text::readResourceText(Tipo, Nombre);
}

bool LeerRecursoBytes(QByteArray& Datos, const QString& Nombre, const QString& Tipo) {
  return zbt::text::readResourceBytes(Tipo, Nombre, Datos);
}
