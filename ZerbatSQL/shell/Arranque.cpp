/*
 * Keeps the main window on the stack, so it lives until the event loop returns.
 */
#include "ZerbatSQL/shell/Arranque.h"

#include <QApplication>

#include "ZerbatSQL/shell/Principal.h"

int ArrancarVentanaPrincipal(const std::function<void(AnfitrionVentanas& anfitrion)>& Conectar) {
  Principal principal;
  Conectar(principal);
  if (!principal.Cargar()) return 1;
  principal.show();
  return QApplication::exec();
}
