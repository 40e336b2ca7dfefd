#pragma once
// Two small holders the windows pass around.
#include <QVariant>

#include "platform/recordset/Recordset.h"

// `Registros`: any value; a recordset is held by reference (its
// RecordsetPtr), any other value as a copy.
class ListaDatos {
 public:
  QVariant Registros() const { return registros_; }
  void setRegistros(const QVariant& value) { registros_ = value; }
  void setRegistros(const zbt::recordset::RecordsetPtr& rs) { registros_ = QVariant::fromValue(rs); }

 private:
  QVariant registros_;
};
