#pragma once
// The row of "comprobantes" of the documents window's document type, read
// once and kept for the window's life: CampoTD gives one of its columns as
// the window and its item dialogs ask for it, fFuente reads it again. A type
// without a row, or a table that cannot be read, is told to the user.
#include <QString>
#include <QVariant>

#include "platform/recordset/Recordset.h"

namespace zbt::ado {
class ZbtADO;
}

class ComprobanteDocumento {
 public:
  // The column Campo of the type's row. Nothing (an invalid QVariant) when
  // the type is blank or the row has no such column; "" when the row could
  // not be read or is missing. A Null reads by Tipo, in any case: "NUMERO" 0,
  // "LOGICO" false, anything else "".
  QVariant CampoTD(zbt::ado::ZbtADO& ed, const QString& TipoDocActual, const QString& Campo, const QString& Tipo);
  // Reads the row of the type again (or for the first time); false for a
  // blank type, or when it could not be read or is missing.
  bool fFuente(zbt::ado::ZbtADO& ed, const QString& Tipo);

 private:
  // The row opened and checked; false (told, nothing kept) otherwise, so the
  // next call reads it again.
  bool Abrir(zbt::ado::ZbtADO& ed, const QString& Tipo);

  zbt::recordset::RecordsetPtr rsTD_;
};
