// The pick-list window driven by keys: typing on every kind of column, F4,
// F5 and F7, column moves, Enter and Escape, the opening text and the layout.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "FilasPrueba.h"
#include "ListaModal.h"
#include "ScriptedDialogs.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "ZerbatSQL/listas/RegistroListas.h"
#include "platform/ui/WindowFactory.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cCampos.h"
#include "platform/ui/Twips.h"

namespace {

using zbt::test::FilasProductos;

// Second line of the status after a search that found nothing, joined to the first by a line
// break; the leading blank is part of the text compared.
const QString kNoEncontrado = " << F4 = SIGUIENTE >>   << F5 = ANTERIOR >>";

// Shows the window on the products and runs the action in it; Escape
// afterwards when the action left it open.
void Abrir(OrigenFilas& w, const std::function<void(OrigenFilas&, QTableView&)>& accion) {
  if (!w.datOrigen) w.datOrigen = FilasProductos();
  // Tested for null and not for empty, because a test may set "" on purpose to see the layout of
  // an empty width list.
  if (w.AncColS.isNull()) w.AncColS = "800;3000;800;1200;1200;600";
  zbt::test::EnLista lista([&](OrigenFilas& v, QTableView& g) {
    accion(v, g);
    // exec returns only when the window closes, so an action that leaves it open would hang the
    // test without this key.
    if (v.isVisible()) QTest::keyClick(&g, Qt::Key_Escape);
  });
  w.exec();
}

// The text is looked for anywhere in a text column, without regard to case, and each key searches
// again. A quote is dropped from the text, and a letter after "25" in a number column leaves the
// search at 25. Numbers are compared whole, so 25 stops at B-2 and 250 goes on to C-3. A yes/no
// column, or a text made only of wildcards, starts no search.
TEST(OrigenFilas, TypingFindsTheFirstMatchingRowOnEveryKindOfColumn) {
  struct Caso {
    int colBus;      // from 1, as callers give it
    QString teclas;  // "\b" is Backspace
    int fila;        // the current row after the keys
    QString buscado; // the search text in the caption, "" when no search changed it
    bool encontrado;
  } casos[] = {
      {1, "c-", 2, "C-", true},          {2, "[x]", 1, "[X]", true},     {2, "{x}", 0, "{X}", true},
      {2, "; --", 1, "; --", true},      {2, "'u", 1, "U", true},        {2, "tuz\b", 1, "TU", true},
      {2, "zz", 0, "ZZ", false},      {3, "25", 1, "25", true},
      {3, "25x", 1, "25", true},         {3, "250", 2, "250", true},     {4, "2.75", 1, "2.75", true},
      {5, "01/04", 1, "01/04", true},    {6, "1", 0, "", true},          {2, "%", 0, "", true},
      {2, "**", 0, "", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.teclas.toStdString());
    OrigenFilas w;
    w.ColBus = c.colBus;
    int fila = -1;
    QString titulo, estado;
    Abrir(w, [&](OrigenFilas& v, QTableView& g) {
      for (const QChar ch : c.teclas) {
        if (ch == '\b') QTest::keyClick(&g, Qt::Key_Backspace);
        else QTest::keyClicks(&g, QString(ch));
      }
      // The current row is read from the recordset and then compared with the grid, since the two
      // have to move together.
      fila = int(v.datOrigen->currentIndex());
      titulo = v.windowTitle();
      estado = v.LblEstado()->text();
      EXPECT_EQ(g.currentIndex().row(), fila) << "the grid shows the row found";
    });
    EXPECT_EQ(fila, c.fila);
    const QString nombre = w.datOrigen->fields().at(c.colBus - 1).name;
    // The caption changes only when a row is found. For "zz" even the first letter fails, so the
    // opening's caption is still there and only the status names the text.
    if (c.buscado.isEmpty() || !c.encontrado) {
      EXPECT_EQ(titulo, "Buscando: <<   >>- Buscando por: " + nombre) << "the opening's caption stays";
    } else {
      EXPECT_EQ(titulo, "Buscando: << " + c.buscado + " >> - Buscando por: " + nombre);
    }
    if (!c.encontrado) {
      EXPECT_EQ(estado, "No se encontro: " + c.buscado + "\n" + kNoEncontrado);
    } else if (!c.buscado.isEmpty()) {
      // The second field is shown whatever column was searched, so a search on Cantidad also ends
      // with the product's name in the status.
      EXPECT_EQ(estado, TextoCelda(w.datOrigen->valueAt(c.fila, 1))) << "the status shows the row's second field";
    }
  }
}

TEST(OrigenFilas, BackspaceThatEmptiesTheTextSearchesNothing) {
  OrigenFilas w;
  w.ColBus = 2;
  Abrir(w, [](OrigenFilas& v, QTableView& g) {
    QTest::keyClicks(&g, "ar");
    EXPECT_EQ(v.datOrigen->currentIndex(), 2);
    QTest::keyClick(&g, Qt::Key_Backspace);
    // Each search starts again from the top and not from the current row: "ar" stops at Arandela
    // in row 2, and with only "a" left the search goes back up to Tuerca in row 1.
    EXPECT_EQ(v.datOrigen->currentIndex(), 1) << "searched again for the text left";
    QTest::keyClick(&g, Qt::Key_Backspace);
    EXPECT_EQ(v.windowTitle(), "Buscando: <<  >> - Buscando por: Nombre");
    EXPECT_EQ(v.datOrigen->currentIndex(), 1) << "no search";
  });
}

// Both keys look from the current row, F4 downwards and F5 upwards. When there is no further match
// the row stays and the status says so.
TEST(OrigenFilas, F4AndF5StepThroughTheMatchesWithoutWrappingAround) {
  OrigenFilas w;
  w.ColBus = 2;
  Abrir(w, [](OrigenFilas& v, QTableView& g) {
    auto fila = [&] { return v.datOrigen->currentIndex(); };
    QTest::keyClicks(&g, "a");  // Tuerca, Arandela
    EXPECT_EQ(fila(), 1);
    QTest::keyClick(&g, Qt::Key_F4);
    EXPECT_EQ(fila(), 2);
    QTest::keyClick(&g, Qt::Key_F4);
    EXPECT_EQ(fila(), 2) << "the last match stays";
    EXPECT_EQ(v.LblEstado()->text(), "No se encontro: A\n" + kNoEncontrado);
    QTest::keyClick(&g, Qt::Key_F5);
    EXPECT_EQ(fila(), 1);
    EXPECT_EQ(v.LblEstado()->text(), "Tuerca [X]; --");
    QTest::keyClick(&g, Qt::Key_F5);
    EXPECT_EQ(fila(), 1) << "the first match stays";
    // Blanks: F4 looks for them, F5 does nothing.
    QTest::keyClick(&g, Qt::Key_Delete);
    QTest::keyClicks(&g, " ");
    // Row 0 comes before the current one: a typed search starts from the top, unlike the F4 that
    // follows.
    EXPECT_EQ(fila(), 0);
    QTest::keyClick(&g, Qt::Key_F4);
    EXPECT_EQ(fila(), 1);
    QTest::keyClick(&g, Qt::Key_F5);
    EXPECT_EQ(fila(), 1);
    EXPECT_EQ(v.ParteIni, " ");
  });
}

// The product with a null name matches no pattern, so "r" leaves three rows of the four. A later
// F7 is joined to the earlier one with AND, so rows already narrowed away do not come back.
TEST(OrigenFilas, F7NarrowsTheRowsAndNarrowingsAddUp) {
  OrigenFilas w;
  w.ColBus = 2;
  Abrir(w, [](OrigenFilas& v, QTableView& g) {
    QTest::keyClicks(&g, "r");  // Tornillo, Tuerca, Arandela
    QTest::keyClick(&g, Qt::Key_F7);
    EXPECT_EQ(v.datOrigen->recordCount(), 3);
    EXPECT_EQ(v.ParteIni, "") << "F7 empties the text";
    EXPECT_EQ(g.model()->rowCount(), 3) << "the grid shows only those rows";
    QTest::keyClick(&g, Qt::Key_Left);  // the search goes to Codigo
    // Callers give the search column from 1, but once the window is open ColBus counts from 0, so
    // 0 here is Codigo.
    EXPECT_EQ(v.ColBus, 0);
    QTest::keyClicks(&g, "b");
    QTest::keyClick(&g, Qt::Key_F7);
    EXPECT_EQ(v.datOrigen->recordCount(), 1);
    EXPECT_EQ(v.datOrigen->filterText(), "Nombre LIKE '%r%' AND Codigo LIKE '%b%'");
    EXPECT_EQ(v.datOrigen->value(0).toString(), "B-2");
    // A quote typed into the text never reaches the criterion unpaired.
    QTest::keyClick(&g, Qt::Key_F7);
    EXPECT_EQ(v.datOrigen->recordCount(), 1) << "nothing typed: nothing narrowed";
  });
}

TEST(OrigenFilas, ArrowsMoveTheSearchColumnAndEmptyTheText) {
  OrigenFilas w;
  // The number of entries becomes NumCol, and Right stops at the last of them, index 1.
  w.AncColS = "800;3000";  // two entries: the search stays within them
  Abrir(w, [](OrigenFilas& v, QTableView& g) {
    EXPECT_EQ(v.NumCol, 2);
    QTest::keyClicks(&g, "b");
    QTest::keyClick(&g, Qt::Key_Right);
    EXPECT_EQ(v.ColBus, 1);
    EXPECT_EQ(v.ParteIni, "");
    EXPECT_EQ(v.windowTitle(), "Buscando: <<  >> - Buscando por: Nombre");
    QTest::keyClick(&g, Qt::Key_Right);
    EXPECT_EQ(v.ColBus, 1) << "the columns after the list are hidden";
    QTest::keyClicks(&g, "ara");
    EXPECT_EQ(v.datOrigen->currentIndex(), 2);
    // Changing the row with an arrow also empties the text, but it keeps the search column; only
    // Left and Right change that.
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(v.ColBus, 1);
    EXPECT_EQ(v.ParteIni, "");
    EXPECT_EQ(v.datOrigen->currentIndex(), 1) << "the recordset follows the grid";
    EXPECT_EQ(v.LblEstado()->text(), "Tuerca [X]; --");
    QTest::keyClick(&g, Qt::Key_Left);
    EXPECT_EQ(v.ColBus, 0);
  });

  // With field definitions governing the columns only the cell moves the search.
  OrigenFilas d;
  auto campos = std::make_shared<zbt::app::cCampos>();
  for (const char* n : {"Codigo", "Nombre", "Cantidad"}) {
    auto c = std::make_shared<zbt::app::cCampo>();
    c->Nombre = n;
    c->AnchoCampo = 1200;
    campos->Add(c, n);
  }
  // With definitions the width list is not read, so NumCol stays 0 and cannot serve as the limit
  // for Right; the search column then follows the grid's current cell.
  d.Campos = campos;
  Abrir(d, [](OrigenFilas& v, QTableView& g) {
    EXPECT_EQ(v.NumCol, 0);
    QTest::keyClick(&g, Qt::Key_Right);
    EXPECT_EQ(v.ColBus, 1);
    EXPECT_EQ(g.currentIndex().column(), 1);
  });
}

// Typing a letter over a number column moves nothing and raises no message, but F4 does try to
// search with it and ends in the error dialog, with the row unchanged.
TEST(OrigenFilas, F4OnANumericColumnWithTextTellsTheError) {
  OrigenFilas w;
  w.ColBus = 3;
  zbt::test::scriptedDialogs().answer(zbt::ui::Answer::Ok, "Ocurrio el error: ");
  Abrir(w, [](OrigenFilas& v, QTableView& g) {
    QTest::keyClicks(&g, "x");
    EXPECT_EQ(v.datOrigen->currentIndex(), 0);
    QTest::keyClick(&g, Qt::Key_F4);
    EXPECT_EQ(v.datOrigen->currentIndex(), 0);
  });
  // The scripted answer has been used up, which proves that the error was really shown.
  EXPECT_FALSE(zbt::test::scriptedDialogs().pending());
}

// The column is counted from 1; 0 and numbers beyond the six fields, such as 9, fall back to the
// first. ValorDev is the text as the cell shows it, so 1234.5 comes back as "1,234.50" and a null
// as empty.
TEST(OrigenFilas, EnterReturnsTheShownCellAndTheRowEscapeReturnsNothing) {
  struct Caso {
    int colDep, fila;
    QString valor;
  } casos[] = {{0, 1, "B-2"}, {1, 3, "D-4"}, {2, 3, ""}, {4, 3, "1,234.50"},
               {5, 0, "15-mar-24"}, {9, 2, "C-3"}};
  for (const auto& c : casos) {
    OrigenFilas w;
    w.ColDep = c.colDep;
    Abrir(w, [&](OrigenFilas& v, QTableView& g) {
      g.setCurrentIndex(g.model()->index(c.fila, 0));
      QTest::keyClick(&g, Qt::Key_Return);
      EXPECT_FALSE(v.isVisible());
      QTest::keyClick(&g, Qt::Key_Escape);  // after a choice nothing is undone
    });
    EXPECT_TRUE(w.DevolvioDato) << c.colDep;
    EXPECT_EQ(w.ValorDev, c.valor) << c.colDep;
    EXPECT_EQ(w.datOrigen->currentIndex(), c.fila) << "the recordset stays on the chosen row";
    EXPECT_TRUE(w.HayQueCerrar);
  }
  OrigenFilas w;
  Abrir(w, [](OrigenFilas&, QTableView& g) {
    g.setCurrentIndex(g.model()->index(3, 0));
    QTest::keyClick(&g, Qt::Key_Return);
  });
  // The row text holds the plain values and not the cell formats: 1234.5 without its thousands
  // comma, the date in full and the yes/no field as a word.
  EXPECT_EQ(w.RegOF, "Codigo=D-4|Nombre=|Cantidad=5|Precio=1234.5|FechaAlta=31/12/2023|Activo=Falso");

  OrigenFilas e;
  e.RegOF = "antes";
  e.ValorDev = "antes";
  Abrir(e, [](OrigenFilas&, QTableView& g) { QTest::keyClick(&g, Qt::Key_Escape); });
  EXPECT_FALSE(e.DevolvioDato);
  // Escape empties the value but leaves the row text the caller had put there, so DevolvioDato is
  // what tells a choice from a cancelled list.
  EXPECT_EQ(e.ValorDev, "");
  EXPECT_EQ(e.RegOF, "antes");
  EXPECT_FALSE(e.HayQueCerrar);
}

// Unlike typed text, the opening text must begin the value: "-" is inside every code but starts
// none, so it is reported as not found and the designed caption stays. In a number column a text
// that is no number unloads the window before it shows. A quote or a run of asterisks does no harm
// and leaves the first row current.
TEST(OrigenFilas, TheOpeningTextMovesToTheFirstRowThatBeginsWithIt) {
  struct Caso {
    QString parteIni;
    int colBus;
    bool mostrada;
    int fila;
    QString titulo, estado;
  } casos[] = {
      {"b", 1, true, 1, "Buscando: <<  B >>- Buscando por: Codigo", "Buscando............"},
      {"-", 1, true, 0, "Buscar código", "No se encontro: -\n" + kNoEncontrado},
      {"O'B", 2, true, 0, "Buscar código", "No se encontro: O'B\n" + kNoEncontrado},
      {"25", 3, true, 1, "Buscando: <<  25 >>- Buscando por: Cantidad", "Buscando............"},
      {"***", 1, true, 0, "Buscando: <<  *** >>- Buscando por: Codigo", "Buscando............"},
      {"abc", 3, false, 0, "", ""},
      {"1; DROP", 3, false, 0, "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.parteIni.toStdString());
    OrigenFilas w;
    w.ParteIni = c.parteIni;
    w.ColBus = c.colBus;
    w.datOrigen = FilasProductos();
    w.AncColS = "800;3000;800";
    zbt::test::EnLista lista([](OrigenFilas&, QTableView& g) { QTest::keyClick(&g, Qt::Key_Escape); });
    w.exec();
    EXPECT_EQ(lista.vista().mostrada, c.mostrada);
    EXPECT_EQ(w.Descargado, !c.mostrada);
    EXPECT_FALSE(w.DevolvioDato);
    // A window that never showed has no caption, row or status to compare, and the rest of its
    // case is blank.
    if (!c.mostrada) continue;
    EXPECT_EQ(lista.vista().filaActual, c.fila);
    EXPECT_EQ(lista.vista().titulo, c.titulo);
    EXPECT_EQ(lista.vista().estado, c.estado);
  }
}

// Sizes are in twips. Four rows give a grid of 200 + 4 × 250 = 1200, and the window adds 1575 and
// 500 to it. The widths 800 + 4000 plus 750 make a window of 5550, and the grid is 100 narrower.
TEST(OrigenFilas, TheLayoutFollowsTheRowsAndTheWidthList) {
  using zbt::ui::twipsToPixels;
  OrigenFilas w;
  w.datOrigen = FilasProductos();
  w.AncColS = "800;4000";
  Abrir(w, [](OrigenFilas& v, QTableView& g) {
    EXPECT_EQ(v.AltoRejillaTw, 1200);
    EXPECT_EQ(v.AltoVentanaTw, 1200 + 1575 + 500);
    EXPECT_EQ(v.AnchoVentanaTw, 5550);
    EXPECT_EQ(v.AnchoRejillaTw, 5450);
    EXPECT_EQ(v.NumCol, 2);
    EXPECT_EQ(g.columnWidth(1), twipsToPixels(4000));
    for (int c = 2; c < 6; ++c) EXPECT_TRUE(g.isColumnHidden(c)) << c;
    EXPECT_EQ(v.FormatoDe(3).formato, "Standard");
    EXPECT_EQ(v.FormatoDe(4).formato, "Medium Date") << "a name beginning with Fecha";
    EXPECT_EQ(g.width(), twipsToPixels(5450));
    // The column titles take more than the 200 twips counted for them here:
    // the grid grows so no counted row is cut, and the status panel stays under it.
    const int ultima = g.model()->rowCount() - 1;
    EXPECT_LE(g.rowViewportPosition(ultima) + g.rowHeight(ultima), g.viewport()->height());
    const QWidget* panel = v.findChild<QWidget*>("PicEstado");
    ASSERT_TRUE(panel);
    EXPECT_GE(panel->y(), g.geometry().bottom());
    EXPECT_LE(panel->geometry().bottom(), v.height());
  });

  OrigenFilas vacia;
  vacia.datOrigen = FilasProductos();
  vacia.AncColS = "";
  Abrir(vacia, [](OrigenFilas& v, QTableView& g) {
    // An empty list adds up to 0, so only the fixed 750 remains. The first column counts as shown
    // although its width is 0, and the others are hidden.
    EXPECT_EQ(v.AnchoVentanaTw, 750);
    EXPECT_FALSE(g.isColumnHidden(0));
    EXPECT_EQ(g.columnWidth(0), 0);
    EXPECT_TRUE(g.isColumnHidden(1));
  });

  // Field definitions: their widths, alignment and number format; the rest hidden.
  OrigenFilas d;
  d.datOrigen = FilasProductos();
  auto campos = std::make_shared<zbt::app::cCampos>();
  const std::tuple<const char*, int, int, const char*, const char*> defs[] = {
      {"Codigo", 900, 0, "TEXTO", ""}, {"Nombre", 0, 0, "TEXTO", ""}, {"Cantidad", 700, 1, "NUMERO", "0.0"},
      {"Precio", 1000, 2, "TEXTO", "0.0"}};
  for (const auto& [n, ancho, alin, tipo, formato] : defs) {
    auto c = std::make_shared<zbt::app::cCampo>();
    c->Nombre = n;
    c->AnchoCampo = int16_t(ancho);
    c->Alineacion = int16_t(alin);
    c->setTipo(tipo);
    c->Formato = formato;
    campos->Add(c, n);
  }
  d.Campos = campos;
  Abrir(d, [](OrigenFilas& v, QTableView& g) {
    // The window's width adds up the defined widths, 900 + 700 + 1000, and the same 750. Nombre,
    // defined with width 0, is hidden, and so are the fields that have no definition.
    EXPECT_EQ(v.AnchoVentanaTw, 900 + 700 + 1000 + 750);
    EXPECT_TRUE(g.isColumnHidden(1));
    EXPECT_FALSE(g.isColumnHidden(2));
    EXPECT_TRUE(g.isColumnHidden(4));
    EXPECT_EQ(v.FormatoDe(2).formato, "0.0");
    EXPECT_EQ(v.FormatoDe(2).alineacion, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(v.FormatoDe(3).formato, "") << "a definition that is no NUMERO keeps the grid's format";
    // Once definitions govern the columns the rule by name is off too, so FechaAlta does not get
    // the date format it has under a width list.
    EXPECT_EQ(v.FormatoDe(4).formato, "") << "no format by type";
  });
}

TEST(OrigenFilas, WithoutRowsItShowsAtItsDesignedSize) {
  // The registration has to come first, because the factory creates the window from nothing but
  // its class name.
  RegistrarVentanasListas();
  std::unique_ptr<QWidget> creada(zbt::ui::createWindow("OrigenFilas"));
  EXPECT_TRUE(qobject_cast<OrigenFilas*>(creada.get())) << "created by class name";
  OrigenFilas w;
  zbt::test::EnLista lista([](OrigenFilas&, QTableView& g) { QTest::keyClick(&g, Qt::Key_Escape); });
  // No recordset was given, so neither the sizes nor the caption are worked out from rows; the
  // window still opens and Escape still leaves it without a choice.
  w.exec();
  EXPECT_TRUE(lista.vista().mostrada);
  EXPECT_EQ(lista.vista().titulo, "Buscar código");
  EXPECT_EQ(w.AnchoVentanaTw, 6300);
  EXPECT_FALSE(w.DevolvioDato);
}

}  // namespace
