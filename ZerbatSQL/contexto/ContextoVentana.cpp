/*
 * Builds the context a window works with and hands it over as the window is made. ContextoDeSesion
 * gathers it from the session and Programa(); CrearVentana passes it to windows that implement the
 * matching interface.
 */
#include "ZerbatSQL/contexto/ContextoVentana.h"

#include <QWidget>

#include "ZerbatSQL/contexto/ConexionPropia.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/ui/WindowFactory.h"

ContextoVentana ContextoDeSesion() {
  std::shared_ptr<Sesion> s = SesionCompartida();
  // Read before s is moved into the result, which leaves s empty.
  zbt::ado::ZbtADO* ed = s->fmED;
  const auto& app = Programa().Aplicacion;
  return {std::move(s), ed, Programa().Anfitrion, app, app ? app->FormLoad() : nullptr};
}

QWidget* CrearVentana(const QString& clase, const ContextoVentana& contexto, QWidget* parent) {
  // The window's own connection opens on a worker while the window is made.
  const auto conexion = AdelantarConexionDe(clase, contexto);
  QWidget* w = zbt::ui::createWindow(clase, parent);
  if (auto* c = dynamic_cast<VentanaConConexionPropia*>(w); c && conexion) c->RecibirConexionAdelantada(conexion);
  if (auto* v = dynamic_cast<VentanaDeSesion*>(w)) v->RecibirContexto(contexto);
  return w;
}
