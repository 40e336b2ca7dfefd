/*
 * Throws every recordset failure as a RecordsetError through raise(), with fixed wording for the
 * two common cases, no current record and a closed recordset.
 */
#include "platform/recordset/RecordsetError.h"

namespace zbt::recordset {

void raise(long number, const QString& description) { throw RecordsetError(number, description); }

void raiseBofEof() {
  raise(errBofEof,
        QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. "
                       "La operación solicitada requiere un registro actual."));
}

void raiseClosed() { raise(errClosed, QStringLiteral("La operación no está permitida si el objeto está cerrado.")); }

}  // namespace zbt::recordset
