#pragma once
// The TR entry header of one exit document and its link, as both transfer
// roads (the browser's and the master-detail window's) write them, inside
// the caller's transaction. RsDS is the transfer's row of exit documents
// (IdDocSal, Tercero, PtoDes); numero and IdDocEnt are already drawn; orden
// the header's line in the counter "documentosentrada". With the debug
// switch on, the header's statement is shown once and the switch goes off.
// False when a statement failed or wrote nothing.
#include <QString>

#include <functional>

#include "platform/recordset/Recordset.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

bool InsertarEncabezadoTR(zbt::ado::ZbtADO& ed, const Sesion& sesion, const zbt::recordset::Recordset& RsDS,
                          const QString& numero, const QString& IdDocEnt, const QString& conte, long orden);

// Walks the exit documents of a transfer run, telling "Registro i de n" on
// the status bar before each; the walk stops when porDocumento says false.
void RecorrerDocumentos(zbt::recordset::Recordset& docs,
                        const std::function<bool(zbt::recordset::Recordset&)>& porDocumento);
