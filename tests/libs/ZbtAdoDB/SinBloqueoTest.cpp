#include "libs/ZbtAdoDB/EjecucionSinBloqueo.h"
#include "libs/ZbtAdoDB/VigiaSentencias.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QVariant>

#include <functional>
#include <string>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "CerrojoPrueba.h"
#include "EntornoPrueba.h"
#include "Esperar.h"
#include "ScriptedDialogs.h"

using namespace zbt::ado;
using zbt::test::scriptedDialogs;

namespace {

class SinBloqueo : public zbt::test::PruebaConEntorno {
 protected:
  bool conBase() const override { return false; }
  void SetUp() override {
    PruebaConEntorno::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    sql_ = std::make_unique<zbt::test::TestConnection>(*server_);
  }
  // The environment's connection waits on the lock now.
  bool Retenida(zbt::test::CerrojoPrueba& cerrojo) { return cerrojo.Retiene(ed_.CN()->IdServidor()); }

  std::unique_ptr<zbt::test::TestConnection> sql_;
};

class SinBloqueoConBase : public SinBloqueo {
 protected:
  bool conBase() const override { return true; }
};

// The statement waits on the test's lock until the clicks were tried and the
// timer has ticked five times; then the timer lets it go and runs its own.
TEST_F(SinBloqueo, TimersTickButClicksCannotStartACommandWhileAStatementRuns) {
  zbt::test::CerrojoPrueba cerrojo(*sql_);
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
    if (tics >= 5 && !anidado.isValid() && Retenida(cerrojo)) {
      cerrojo.Soltar();
      anidado = ed_.Formula(QStringLiteral("20 + 22"));
    }
  });
  reloj.start(50);
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("SELECT ") + cerrojo.Esperar()));
  reloj.stop();
  EXPECT_GE(tics, 5);
  EXPECT_TRUE(esperando);
  EXPECT_EQ(clics, 0);
  EXPECT_EQ(anidado.toInt(), 42);
  EXPECT_FALSE(EjecucionSinBloqueo::InterfazEsperando());
  QTest::mouseClick(&boton, Qt::LeftButton);
  EXPECT_EQ(clics, 1);
}

// The statement waits until the modal window, opened while it runs, has
// taken its click and closed.
TEST_F(SinBloqueo, AModalWindowOpenedDuringTheWaitTakesInput) {
  zbt::test::CerrojoPrueba cerrojo(*sql_);
  int resultado = -1;
  QTimer::singleShot(0, [&] {
    QDialog pregunta;
    auto* si = new QPushButton(QStringLiteral("Si"), &pregunta);
    QObject::connect(si, &QPushButton::clicked, &pregunta, &QDialog::accept);
    QTimer::singleShot(0, si, [si] { QTest::mouseClick(si, Qt::LeftButton); });
    QTimer::singleShot(30000, &pregunta, &QDialog::reject);  // only if the click was swallowed
    resultado = pregunta.exec();
    cerrojo.Soltar();
  });
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("SELECT ") + cerrojo.Esperar()));
  EXPECT_EQ(resultado, QDialog::Accepted);
}

// The statement waits on the test's lock until the watchdog has asked twice
// and then stayed quiet for two more of its intervals.
TEST_F(SinBloqueo, TheWatchdogAsksWhileTheStatementRunsUntilTheUserSaysNo) {
  VigiaSentencias vigia;
  vigia.setIntervaloMs(300);
  vigia.setUmbralMs(200);
  vigia.Vigilar(&ed_);
  scriptedDialogs().answer(zbt::ui::Answer::Yes, QStringLiteral("Este proceso ha durado: 00:00:0"));
  scriptedDialogs().answer(zbt::ui::Answer::No, QStringLiteral("¿Desea seguir esperando?"));
  {
    zbt::test::CerrojoPrueba cerrojo(*sql_);
    QElapsedTimer silencio;
    QTimer vigilante;
    QObject::connect(&vigilante, &QTimer::timeout, [&] {
      if (!silencio.isValid() && scriptedDialogs().prompts().size() >= 2) silencio.start();
      if (silencio.isValid() && silencio.elapsed() >= 600) {
        vigilante.stop();
        cerrojo.Soltar();
      }
    });
    vigilante.start(10);
    ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("SELECT ") + cerrojo.Esperar()));
  }
  EXPECT_EQ(scriptedDialogs().prompts().size(), 2);
  EXPECT_FALSE(vigia.Armado());
  // A short statement raises no question and leaves the watchdog off. Short
  // against a threshold of 3 s, so that a slow machine keeps a wide margin.
  vigia.setUmbralMs(3000);
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("SELECT 1")));
  EXPECT_EQ(scriptedDialogs().prompts().size(), 2);
  EXPECT_FALSE(vigia.Armado());
}

