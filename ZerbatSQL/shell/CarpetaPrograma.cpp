/*
 * Forwards the program folder to the file service and creates it when set.
 */
#include "CarpetaPrograma.h"

#include <QDir>

#include "libs/ZbtBasic/ZbtSistemaArchivos.h"

QString RutaApp() { return zbt::basic::sistemaArchivos().RutaApp(); }

void FijarRutaApp(const QString& ruta) {
  zbt::basic::sistemaArchivos().setRutaApp(ruta);
  QDir().mkpath(RutaApp());
}
