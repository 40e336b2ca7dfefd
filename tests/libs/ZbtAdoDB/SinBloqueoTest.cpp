#include "libs/ZbtAdoDB/EjecucionSinBloqueo.h"
#include "libs/ZbtAdoDB/VigiaSentencias.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "EntornoPrueba.h"
#include "ScriptedDialogs.h"

using namespace zbt::ado;
using zbt::test::scriptedDialogs;

namespace {

class SinBloqueo : public zbt::test::PruebaConEntorno {
 protected:
  bool conBase() const override { return false; }
};

TEST_F(SinBloqueo, TimersTickButClicksCannotStartACommandWhileAStatementRuns) {
  QPushButton boton(QStringLiteral("Guardar"));
  boton.show();
  int clics = 0, tics = 0;
  QVariant anidado;
  bool esperando = false;
  QObject::connect(&boton, &QPushButton::clicked, [&] { ++clics; });
  QTimer reloj;
  QObject::connect(&reloj, &QTimer::timeout, [&] {
    ++tics;
    esperando = esperando || EjecucionSinBloqueo::InterfazEsperando();
    if (tics == 3) {
      QTest::mouseClick(&boton, Qt::LeftButton);
      QTest::keyClick(&boton, Qt::Key_Space);
    }
    // A timer's own statement waits its turn (the timer stops ticking then).
    if (tics == 5) anidado = ed_.Formula(QStringLiteral("20 + 22"));
  });
  reloj.start(50);
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("SELECT SLEEP(1.5)")));
  reloj.stop();
  EXPECT_GE(tics, 5);
  EXPECT_TRUE(esperando);
  EXPECT_EQ(clics, 0);
  EXPECT_EQ(anidado.toInt(), 42);
  EXPECT_FALSE(EjecucionSinBloqueo::InterfazEsperando());
  QTest::mouseClick(&boton, Qt::LeftButton);
  EXPECT_EQ(clics, 1);
}

TEST_F(SinBloqueo, AModalWindowOpenedDuringTheWaitTakesInput) {
  int resultado = -1;
  QTimer::singleShot(100, [&] {
    QDialog pregunta;
    auto* si = new QPushButton(QStringLiteral("Si"), &pregunta);
    QObject::connect(si, &QPushButton::clicked, &pregunta, &QDialog::accept);
    QTimer::singleShot(100, si, [si] { QTest::mouseClick(si, Qt::LeftButton); });
    QTimer::singleShot(1500, &pregunta, &QDialog::reject);  // only if the click was swallowed
    resultado = pregunta.exec();
  });
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("SELECT SLEEP(0.8)")));
  EXPECT_EQ(resultado, QDialog::Accepted);
}

TEST_F(SinBloqueo, TheWatchdogAsksWhileTheStatementRunsUntilTheUserSaysNo) {
  VigiaSentencias vigia;
  vigia.setIntervaloMs(300);
  vigia.setUmbralMs(200);
  vigia.Vigilar(&ed_);
  scriptedDialogs().answer(zbt::ui::Answer::Yes, QStringLiteral("Este proceso ha durado: 00:00:0"));
  scriptedDialogs().answer(zbt::ui::Answer::No, QStringLiteral("¿Desea seguir esperando?"));
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("SELECT SLEEP(2)")));
  EXPECT_EQ(scriptedDialogs().prompts().size(), 2);
  EXPECT_FALSE(vigia.Armado());
  // A short statement raises no question and leaves the watchdog off. Short
  // against a threshold of 3 s, so that a slow machine keeps a wide margin.
  vigia.setUmbralMs(3000);
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("SELECT SLEEP(0.1)")));
  EXPECT_EQ(scriptedDialogs().prompts().size(), 2);
  EXPECT_FALSE(vigia.Armado());
}

}  // namespace
