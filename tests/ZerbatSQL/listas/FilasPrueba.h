#pragma once
// A small list of products in memory, one field of every kind the pick list
// treats apart, with values holding the program's own markers.
#include <QDate>

#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"

namespace zbt::test {

inline recordset::RecordsetPtr FilasProductos() {
  using namespace zbt::recordset;
  auto rs = Recordset::create();
  rs->appendField("Codigo", adVarChar, 20);
  rs->appendField("Nombre", adVarChar, 60);
  rs->appendField("Cantidad", adInteger);
  rs->appendField("Precio", adNumeric, 0, 0, 12, 2);
  rs->appendField("FechaAlta", adDBDate);
  rs->appendField("Activo", adBoolean);
  rs->open();
  const QVariant nulo;
  const QList<QVariantList> filas = {
      {"A-1", "Tornillo 'x' {X}", 10, QVariant::fromValue(vb::Currency::fromString("1.50")), QDate(2024, 3, 15), true},
      {"B-2", "Tuerca [X]; --", 25, QVariant::fromValue(vb::Currency::fromString("2.75")), QDate(2024, 4, 1), false},
      {"C-3", "Arandela\r\nlínea dos", 250, QVariant::fromValue(vb::Currency::fromString("10")), nulo, true},
      {"D-4", nulo, 5, QVariant::fromValue(vb::Currency::fromString("1234.5")), QDate(2023, 12, 31), false},
  };
  for (const auto& f : filas) {
    rs->addNew();
    for (int i = 0; i < f.size(); ++i) rs->setValue(i, f[i]);
    rs->update();
  }
  rs->moveFirst();
  return rs;
}

}  // namespace zbt::test

