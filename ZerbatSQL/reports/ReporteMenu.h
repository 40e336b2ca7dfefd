#pragma once
// A report chosen in the launcher: the print options for its base name and,
// when the user chose a printer, the generator over the option's data set.
#include <QString>

#include "platform/recordset/Recordset.h"

class AnfitrionVentanas;
class Sesion;

void ImprimirReporteDeMenu(Sesion& sesion, AnfitrionVentanas& anfitrion, const QString& NombreBase,
                           const zbt::recordset::RecordsetPtr& Datos);
