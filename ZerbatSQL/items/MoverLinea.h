#pragma once
// The record buttons of an item dialog over the document's lines: 0 the
// first, 1 the previous, 2 the next, any other the last; at either end the
// lines stay on their first or last row.
#include "ZerbatSQL/items/ComandosItems.h"
#include "platform/recordset/Recordset.h"

inline void MoverLinea(zbt::recordset::Recordset& rs, int Index) {
  switch (Index) {
    case ComandoItems::Primero:
      rs.moveFirst();
      break;
    case ComandoItems::Anterior:
      if (!rs.bof()) rs.movePrevious();
      if (rs.bof()) rs.moveFirst();
      break;
    case ComandoItems::Siguiente:
      if (!rs.eof()) rs.moveNext();
      if (rs.eof()) rs.moveLast();
      break;
    default:
      rs.moveLast();
      break;
  }
}
