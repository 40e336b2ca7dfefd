#pragma once
// The posting repair tools: posting one document again, the list of
// documents that lack their posting, and the date repair of wrongly dated
// 'TV' exit documents.
#include <QString>
#include <memory>

#include "platform/recordset/Recordset.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// Posts again, through cContabilidad, the document whose key is in the
// current row of Rs (IdDocSal for GrupoDatos "SALIDAS" in any case, else
// IdDocEnt), read through the view 06ContabDS_IND or 06ContabDE_IND. A
// document the view leaves out (approved, cancelled, nothing to post) is
// left as it is without a word; a posting refused as approved is told.
void ContabDocum(zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>& sesion,
                 const zbt::recordset::RecordsetPtr& Rs, const QString& GrupoDatos);

// "Documentos Sin Contabilizar" (level 3 and above): the entry, then the exit
// documents of types posted to the ledger, dated before the working date,
// with at least one item and no existing voucher, one line each in a new
// session log that is shown when done.
void DocumentosSinContabilizar(zbt::ado::ZbtADO& ed, const Sesion& sesion);

// "Revisar Fechas": every row of docsalfechaerrada, in its running order,
// whose previous and next 'TV' documents of the working year fall on the
// same day gets that day (the document and the row together) and is posted
// again. Rows without both neighbours are told and left.
void RevisarFechas(zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>& sesion);
