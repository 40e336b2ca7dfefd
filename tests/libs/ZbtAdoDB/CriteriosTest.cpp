// Values and names written for the criteria of an in-memory recordset must
// read back as themselves: each one is put in a Filter or Find and must pick
// exactly the row that holds it, never more criteria.
#include <gtest/gtest.h>

#include "libs/ZbtAdoDB/Criterios.h"
#include "platform/vb/Currency.h"
#include "tests/platform/recordset/RecordsetFixtures.h"

using zbt::ado::LiteralCriterio;
using zbt::ado::NombreCriterio;
using namespace zbt::recordset;
using namespace zbt::recordset::test;

namespace {

// The texts include quotes, brackets, a date between # signs and a piece of criteria syntax. The
// empty text at index 10 must stay distinct from the null name that filasDeTextos adds.
const char* const kTextos[] = {
    "O'Brien",       "{X} [X]; --",     "dos\r\nlíneas", "100% * ok", "''",  "a]b",
    "#01/02/2024#",  "\"comillas\"",    "x' OR 'a'='a",  "Tornillo",  "",    "-1",
};

// Codigo is the index of the text, so a result names the row that matched. The extra row "nulo"
// differs from the others in name, price, date and flag, which lets one criterion on any of those
// fields pick it alone.
RecordsetPtr filasDeTextos() {
  QList<QVariantList> filas;
  int i = 0;
  for (const char* t : kTextos) filas.push_back({QString::number(i++), QString::fromUtf8(t), 1, at(2025, 1, 1), true});
  filas.push_back({QStringLiteral("nulo"), QVariant(), 2.5, at(2024, 12, 31, 23, 59), false});
  return products(filas);
}

}  // namespace

TEST(Criterios, EveryTextFiltersAndFindsOnlyItsOwnRow) {
  auto rs = filasDeTextos();
  int i = 0;
  for (const char* t : kTextos) {
    const QString texto = QString::fromUtf8(t);
    const QString codigo = QString::number(i++);
    rs->setFilter(QStringLiteral("Nombre = ") + LiteralCriterio(texto));
    EXPECT_EQ(column(*rs, "Codigo"), QStringList{codigo}) << t;
    rs->setFilter(QString());
    // The filter is removed first so that find has to choose among all the rows, and the move to
    // the first row gives it a fixed start, since a search runs from the current row onwards.
    rs->moveFirst();
    ASSERT_TRUE(rs->find(QStringLiteral("Nombre = ") + LiteralCriterio(texto))) << t;
    EXPECT_EQ(rs->value(u"Codigo").toString(), codigo) << t;
  }
}

TEST(Criterios, ValuesByTheirType) {
  auto rs = filasDeTextos();
  // The literal is checked as text and then used as a filter. Currency keeps four decimals in an
  // integer, so raw 25000 is 2.5. "= NULL" matches the null name, unlike in SQL, and dates are
  // written day first. The integer 2 finds nothing because the prices are 1 and 2.5, so 2.5 must
  // not be cut to 2.
  const struct {
    const char* campo;
    QVariant valor;
    QString literal;
    QStringList codigos;
  } casos[] = {
      {"Nombre", QVariant(), "NULL", {"nulo"}},
      {"Precio", QVariant(2.5), "2.5", {"nulo"}},
      {"Precio", QVariant::fromValue(zbt::vb::Currency::fromRaw(25000)), "2.5", {"nulo"}},
      {"Activo", QVariant(false), "0", {"nulo"}},
      {"Fecha", QVariant(QDateTime(QDate(2024, 12, 31), QTime(23, 59), Qt::UTC)), "#31/12/2024 23:59:00#", {"nulo"}},
      {"Precio", QVariant(qlonglong(2)), "2", {}},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(LiteralCriterio(c.valor), c.literal) << c.campo;
    rs->setFilter(QString::fromLatin1(c.campo) + QStringLiteral(" = ") + LiteralCriterio(c.valor));
    EXPECT_EQ(column(*rs, "Codigo"), c.codigos) << c.campo;
  }
}

TEST(Criterios, NamesThatAreWordsOrNotPlainGoBetweenBrackets) {
  // Operator words are bracketed in any letter case, as are names with a blank or a letter outside
  // ASCII. "Nulo" is no operator word and stays bare.
  const struct {
    const char* nombre;
    const char* escrito;
  } casos[] = {
      {"Nombre", "Nombre"},     {"Like", "[Like]"},         {"and", "[and]"},
      {"Nulo", "Nulo"},         {"Nombre Completo", "[Nombre Completo]"}, {"Año", "[Año]"},
  };
  for (const auto& c : casos) {
    const QString nombre = QString::fromUtf8(c.nombre);
    EXPECT_EQ(NombreCriterio(nombre), QString::fromUtf8(c.escrito));
    auto rs = Recordset::create();
    // The field has to exist before the recordset is opened, and the rows are finished before the
    // filter is set. Filtering for the second value, "dos", shows that the written name really
    // reaches the field.
    rs->appendField(nombre, adVarChar, 20);
    rs->open();
    RowAppender a(*rs);
    for (const char* v : {"uno", "dos"}) a.addRow({QString::fromLatin1(v)});
    a.finish();
    rs->setFilter(NombreCriterio(nombre) + QStringLiteral(" = ") + LiteralCriterio(QStringLiteral("dos")));
    EXPECT_EQ(column(*rs, nombre), QStringList{"dos"}) << c.nombre;
  }
}
