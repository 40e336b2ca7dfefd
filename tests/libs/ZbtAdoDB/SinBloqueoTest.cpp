#include "libs/ZbtAdoDB/EjecucionSinBloqueo.h"
#include "libs/ZbtAdoDB/VigiaSentencias.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QVariant>

#include <functional>
#include <string>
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

class SinBloqueoConBase : public zbt::test::PruebaConEntorno {};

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

// Statements whose answer comes in parts with a pause between them: rows
// that reach the reader while the event loop turns, a procedure's second
// result after its first, a write whose count comes last. Each one ends whole
// and leaves the connection in step, also when a timer's statement on the same
// environment comes in the middle and must bring it to its end first.
TEST_F(SinBloqueoConBase, AnAnswerInPartsEndsWholeWhileTheWindowsTurn) {
  zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE destino (n INT)"),
                            QStringLiteral("CREATE PROCEDURE dos() BEGIN SELECT 'uno;--' a; DO SLEEP(0.4); "
                                           "SELECT 2 b; END")});
  struct Caso {
    const char* nombre;
    std::function<QString(zbt::ado::ZbtADO&)> correr;
    QString esperado;
  };
  const Caso casos[] = {
      {"rows streamed around a pause",
       [](zbt::ado::ZbtADO& ed) {
         auto rs = ed.OpenRS(QStringLiteral("SELECT seq, CONCAT('fila ', seq) t FROM seq_1_to_20000 "
                                            "WHERE seq <> 10000 OR SLEEP(0.4) = 0"));
         if (!rs) return QStringLiteral("fallo");
         rs->moveLast();
         return QStringLiteral("%1 %2 %3").arg(rs->recordCount()).arg(rs->value(0).toInt()).arg(rs->value(1).toString());
       },
       QStringLiteral("20000 20000 fila 20000")},
      {"a procedure's second result after a pause",
       [](zbt::ado::ZbtADO& ed) {
         long n = 0;
         auto rs = ed.ExecuteRS(QStringLiteral("CALL dos()"), n);
         return rs ? QStringLiteral("%1 %2").arg(n).arg(rs->value(0).toString()) : QStringLiteral("fallo");
       },
       QStringLiteral("1 uno;--")},
      {"a write counted at its end",
       [](zbt::ado::ZbtADO& ed) {
         long n = 0;
         const bool ok = ed.ExecuteSQL(
             QStringLiteral("INSERT INTO destino SELECT seq FROM seq_1_to_3 WHERE SLEEP(0.15) = 0"), n);
         return ok ? QString::number(n) : QStringLiteral("fallo");
       },
       QStringLiteral("3")},
  };
  for (const Caso& caso : casos) {
    for (const bool anidado : {false, true}) {
      SCOPED_TRACE(std::string(caso.nombre) + (anidado ? ", a timer's statement in the middle" : ""));
      int tics = 0;
      bool esperando = false;
      QVariant delTemporizador;
      QTimer reloj;
      QObject::connect(&reloj, &QTimer::timeout, [&] {
        ++tics;
        esperando = esperando || EjecucionSinBloqueo::InterfazEsperando();
        if (anidado && tics == 3) delTemporizador = ed_.Formula(QStringLiteral("20 + 22"));
      });
      reloj.start(40);
      EXPECT_EQ(caso.correr(ed_), caso.esperado);
      reloj.stop();
      EXPECT_TRUE(esperando);
      if (anidado) EXPECT_EQ(delTemporizador.toInt(), 42);
      EXPECT_EQ(ed_.Formula(QStringLiteral("6 * 7")).toInt(), 42);
    }
  }
}

}  // namespace