// Statements whose answer comes in parts with a pause between them: rows
// that reach the reader while the event loop turns, a procedure's second
// result after its first, a write whose count comes last. Each one ends whole
// and leaves the connection in step, also when a timer's statement on the same
// environment comes in the middle and must bring it to its end first. The
// pause is a wait on the test's lock, let go by the timer once the statement
// waits there and the timer has ticked three times.
TEST_F(SinBloqueoConBase, AnAnswerInPartsEndsWholeWhileTheWindowsTurn) {
  zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE destino (n INT)"),
                            QStringLiteral("CREATE PROCEDURE dos(cerrojo VARCHAR(80)) BEGIN SELECT 'uno;--' a; "
                                           "DO GET_LOCK(cerrojo, 120) + RELEASE_LOCK(cerrojo); SELECT 2 b; END")});
  struct Caso {
    const char* nombre;
    std::function<QString(zbt::ado::ZbtADO&, zbt::test::CerrojoPrueba&)> correr;
    QString esperado;
  };
  const Caso casos[] = {
      {"rows streamed around a pause",
       [](zbt::ado::ZbtADO& ed, zbt::test::CerrojoPrueba& cerrojo) {
         auto rs = ed.OpenRS(QStringLiteral("SELECT seq, CONCAT('fila ', seq) t FROM seq_1_to_20000 "
                                            "WHERE seq <> 10000 OR %1 = 2")
                                 .arg(cerrojo.Esperar()));
         if (!rs) return QStringLiteral("fallo");
         rs->moveLast();
         return QStringLiteral("%1 %2 %3").arg(rs->recordCount()).arg(rs->value(0).toInt()).arg(rs->value(1).toString());
       },
       QStringLiteral("20000 20000 fila 20000")},
      {"a procedure's second result after a pause",
       [](zbt::ado::ZbtADO& ed, zbt::test::CerrojoPrueba& cerrojo) {
         long n = 0;
         auto rs = ed.ExecuteRS(QStringLiteral("CALL dos(%1)").arg(cerrojo.literal()), n);
         return rs ? QStringLiteral("%1 %2").arg(n).arg(rs->value(0).toString()) : QStringLiteral("fallo");
       },
       QStringLiteral("1 uno;--")},
      {"a write counted at its end",
       [](zbt::ado::ZbtADO& ed, zbt::test::CerrojoPrueba& cerrojo) {
         long n = 0;
         const bool ok = ed.ExecuteSQL(
             QStringLiteral("INSERT INTO destino SELECT seq FROM seq_1_to_3 WHERE %1 = 2").arg(cerrojo.Esperar()), n);
         return ok ? QString::number(n) : QStringLiteral("fallo");
       },
       QStringLiteral("3")},
  };
  for (const Caso& caso : casos) {
    for (const bool anidado : {false, true}) {
      SCOPED_TRACE(std::string(caso.nombre) + (anidado ? ", a timer's statement in the middle" : ""));
      zbt::test::CerrojoPrueba cerrojo(*sql_);
      int tics = 0;
      bool esperando = false, soltado = false;
      QVariant delTemporizador;
      QTimer reloj;
      QObject::connect(&reloj, &QTimer::timeout, [&] {
        ++tics;
        esperando = esperando || EjecucionSinBloqueo::InterfazEsperando();
        if (soltado || tics < 3 || !Retenida(cerrojo)) return;
        cerrojo.Soltar();
        soltado = true;
        if (anidado) delTemporizador = ed_.Formula(QStringLiteral("20 + 22"));
      });
      reloj.start(40);
      EXPECT_EQ(caso.correr(ed_, cerrojo), caso.esperado);
      reloj.stop();
      EXPECT_TRUE(soltado) << "the statement never waited on the lock";
      EXPECT_TRUE(esperando);
      if (anidado) EXPECT_EQ(delTemporizador.toInt(), 42);
      EXPECT_EQ(ed_.Formula(QStringLiteral("6 * 7")).toInt(), 42);
    }
  }
}

}  // namespace

namespace {

// A task started ahead and let go uncollected is waited for while it ends
// within the stated limit; one that does not end is left past it to go on
// alone with what it owns, ends, and its worker with it, while other tasks
// get workers of their own.
TEST(TareaAdelantada, LetGoPastItsLimitItEndsAloneAndOthersGoOn) {
  auto seguir = std::make_shared<std::atomic<bool>>(false);
  auto hecho = std::make_shared<std::atomic<int>>(0);
  const auto tarea = [seguir, hecho] {
    while (!*seguir) QThread::msleep(5);
    *hecho = 1;
  };
  {
    // Let go only as the task is let go: the end of the task is waited for.
    std::atomic<bool> soltando{false};
    std::thread otro([&] {
      while (!soltando) QThread::msleep(5);
      *seguir = true;
    });
    {
      auto adelantada = EjecucionSinBloqueo::Adelantar(tarea);
      soltando = true;
    }
    EXPECT_EQ(*hecho, 1) << "a task that ends within the limit is waited for";
    otro.join();
  }
  // A task the test lets go only afterwards: the letting go waits the whole
  // limit (a lower bound, which no load can break), then returns with the
  // task still running, so it was not waited for past the limit.
  *seguir = false;
  *hecho = 0;
  const auto desde = std::chrono::steady_clock::now();
  {
    auto adelantada = EjecucionSinBloqueo::Adelantar(tarea);
  }
  EXPECT_GE(std::chrono::steady_clock::now() - desde, std::chrono::seconds(EjecucionSinBloqueo::kEsperaAlSoltarSegundos))
      << "a task that does not end is waited for its whole limit";
  EXPECT_EQ(*hecho, 0);

  int otra = 0;
  auto segunda = EjecucionSinBloqueo::Adelantar([&otra] { otra = 2; });
  EjecucionSinBloqueo ejecucion;
  ejecucion.Recoger(*segunda);
  EXPECT_TRUE(EjecucionSinBloqueo::Terminada(*segunda));
  EXPECT_EQ(otra, 2);

  *seguir = true;
  EXPECT_TRUE(zbt::test::Esperar([&] { return *hecho != 0; }));
  EXPECT_EQ(*hecho, 1);
}

}  // namespace
