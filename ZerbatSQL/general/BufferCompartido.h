#pragma once
// The program's last message text (TextoMensaje), written under one lock: the
// procedures that may run on several connections' threads at once (product
// codes) leave their trace there too.
#include <QString>

void AnotarTextoMensaje(const QString& texto);
