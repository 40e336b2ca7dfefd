#pragma once
// What the documents window settles from its definition and its user while
// it loads, and keeps for its life.
#include <QString>

namespace zbt::app {
class cSeccion;
}

// The document type of the window: the opening filter's value when it
// filters on TipoDocumento (the column named in any case); else the type
// handed to the window (TipD) when not blank; else the default of the master
// section's field "TipoDocumento" and then of "TipoDoc", the later one
// winning. "" when none gives a type: the window then works without one.
QString TipoDocumentoAlCargar(const zbt::app::cSeccion& maestra, const QString& CampoWhere, const QString& ValorWhere,
                              const QString& TipD);

// A cashier (a user group holding "CAJEROS") on a quotation definition turns
// quotations into sales at the counter: the window offers its counter frame.
bool OfreceGenerarOS(const QString& GrupoUsuario, const QString& Formulario);

// The re-liquidation and seller-change buttons are for users above level 2.
bool PuedeReliquidar(int NivelUsuario);
