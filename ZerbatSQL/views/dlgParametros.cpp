#include "ZerbatSQL/views/dlgParametros.h"

#include "ZerbatSQL/shell/DialogoParametros.h"

void dlgParametros::Show() {
  Ok = false;
  if (!Parametros) return;
  Ok = MostrarDialogoParametros(*Parametros, DlgTitulo.isEmpty() ? QStringLiteral("Parametros") : DlgTitulo);
}
