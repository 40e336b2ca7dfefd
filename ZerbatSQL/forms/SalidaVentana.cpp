#include "ZerbatSQL/forms/SalidaVentana.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/toolbar/EventosBotones.h"

namespace {

// Leaving the program closes the frame the host gave the window, if any.
void Cerrar(QWidget& ventana) {
  if (auto* marco = qobject_cast<QMdiSubWindow*>(ventana.parentWidget()))
    marco->close();
  else
    ventana.close();
}

// With no other window left the program ends without asking again; a window
// that refused keeps it running, and the exit is no longer confirmed, so
// closing the main window later asks again.
void SalirDelSistema(QWidget& ventana, AnfitrionVentanas* anfitrion) {
  if (CerrarVentanasHijas(anfitrion, &ventana) == 0)
    QCoreApplication::exit(0);
  else
    Programa().SalidaConfirmada = false;
  Cerrar(ventana);
}

}  // namespace

void PreguntarSalida(QWidget& ventana, AnfitrionVentanas* anfitrion, ArgsSalida& a) {
  const int r = MsgBoxPersonal(QStringLiteral("Salir del Sistema"), QStringLiteral("¿Que desea hacer?"),
                               QStringLiteral("Salir del Sistema; Cerrar Formulario; Volver"), 1, 2, 1500);
  if (r != 0 && r != 1) return;
  a.OpResp = true;
  if (r == 0) Programa().SalidaConfirmada = true;
  QPointer<QWidget> v(&ventana);
  QMetaObject::invokeMethod(
      &ventana,
      [v, anfitrion, salir = r == 0] {
        if (!v) return;
        if (salir)
          SalirDelSistema(*v, anfitrion);
        else
          v->close();
      },
      Qt::QueuedConnection);
}
