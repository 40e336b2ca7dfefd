#pragma once
// A recordset as a table of a new workbook (platform/workbook/TableExport.h):
// its field names as the column names, column kinds by the fields' type
// families, its visible rows read in place (the caller's current row does not
// move). What every export of rows to a workbook writes.
#include <QString>

#include "platform/recordset/Recordset.h"
#include "platform/workbook/TableExport.h"

namespace zbt::ado {

workbook::Table TablaDeRecordset(const recordset::RecordsetPtr& rs, const QString& hoja);

}  // namespace zbt::ado
