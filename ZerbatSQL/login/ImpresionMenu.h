#pragma once
// What a report option of the launcher prints with: the print options and
// the report generator. The report area stands above the login, so the
// start-up installs the printing here; until then a report option prints
// nothing.
#include <QString>
#include <functional>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "platform/recordset/Recordset.h"

// Shows the print options for the report base name and, when the user chose
// a printer, generates the chosen report over the data set (or without one),
// for the launcher's session and in its window host.
using ImprimirReporteMenu = std::function<void(const ContextoVentana& Contexto, const QString& NombreBase,
                                               const zbt::recordset::RecordsetPtr& Datos)>;

void InstalarImpresionMenu(ImprimirReporteMenu imprimir);
void ImprimirDesdeMenu(const ContextoVentana& Contexto, const QString& NombreBase,
                       const zbt::recordset::RecordsetPtr& Datos);
