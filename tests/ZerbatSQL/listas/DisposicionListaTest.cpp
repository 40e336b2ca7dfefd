// The pick list's widths, heights and column formats, apart from the window.
#include <gtest/gtest.h>

#include <QDate>

#include "ZerbatSQL/listas/DisposicionLista.h"
#include "platform/recordset/AdoTypes.h"

namespace {

// A list is cut at semicolons and only the digits of an entry count, so "1x0;a;2 0" reads as 10, 0
// and 20. An entry written as zero, or without digits, hides its column, but an empty last entry
// leaves it shown at width 0, as the second column of "800;" does. At most eleven entries are
// taken: of thirteen, 1 to 11 add up to 66. The total and NumCol come from the list and not from
// the columns, so "800;4000" over one column still gives 4800 and 2.
TEST(DisposicionLista, TheWidthListAsTheWindowReadsIt) {
  struct Caso {
    QString lista;
    int columnas;
    QVector<int> ancho;  // -1: left as the grid shows it
    QVector<bool> oculta;
    int total, numCol;
  } casos[] = {
      {"800;4000", 5, {800, 4000, 0, 0, 0}, {false, false, true, true, true}, 4800, 2},
      {"1100;6000; 1400; 1000; 800; 1800; 1000", 7, {1100, 6000, 1400, 1000, 800, 1800, 1000},
       {false, false, false, false, false, false, false}, 13100, 7},
      {"800;0;900", 3, {800, 0, 900}, {false, true, false}, 1700, 3},
      {"800;", 3, {800, 0, 0}, {false, false, true}, 800, 2},
      {"", 3, {0, 0, 0}, {false, true, true}, 0, 1},
      {"1x0;a;2 0", 3, {10, 0, 20}, {false, true, false}, 30, 3},
      {"1;2;3;4;5;6;7;8;9;10;11;12;13", 13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       {false, false, false, false, false, false, false, false, false, false, false}, 66, 11},
      {"800;4000", 1, {800}, {false}, 4800, 2},
  };
  for (const auto& c : casos) {
    const AnchosColumnas a = LeerAnchosColumnas(c.lista, c.columnas);
    EXPECT_EQ(a.ancho, c.ancho) << c.lista.toStdString();
    EXPECT_EQ(a.oculta, c.oculta) << c.lista.toStdString();
    EXPECT_EQ(a.total, c.total) << c.lista.toStdString();
    EXPECT_EQ(a.NumCol, c.numCol) << c.lista.toStdString();
  }
}

// The height is 200 twips plus 250 for each row, with the rows capped at sixteen: 3 rows give 200
// + 750 = 950, and 16 give 4200, the same as 100000.
TEST(DisposicionLista, TheGridGrowsWithItsRowsUpToSixteen) {
  const std::pair<qint64, int> casos[] = {{0, 200}, {3, 950}, {15, 3950}, {16, 4200}, {40, 4200}, {100000, 4200}};
  for (const auto& [filas, alto] : casos) EXPECT_EQ(AltoRejilla(filas), alto) << filas;
}

// A name that begins with "fecha", in either case, decides before the type does, so a text column
// called fechaalta is centred as a date while a real date column called Fech gets no format. Among
// the numbers, a double has its own pattern and an integer is left plain and to the left.
TEST(DisposicionLista, ColumnsFormatByTypeAndDatesByName) {
  using namespace zbt::recordset;
  const auto derecha = Qt::AlignRight | Qt::AlignVCenter, izquierda = Qt::AlignLeft | Qt::AlignVCenter;
  struct Caso {
    QString nombre;
    int tipo;
    QString formato;
    Qt::Alignment alineacion;
  } casos[] = {
      {"Precio", adNumeric, "Standard", derecha},   {"Costo", adCurrency, "Standard", derecha},
      {"Peso", adSingle, "Standard", derecha},      {"Total", adDecimal, "Standard", derecha},
      {"Unidades", adDouble, "###,###", derecha},   {"Cantidad", adInteger, "", izquierda},
      {"Nombre", adVarChar, "", izquierda},         {"fechaalta", adVarChar, "Medium Date", Qt::AlignCenter},
      {"FECHA", adDBTimeStamp, "Medium Date", Qt::AlignCenter}, {"Fech", adDBDate, "", izquierda},
  };
  for (const auto& c : casos) {
    const FormatoColumna f = FormatoPorTipo(c.nombre, c.tipo);
    EXPECT_EQ(f.formato, c.formato) << c.nombre.toStdString();
    EXPECT_EQ(f.alineacion, c.alineacion) << c.nombre.toStdString();
  }
  // A null gives an empty text instead of a formatted zero or date.
  EXPECT_EQ(TextoCelda(QVariant()), "");
  EXPECT_EQ(TextoCelda(1234.5, "Standard"), "1,234.50");
  EXPECT_EQ(TextoCelda(QDate(2023, 12, 31), "Medium Date"), "31-dic-23");
  EXPECT_EQ(TextoCelda(QByteArray("\x01z"), "Standard"), QString("\x01z")) << "a value no format takes shows as it is";
}

}  // namespace
