#pragma once
// What the import-invoicing window's steps hand to each other: above all the
// container chosen last, which the next container dialog proposes. It lives
// in the session's cache, so it outlives closing the window for the rest of
// the session, and a login to another company starts with no container.
#include <QString>

#include "platform/vb/Currency.h"

struct EstadoFacturacion {
  QString SalidaActiva;
  zbt::vb::Currency TasaCambioSalida;
  // The availability and issued-invoice statements, read once per session.
  QString StrDispMarca;
  QString StrFacVen;
};
