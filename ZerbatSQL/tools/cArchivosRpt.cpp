/*
 * Keeps report file entries in a keyed list and recomposes an entry's path whenever its name or
 * extension changes.
 */
#include "cArchivosRpt.h"

#include "libs/ZbtBasic/ZbtSistemaArchivos.h"

void cArchivoRpt::setNombreArchivo(const QString& v) {
  nombre_ = v;
  componerRuta();
}

void cArchivoRpt::setExtension(const QString& v) {
  extension_ = v;
  componerRuta();
}

void cArchivoRpt::componerRuta() {
  // With the default extension, the name "ventas" gives the program folder followed by
  // /ventas.ini.
  ruta_ = zbt::basic::sistemaArchivos().RutaApp() + QLatin1Char('/') + nombre_ + QLatin1Char('.') + extension_;
}

cArchivosRpt::Entrada cArchivosRpt::Add(int Key, const QString& sKey) {
  auto entrada = std::make_shared<cArchivoRpt>();
  // The numeric key is only stored in the entry: Item(int) looks up by position, not by this
  // number.
  entrada->setKey(Key);
  lista_.agregar(entrada, sKey);
  return entrada;
}

cArchivosRpt::Entrada cArchivosRpt::Item(int posicion) const {
  auto entrada = lista_.porPosicion(posicion);
  if (!entrada) throw zbt::vb::VbError(9, QStringLiteral("Subíndice fuera del intervalo"));
  return entrada;
}

cArchivosRpt::Entrada cArchivosRpt::Item(const QString& clave) const {
  auto entrada = lista_.porClave(clave);
  if (!entrada) throw zbt::vb::VbError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
  return entrada;
}
