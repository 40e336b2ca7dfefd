// The link's item index over a recordset made here: keys folded as the
// database compares them, the first item of a key kept, parts kept apart,
// and thousands of keys each found where it is.
#include <gtest/gtest.h>

#include "ZerbatSQL/containers/IndiceItems.h"
#include "platform/recordset/Recordset.h"

using namespace zbt::recordset;

namespace {

constexpr int kMuchos = 5000;

// Three texts and a whole number as the fourth part of the key, as a
// reference the server gives as a number.
RecordsetPtr Items() {
  auto rs = Recordset::create();
  rs->appendField(QStringLiteral("MarcaClt"), adVarChar, 20);
  rs->appendField(QStringLiteral("NomProd"), adVarChar, 60);
  rs->appendField(QStringLiteral("Marca"), adVarChar, 40);
  rs->appendField(QStringLiteral("Numero"), adInteger);
  rs->open();
  RowAppender a(*rs);
  a.addRow({QStringLiteral("CU1"), QStringLiteral("Taladro O'Brien\nde dos líneas"), QStringLiteral("Acme; --"), 15});
  a.addRow({QStringLiteral("cu1"), QStringLiteral("TALADRO o'brien\nDE DOS LÍNEAS  "), QStringLiteral("ACME; --"), 15});
  a.addRow({QVariant(), QStringLiteral("Café {X}"), QStringLiteral("Ñandú [X]"), 7});
  for (int n = 3; n < kMuchos; ++n) a.addRow({QStringLiteral("M"), QStringLiteral("Producto %1").arg(n), QStringLiteral("Marca"), n});
  a.finish();
  return rs;
}

}  // namespace

TEST(IndiceItems, CadaClaveDaSuPrimerItem) {
  const auto rs = Items();
  IndiceItems indice(*rs, {0, 1, 2, 3});
  const struct {
    QString cliente, nombre, marca, numero;
    qint64 item;
  } casos[] = {
      {"CU1", "Taladro O'Brien\nde dos líneas", "Acme; --", "15", 0},
      {"Cu1 ", "taladro o'brien\nde dos lineas", "acme; --  ", "15", 0},  // folded: still the first
      {"", "CAFE {x}", "ñandu [x] ", "7", 2},                              // Null as an empty text
      {"CU", "1Taladro O'Brien\nde dos líneas", "Acme; --", "15", -1},     // the parts stay apart
      {"CU1", "Taladro O'Brien\nde dos líneas", "Acme; --", "16", -1},
      {"M", "Producto 4999", "Marca", "4999", 4999},
  };
  for (const auto& c : casos) EXPECT_EQ(indice.Buscar({c.cliente, c.nombre, c.marca, c.numero}), c.item) << c.nombre.toStdString();
  int perdidos = 0;
  for (int n = 3; n < kMuchos; ++n) {
    const QString nombre = QStringLiteral("producto %1").arg(n), numero = QString::number(n);
    perdidos += indice.Buscar({QStringLiteral("m"), nombre, QStringLiteral("MARCA"), numero}) != n;
  }
  EXPECT_EQ(perdidos, 0);
}
