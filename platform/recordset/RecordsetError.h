#pragma once
// A recordset refuses an operation the way ADO did: with an error number
// and a description. Callers that ported "On Error" handlers catch
// RecordsetError and compare number() with the constants below.
#include <QString>

#include "platform/vb/VbError.h"

namespace zbt::recordset {

enum ErrorNumber : long {
  errBofEof = 3021,             // no current record (BOF, EOF or deleted)
  errArgumentsWrongType = 3001, // bad criterion, position out of range
  errWrongValueType = 3421,     // a value that does not fit the field's type
  errItemNotFound = 3265,       // no field of that name or position
  errReadOnly = 3251,           // the recordset does not allow that change
  errClosed = 3704,             // the recordset is closed
  errOpen = 3705,               // the recordset is already open
  errBookmark = 3001,           // a bookmark that names no visible row
  errRowDeleted = -2147217885,  // the current row was deleted
  errWriteRefused = -2147217900 // the writer refused a row (duplicate key ...)
};

// A VbError, so that a handler catching the language's run-time errors
// catches the recordset's too, as one error object held both.
class RecordsetError : public zbt::vb::VbError {
 public:
  RecordsetError(long number, const QString& description) : VbError(int(number), description) {}
};

[[noreturn]] void raise(long number, const QString& description);
[[noreturn]] void raiseBofEof();
[[noreturn]] void raiseClosed();

}  // namespace zbt::recordset
