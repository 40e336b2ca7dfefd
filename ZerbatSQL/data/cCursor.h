#pragma once
// A recordset with a name: `ID` keeps its first assignment, later ones are
// ignored; `Rs` is the recordset.
#include <QString>

#include "platform/recordset/Recordset.h"

class cCursor {
 public:
  QString ID() const { return id_; }
  void setID(const QString& id) {
    if (!assigned_) id_ = id;
    assigned_ = true;
  }
  zbt::recordset::RecordsetPtr Rs;

 private:
  QString id_;
  bool assigned_ = false;
};
