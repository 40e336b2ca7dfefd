#pragma once
// What the posting and the item dialogs read of a document: the posting
// group and posting view of its type, and the subtotal of its exit items.
#include <QString>

#include "platform/recordset/Recordset.h"

namespace zbt::ado {
class ZbtADO;
}

// The posting group (GrupoContab) of a document type, and in Vista its
// posting view (VistaContab + "_Ind", "" when blank); older databases get
// both columns from the login's schema repair (data/ReparacionesEsquema.h).
// "ERROR" (and Vista "") when the type does not exist or the
// type cannot be read; the data environment keeps the last error.
QString LeerComprobanteContable(zbt::ado::ZbtADO& ED, const QString& TipoDoc, QString& Vista);

// One row (docrelacionado, subtot) with the sum of quantity x unit value of
// the document's exit items, no row when it has none; nullptr on failure.
zbt::recordset::RecordsetPtr AbrirSubtotalItems(zbt::ado::ZbtADO& ED, const QString& LlaveDoc);
