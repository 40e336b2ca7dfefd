#pragma once
// The general parameters of the company (table parametros), loaded once per
// login after the session connection is open: every row goes into the two
// parameter lists, the parameters the program acts on into the session, the
// missing defaults are written, then the user, the companies and the
// workstation are loaded. The login starts a new session (IniciarSesion)
// first, so nothing of an earlier login's company survives into this one.
#include <functional>

class Sesion;

// True when the parameters were read and the user's row was found.
bool CargarParametrosGenerales(Sesion& sesion);

// Reads TDTQ (the document type a quotation becomes) again into
// TipoDocCotizacion: AUTO, OS, FV or TV, anything else "OS". False when the
// table cannot be read.
bool CargarParametroTDTQ(Sesion& sesion);

// The command "Opcion": an authorised user types a new value for TDTQ.
void mnuOpcion_Click(Sesion& sesion);
