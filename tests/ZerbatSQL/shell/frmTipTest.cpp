/*
 * Tests the tips window: where its texts come from, how one is drawn at random, and how its check
 * box and the main window's menu share one start-up setting. Each test writes TIPOFDAY.TXT in the
 * program folder, or leaves it out, before making the window.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Esperar.h"
#include "EntornoShell.h"
#include "ZerbatSQL/shell/Preferencias.h"
#include "ZerbatSQL/shell/Principal.h"
#include "ZerbatSQL/shell/frmTip.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Twips.h"

using frmTip_ = EntornoShell;

namespace {
QString etiqueta(const frmTip& w) { return w.findChild<QLabel*>("lblTipText")->text(); }
}  // namespace

TEST_F(frmTip_, ShowsTipsOfTheProgramFolderAtRandom) {
  zbt::text::writeTextFile(ruta("TIPOFDAY.TXT"), "Única sugerencia\r\n", zbt::text::Encoding::Windows1252);
  frmTip uno;
  // With one tip, a random draw has to return the same text at each click.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(etiqueta(uno), "Única sugerencia");
    uno.findChild<QPushButton*>("cmdNextTip")->click();
  }

  zbt::text::writeTextFile(ruta("TIPOFDAY.TXT"), "A\r\n\r\nC\r\nD", zbt::text::Encoding::Utf8);
  frmTip varias;
  // The blank line in the middle counts as a tip of its own, so there are four and not three.
  EXPECT_EQ(varias.Sugerencias(), (QStringList{"A", "", "C", "D"}));
  QSet<int> vistas;
  for (int i = 0; i < 200; ++i) {
    varias.MostrarSiguiente();
    ASSERT_GE(varias.NumeroSugerencia(), 1);
    ASSERT_LE(varias.NumeroSugerencia(), 4);
    // Tip numbers run from 1 to 4 while the list counts from 0, hence the minus one.
    EXPECT_EQ(etiqueta(varias), varias.Sugerencias().at(varias.NumeroSugerencia() - 1));
    vistas << varias.NumeroSugerencia();
  }
  // If the four tips are equally likely, 200 draws make missing one of them practically
  // impossible.
  EXPECT_EQ(vistas.size(), 4);
}

TEST_F(frmTip_, WithoutTheFileItExplainsHowToMakeIt) {
  frmTip w;
  EXPECT_TRUE(etiqueta(w).startsWith("de que no se ha encontrado el archivo TIPOFDAY.TXT\n\nCree un archivo"));
  // An existing but empty file is a different case from a missing one: it gives an empty text and
  // no explanation.
  zbt::text::writeTextFile(ruta("TIPOFDAY.TXT"), "", zbt::text::Encoding::Utf8);
  frmTip vacio;
  EXPECT_EQ(etiqueta(vacio), "");
}

TEST_F(frmTip_, TheCheckBoxIsTheStartUpSettingAndTheMenuSwitchesItOn) {
  GuardarMostrarSugerencias(false);
  frmTip w;
  auto* caja = w.findChild<QCheckBox*>("chkLoadTipsAtStartup");
  EXPECT_TRUE(caja->isChecked());  // ticked whatever the setting
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, zbt::test::kEsperaMs));
  caja->click();
  EXPECT_FALSE(MostrarSugerenciasAlIniciar());
  caja->click();
  EXPECT_TRUE(MostrarSugerenciasAlIniciar());
  // Leaves the setting off, so that the menu below has something to switch on.
  caja->click();
  w.findChild<QPushButton*>("cmdOK")->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(MostrarSugerenciasAlIniciar());

  Principal p;
  p.mnuSugerencias_Click();
  EXPECT_TRUE(MostrarSugerenciasAlIniciar());
  auto* abierta = p.findChild<frmTip*>();
  ASSERT_NE(abierta, nullptr);
  EXPECT_TRUE(abierta->isVisible());
  EXPECT_FALSE(abierta->isModal());
  abierta->close();
}

TEST_F(frmTip_, ASmallWindowKeepsItsInnerLayout) {
  frmTip w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, zbt::test::kEsperaMs));
  const QRect antes = w.findChild<QLabel*>("lblTipText")->geometry();
  // At this small width the label must keep its old geometry; the wider size after it shows that
  // resizing still works.
  w.resize(zbt::ui::twipsToPixels(2900), zbt::ui::twipsToPixels(5000));
  QTest::qWait(10);
  EXPECT_EQ(w.findChild<QLabel*>("lblTipText")->geometry(), antes);
  w.resize(zbt::ui::twipsToPixels(8000), zbt::ui::twipsToPixels(5000));
  QTest::qWait(10);
  EXPECT_GT(w.findChild<QLabel*>("lblTipText")->width(), antes.width());
}
