#pragma once
// The shared buffers TextoSQL and TextoMensaje, written under one lock: the
// procedures that may run on several connections' threads at once (document
// identifiers, product codes) leave their trace there too.
#include <QString>

void AnotarTextoSQL(const QString& texto);
void AnotarTextoMensaje(const QString& texto);
