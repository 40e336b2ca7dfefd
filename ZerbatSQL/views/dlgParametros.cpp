#include "ZerbatSQL/views/dlgParametros.h"

#include "ZerbatSQL/contexto/DialogoParametros.h"

void dlgParametros::Show() {
  Ok = false;
  if (!Parametros) return;
  Ok = MostrarDialogoParametros(*Parametros, DlgTitulo.isEmpty() ? QStringLiteral("Parametros") : DlgTitulo);
}
