#pragma once
// A report chosen in the launcher: the print options for its base name and,
// when the user chose a printer, the generator over the option's data set.
#include <QString>
#include <memory>

#include "platform/recordset/Recordset.h"

class AnfitrionVentanas;
class Sesion;

// The session is the launcher's: the print options and the generator read its company.
void ImprimirReporteDeMenu(const std::shared_ptr<Sesion>& sesion, AnfitrionVentanas& anfitrion, const QString& NombreBase,
                           const zbt::recordset::RecordsetPtr& Datos);
