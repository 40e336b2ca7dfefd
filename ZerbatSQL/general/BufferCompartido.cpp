/*
 * Stores the last message text in Programa() while holding a file-local mutex.
 */
#include "ZerbatSQL/general/BufferCompartido.h"

#include <QMutex>

#include "ZerbatSQL/contexto/Programa.h"

namespace {
QMutex gBloqueo;
}

void AnotarTextoMensaje(const QString& texto) {
  QMutexLocker l(&gBloqueo);
  Programa().TextoMensaje = texto;
}
