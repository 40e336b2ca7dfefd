/*
 * Keeps a window to one copy per class by searching the host's open windows by object name, in any
 * letter case, before a new one is made.
 */
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"

#include <QString>
#include <QWidget>

// The window factory names every window it makes by its class.
QWidget* VentanaAbierta(const AnfitrionVentanas& anfitrion, const QString& clase) {
  for (QWidget* w : anfitrion.VentanasHijas())
    if (w->objectName().compare(clase, Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

QWidget* MostrarUnaVez(AnfitrionVentanas& anfitrion, const QString& clase, const std::function<QWidget*()>& crear) {
  if (QWidget* abierta = VentanaAbierta(anfitrion, clase)) {
    anfitrion.TraerAlFrente(abierta);
    return abierta;
  }
  QWidget* nueva = crear();
  // A null from crear is passed on to the caller without being shown.
  if (nueva) anfitrion.MostrarVentana(nueva);
  return nueva;
}
