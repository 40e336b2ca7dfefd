#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "ZerbatSQL/shell/Mensajes.h"
#include "ZerbatSQL/shell/Principal.h"

TEST(Principal, ShowsTitledWindowAndTakesStatusTexts) {
  Principal w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.windowTitle(), "ZerbatSQL");
  EXPECT_TRUE(MensajeEstado(QStringLiteral("Listo")));
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("BarraEstado1"))->text(), "Listo");
  const QImage shot = w.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  EXPECT_GT(shot.width(), 100);
}
