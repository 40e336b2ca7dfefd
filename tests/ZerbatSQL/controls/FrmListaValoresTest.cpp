// The value list: its rows, the preselected row by a Like prefix, and what
// each button gives back.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ZerbatSQL/controls/FrmListaValores.h"

namespace {

// Opens the window modally and presses a button once it shows; returns the rows shown.
QStringList Abrir(FrmListaValores& w, const QString& boton, int* filaActual = nullptr) {
  QStringList filas;
  // The timer fires once exec runs its event loop, when the rows are already filled. Capturing
  // locals by reference is sound because exec does not return until the button closes the window.
  QTimer::singleShot(0, &w, [&] {
    for (int i = 0; i < w.Lista()->count(); ++i) filas << w.Lista()->item(i)->text();
    // The selection is checked first, because a list can have a current row with nothing selected;
    // that case is reported as -1.
    if (filaActual) *filaActual = w.Lista()->selectedItems().isEmpty() ? -1 : w.Lista()->currentRow();
    w.findChild<QPushButton*>(boton)->click();
  });
  w.exec();
  return filas;
}

TEST(FrmListaValores, FilasRecortadasConLasVacias) {
  FrmListaValores w;
  w.ListaValores = QStringLiteral("Uno,  Dos ,,Cuatro");
  int fila = 0;
  EXPECT_EQ(Abrir(w, "OKButton", &fila), QStringList({"Uno", "Dos", "", "Cuatro"}));
  EXPECT_EQ(fila, 0);
  EXPECT_EQ(w.ValorRetornado, "Uno");
  EXPECT_EQ(w.windowTitle(), "Escoja un Valor");
}

TEST(FrmListaValores, FilaInicialPorPatron) {
  const QStringList v{"caja", "Caja", "Cajón", "Cajas", "C1X", "C2Y", "[a]", "Ab3"};
  struct Caso { QString ini; int fila; } casos[] = {
      {"Caj", 1},  {"caj", 0},  {"C?j", 1}, {"C#", 4},   {"C#Y", 5}, {"[AC]b", 7},
      {"zz", -1},  {"   ", 0},  {"", 0},     {" Cajó ", 2}, {"C*s", 3},
  };
  // The pattern needs to match only the start of a row, letter case counts, and the first match
  // wins. So "Caj" skips "caja" and gives 1, "C#" wants a digit and gives 4, and "[AC]b" is a set
  // of letters that finds "Ab3" at 7. Blanks around the pattern are dropped, and an empty one
  // picks row 0.
  for (const auto& k : casos) EXPECT_EQ(FilaInicial(v, k.ini), k.fila) << k.ini.toStdString();
  EXPECT_EQ(FilaInicial({}, ""), -1);
}

TEST(FrmListaValores, SinCoincidenciaOCancelarDevuelvenVacio) {
  FrmListaValores w;
  w.ListaValores = QStringLiteral("IVA,ICE");
  w.ParteIni = QStringLiteral("X");
  int fila = 0;
  Abrir(w, "OKButton", &fila);
  EXPECT_EQ(fila, -1);
  EXPECT_EQ(w.ValorRetornado, "");

  FrmListaValores c;
  c.ListaValores = QStringLiteral("IVA,ICE");
  c.ParteIni = QStringLiteral("IC");
  Abrir(c, "CancelButton");
  EXPECT_EQ(c.ValorRetornado, "");

  FrmListaValores v;
  // An empty list of values gives no rows at all, not one blank row.
  EXPECT_TRUE(Abrir(v, "OKButton").isEmpty());
  EXPECT_EQ(v.ValorRetornado, "");
}

TEST(FrmListaValores, EnterAceptaLaFilaElegida) {
  FrmListaValores w;
  w.ListaValores = QStringLiteral("IVA,ICE,IRBP");
  w.ParteIni = QStringLiteral("IC");
  QTimer::singleShot(0, &w, [&] {
    // "IC" preselects ICE, so one Down moves to IRBP. Return is sent to the window itself, which
    // must accept it without a button being pressed.
    QTest::keyClick(w.Lista(), Qt::Key_Down);
    QTest::keyClick(&w, Qt::Key_Return);
  });
  w.exec();
  EXPECT_EQ(w.ValorRetornado, "IRBP");
}

}  // namespace
