#include "ZerbatSQL/general/BufferCompartido.h"

#include <QMutex>

#include "ZerbatSQL/shell/Globales.h"

namespace {
QMutex gBloqueo;
}

void AnotarTextoSQL(const QString& texto) {
  QMutexLocker l(&gBloqueo);
  Global().TextoSQL = texto;
}

void AnotarTextoMensaje(const QString& texto) {
  QMutexLocker l(&gBloqueo);
  Global().TextoMensaje = texto;
}
