// The tool tip's properties before and after its window is made, and a tip
// shown over a window after the cursor rests there, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "Esperar.h"
#include "ZerbatSQL/controls/cToolTipText.h"

namespace {

TEST(ToolTipText, WhatTheLiveTipTakesBeforeAndAfterCreate) {
  QWidget ventana;
  cToolTipText t;
  EXPECT_EQ(t.DelayTime(), 500);
  EXPECT_EQ(t.VisibleTime(), 5000);
  t.Destroy();  // before Create: nothing
  EXPECT_FALSE(t.TipVivo().creado);

  // Style 1 alone makes a balloon.
  for (int estilo : {1, 0, 2, -1}) {
    t.setStyle(estilo);
    EXPECT_FALSE(t.Create(&ventana));
    EXPECT_EQ(t.TipVivo().globo, estilo == 1) << estilo;
  }

  // Black is not applied when the tip is made, but is when written afterwards.
  t.setForeColor(0);
  t.setBackColor(0);
  t.setTipText(QStringLiteral("antes"));
  t.Create(&ventana);
  EXPECT_FALSE(t.TipVivo().conColorTexto || t.TipVivo().conColorFondo);
  EXPECT_EQ(t.TipVivo().texto, "antes");
  t.setForeColor(0);
  t.setBackColor(0);
  EXPECT_TRUE(t.TipVivo().conColorTexto && t.TipVivo().conColorFondo);
  t.setTipText(QStringLiteral("después"));
  EXPECT_EQ(t.TipVivo().texto, QStringLiteral("después"));

  // Titles: at Create a title with no icon, or an icon with no title, is taken;
  // afterwards only a title with an icon.
  struct Caso {
    QString tituloAntes;
    int iconoAntes;
    const char* tituloDespues;  // nullptr: not written after Create
    int iconoDespues;           // -1: not written after Create
    QString titulo;
    int icono;
  };
  const Caso casos[] = {
      {"Aviso", 0, nullptr, -1, "Aviso", 0},
      {{}, 2, nullptr, -1, {}, 2},
      {{}, 0, "Nuevo", -1, {}, 0},            // icon 0: the title is not sent
      {"Viejo", 1, "", -1, "Viejo", 1},       // clearing the title sends nothing
      {"Viejo", 1, "Nuevo", -1, "Nuevo", 1},
      {"Viejo", 0, nullptr, 3, "Viejo", 3},   // an icon with a title is sent
      {{}, 0, nullptr, 3, {}, 0},             // an icon without a title is not
  };
  for (const Caso& c : casos) {
    t.setTitle(c.tituloAntes);
    t.setIcon(c.iconoAntes);
    t.Create(&ventana);
    if (c.iconoDespues >= 0) t.setIcon(c.iconoDespues);
    if (c.tituloDespues) t.setTitle(QString::fromUtf8(c.tituloDespues));
    EXPECT_EQ(t.TipVivo().titulo, c.titulo) << c.tituloAntes.toStdString() << "/" << (c.tituloDespues ? c.tituloDespues : "-");
    EXPECT_EQ(t.TipVivo().icono, c.icono) << c.tituloAntes.toStdString();
  }

  // The properties outlive Destroy, twice over.
  t.Destroy();
  t.Destroy();
  EXPECT_FALSE(t.TipVivo().creado);
  EXPECT_EQ(t.TipText(), QStringLiteral("después"));
}

TEST(ToolTipText, ShowsAfterTheDelayInItsColoursAndHidesOnLeaving) {
  QWidget ventana;
  ventana.resize(200, 80);
  ventana.show();
  cToolTipText t;
  t.setStyle(1);
  t.setIcon(1);
  t.setTitle(QStringLiteral("Registro"));
  t.setTipText(QStringLiteral("Primera línea\nsegunda <b>{X}</b>; -- 'fin'"));
  t.setForeColor(0x0000FF);
  t.setBackColor(0xE0FFFF);
  t.setDelayTime(30);
  // Up for longer than the wait below may last: within it only leaving hides it.
  t.setVisibleTime(3 * zbt::test::kEsperaMs);
  t.Create(&ventana);

  QEvent entrar(QEvent::Enter);
  QApplication::sendEvent(&ventana, &entrar);
  EXPECT_FALSE(QToolTip::isVisible());  // not before the delay
  ASSERT_TRUE(zbt::test::Esperar([] { return QToolTip::isVisible(); }));
  const QString html = QToolTip::text();
  EXPECT_TRUE(html.contains(QStringLiteral("<b>Registro</b>")));
  EXPECT_TRUE(html.contains(QStringLiteral("segunda &lt;b&gt;{X}&lt;/b&gt;; -- &#x27;fin&#x27;")) ||
              html.contains(QStringLiteral("segunda &lt;b&gt;{X}&lt;/b&gt;; -- 'fin'")))
      << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("data:image/png")));
  QLabel* tip = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) tip = qobject_cast<QLabel*>(w);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->palette().color(QPalette::ToolTipText), QColor(255, 0, 0));
  EXPECT_EQ(tip->palette().color(QPalette::ToolTipBase), QColor(255, 255, 224));
  EXPECT_FALSE(tip->mask().isEmpty());  // a balloon has rounded corners

  QEvent salir(QEvent::Leave);
  QApplication::sendEvent(&ventana, &salir);
  EXPECT_TRUE(zbt::test::Esperar([] { return !QToolTip::isVisible(); }));
}

// Leaving before the delay ends the wait: no tip comes. The test's own
// timer, three waits long and started after the tip's, fires after the tip's
// would have, so the tip had its turn to show when it is looked for.
TEST(ToolTipText, LeavingBeforeTheDelayShowsNoTip) {
  QWidget ventana;
  ventana.resize(200, 80);
  ventana.show();
  cToolTipText t;
  t.setTipText(QStringLiteral("no debe verse"));
  t.setDelayTime(30);
  t.setVisibleTime(3 * zbt::test::kEsperaMs);
  // The window's own arrival under the cursor is over before the test's moves.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
  QCoreApplication::processEvents();
  t.Create(&ventana);
  QToolTip::hideText();
  ASSERT_TRUE(zbt::test::Esperar([] { return !QToolTip::isVisible(); }));

  QEvent entrar(QEvent::Enter);
  QApplication::sendEvent(&ventana, &entrar);
  QEvent salir(QEvent::Leave);
  QApplication::sendEvent(&ventana, &salir);
  bool pasado = false;
  QTimer::singleShot(90, [&] { pasado = true; });
  ASSERT_TRUE(zbt::test::Esperar([&] { return pasado; }));
  EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
}

}  // namespace
