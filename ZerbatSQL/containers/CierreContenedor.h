#pragma once
// "Cerrar..." of the closing panel of the master-detail window: the end of
// a container's cost life. A freight consolidator posts the container's
// profit or loss (group "CONTENEDORES") and, on confirmation, marks it
// closed; a commercial company or an SIA moves every cost line of the
// container (the window's detail rows) to 620548 and credits 146501 with
// their exact sum, in one "CN" voucher written whole or not at all. A
// container already closed, or closed before, is refused with its message:
// it never gets a second closing voucher.
#include <QString>

#include "platform/recordset/Recordset.h"

class frmMaestroDetalles;
class cContabilidad;

void CerrarContenedor(frmMaestroDetalles& ventana);

// The posting view IdVista of the shown container, its parameter
// NombreParametro set to the container's code; nothing when it could not be
// opened (the user has been told).
zbt::recordset::RecordsetPtr AbrirVistaContenedor(frmMaestroDetalles& ventana, const QString& IdVista,
                                                   const QString& NombreParametro);

// Posts the document of the view's current row as group GrupoDatos; false
// when its voucher is approved and the user chose not to go on.
bool ContabilizarFilaVista(cContabilidad& Contabilidad, const zbt::recordset::RecordsetPtr& DataSet,
                           const QString& GrupoDatos);
