// The page range dialog and the list it hands to the preview.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ZbtReportes/vista/RangoPaginas.h"
#include "ZbtReportes/vista/frmPrinter.h"

namespace zbt::report {
namespace {

TEST(RangoPaginas, ListsAndRanges) {
  const struct {
    const char* texto;
    const char* lista;
    int total = 5;
  } casos[] = {
      {"2-4", "2, 3, 4"},
      {"4-2", ""},
      {"7", "7"},
      {"1-3-5", "1, 2, 3, 4, 5"},
      {"   ", ""},
      {"1, 3, 5; 8-10", "1,  3,  5, 8, 9, 10", 10},
      {" 2 -3", "2, 3"},
      // A range past the last page stops one page after it: the preview
      // ends its run there, as it did with the whole range.
      {"1-2000000000", "1, 2, 3, 4, 5, 6"},
      {"4-40000, 2", "4, 5, 6,  2"},
      {"9-12", "9"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(PaginasDeRango(QString::fromUtf8(c.texto), c.total), QString::fromUtf8(c.lista)) << c.texto;
  }
}

TEST(RangoPaginas, DialogAnswersByTheChosenOption) {
  const struct {
    int opcion;
    const char* texto;
    const char* paginas;
  } casos[] = {{0, "", "TODO"}, {1, "", "ACTUAL"}, {2, "2-4", "2, 3, 4"}, {2, "  ", ""}};
  for (const auto& c : casos) {
    frmPrinter dialogo;
    dialogo.TotalPaginas = 5;
    EXPECT_TRUE(dialogo.chkPaginas(0)->isChecked()) << "all pages is the choice on opening";
    dialogo.chkPaginas(c.opcion)->setChecked(true);
    dialogo.txtPag()->setText(QString::fromUtf8(c.texto));
    dialogo.cmdImprimir()->click();
    EXPECT_EQ(dialogo.Paginas, QString::fromUtf8(c.paginas));
  }
}

TEST(RangoPaginas, TypingAPageListChoosesTheRangeAndCloseGivesNothing) {
  frmPrinter dialogo;
  dialogo.TotalPaginas = 5;
  dialogo.chkPaginas(1)->setChecked(true);
  QTest::keyClicks(dialogo.txtPag(), QStringLiteral("3"));
  EXPECT_TRUE(dialogo.chkPaginas(2)->isChecked());
  dialogo.cmdCerrar()->click();
  EXPECT_TRUE(dialogo.Paginas.isEmpty());
}

}  // namespace
}  // namespace zbt::report
