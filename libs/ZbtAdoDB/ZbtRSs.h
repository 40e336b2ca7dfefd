#pragma once
// A group of named recordsets, handed together to the workbook export: each
// entry becomes one sheet of that name.
#include <QList>
#include <QString>

#include "platform/recordset/Recordset.h"

namespace zbt::ado {

class ZbtRSs {
 public:
  struct Entrada {
    recordset::RecordsetPtr rs;
    QString nombre;
    QString campoLlave;
    QString separador;
  };

  void Add(const recordset::RecordsetPtr& rs, const QString& Nombre, const QString& CampoLlave = {},
           const QString& Separador = {}) {
    entradas_.append({rs, Nombre, CampoLlave, Separador});
  }
  int Count() const { return int(entradas_.size()); }
  const QList<Entrada>& entradas() const { return entradas_; }

 private:
  QList<Entrada> entradas_;
};

}  // namespace zbt::ado
