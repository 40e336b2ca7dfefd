/*
 * Reads the program's resources through the platform layer, which takes the type before the name.
 */
#include "Recursos.h"

#include "platform/text/Resources.h"

QString LeerRecursoTexto(const QString& Nombre, const QString& Tipo, std::int16_t) {
  return zbt::text::readResourceText(Tipo, Nombre);
}

bool LeerRecursoBytes(QByteArray& Datos, const QString& Nombre, const QString& Tipo) {
  // A failed read touches only this local.
  QByteArray bytes;
  if (!zbt::text::readResourceBytes(Tipo, Nombre, bytes)) return false;
  Datos = bytes;
  return true;
}
