// The login window watching fmED for the whole session: the watchdog's
// question over a long statement (its interval scaled down), progress texts
// in the status bar, the restored connection handed to the application
// object, and a connection lost for good running the login again.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QSet>

#include "Esperar.h"
#include "PruebaIngreso.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/StatusBar.h"

using zbt::ui::Answer;

namespace {

class PruebaVigia : public PruebaIngreso {
 protected:
  void SetUp() override {
    PruebaIngreso::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
    Ingresar("GERENTE", "gerente");
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  }
  // Kills the session's connection from the test's own connection.
  void Matar() { ASSERT_TRUE(sql_->exec("KILL " + EnSesion("CONNECTION_ID()"))); }
  // A named lock of this test, new at each call, as a literal.
  QString Cerrojo() const { return QStringLiteral("'vigia_%1_%2'").arg(db_->name()).arg(cerrojos_); }
  // Runs correr, a statement of the session that waits on Cerrojo(): the test's
  // own connection holds it and lets it go once the watchdog has asked that
  // many more questions and then silencioMs have passed. So the statement
  // lasts exactly as long as the questions take, however late the
  // watchdog's timer fires on a loaded machine; with no question at all it
  // gives up after its own timeout and the test fails on what it returns.
  template <class F>
  auto Retenida(int preguntas, int silencioMs, F&& correr) {
    ++cerrojos_;
    EXPECT_EQ(sql_->scalar("SELECT GET_LOCK(" + Cerrojo() + ", 0)").value_or(QString()), "1");
    const qsizetype antes = dialogos().prompts().size();
    QElapsedTimer desdeUltima;
    QTimer vigilante;
    QObject::connect(&vigilante, &QTimer::timeout, [&] {
      if (!desdeUltima.isValid() && dialogos().prompts().size() - antes >= preguntas) desdeUltima.start();
      if (desdeUltima.isValid() && desdeUltima.elapsed() >= silencioMs) {
        vigilante.stop();
        sql_->exec("DO RELEASE_LOCK(" + Cerrojo() + ")");
      }
    });
    vigilante.start(10);
    return correr();
  }

  int cerrojos_ = 0;
};

TEST_F(PruebaVigia, UnaSentenciaLargaPreguntaUnaVezPorIntervaloYNoCallaElResto) {
  auto& vigia = ventana_->TmpADO();
  vigia.setUmbralMs(500);
  auto& ed = ventana_->fmED();
  const QString pregunta = "Este proceso ha durado: 00:00:0";
  // Past the threshold, shorter than one interval: no question. The
  // interval is long here, so that a loaded machine's slower statement
  // still ends within it.
  vigia.setIntervaloMs(30000);
  EXPECT_TRUE(ed.ExecuteSQL("DO SLEEP(0.6)"));
  EXPECT_TRUE(dialogos().prompts().isEmpty());
  vigia.setIntervaloMs(1000);
  // Longer than one interval: a question; Yes lets it go on, and it ends.
  dialogos().answer(Answer::Yes, pregunta);
  EXPECT_TRUE(Retenida(1, 0, [&] { return ed.ExecuteSQL("DO GET_LOCK(" + Cerrojo() + ", 60)"); }));
  EXPECT_FALSE(dialogos().pending());
  ASSERT_FALSE(dialogos().prompts().isEmpty()) << "no question was asked";
  EXPECT_EQ(dialogos().prompts().last().title, "ZerbatSQL");
  EXPECT_TRUE(dialogos().prompts().last().text.endsWith(" ¿Desea seguir esperando?"));
  // Yes asks again at the next tick; No silences the rest of the statement
  // (two more intervals pass without a question), which still ends as it runs.
  dialogos().answer(Answer::Yes, pregunta).answer(Answer::No, pregunta);
  const QString leido = Retenida(2, 2500, [&] { return ed.Formula("SELECT GET_LOCK(" + Cerrojo() + ", 60) + 6").toString(); });
  EXPECT_EQ(leido, "7");
  EXPECT_FALSE(vigia.Armado());
  // The next long statement is watched again.
  dialogos().answer(Answer::Yes, pregunta);
  EXPECT_TRUE(Retenida(1, 0, [&] { return ed.ExecuteSQL("DO GET_LOCK(" + Cerrojo() + ", 60)"); }));
  EXPECT_FALSE(dialogos().pending());
}

TEST_F(PruebaVigia, ProgresoYReconexionLleganALaBarraYAlObjetoDeAplicacion) {
  QStringList estado;
  zbt::ui::setStatusSink([&](const QString& texto, int panel) {
    if (panel == 1) estado << texto;
  });
  emit ventana_->fmED().ProgresoTarea("Cargando 3 de 10; -- {X}");
  zbt::ui::setStatusSink({});
  ASSERT_FALSE(estado.isEmpty());
  EXPECT_EQ(estado.last(), "Cargando 3 de 10; -- {X}");

  // A read reconnects by itself; the application object gets the connection.
  auto& app = *Programa().Aplicacion;
  app.setCN(nullptr);
  Matar();
  EXPECT_EQ(ventana_->fmED().Formula("SELECT 1 + 1").toString(), "2");
  EXPECT_TRUE(app.CN());
  EXPECT_EQ(app.CN(), ventana_->fmED().CN());
}

TEST_F(PruebaVigia, UnaConexionPerdidaVuelveAIngresarConLasCajasYLaSesionSigue) {
  const Sesion* antes = &SesionActual();
  const QString hilo = EnSesion("CONNECTION_ID()");
  Matar();
  // A write is not repeated by itself: it fails, and the login runs again
  // from the event loop with what the boxes hold.
  EXPECT_FALSE(ventana_->fmED().ExecuteSQL("UPDATE usuarios SET Nombre = Nombre WHERE IdUsuario = 'GERENTE'"));
  zbt::test::Esperar([&] { return &SesionActual() != antes; });
  ASSERT_NE(&SesionActual(), antes) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(ventana_->Ok);
  EXPECT_EQ(SesionActual().fmED, &ventana_->fmED());
  EXPECT_EQ(EnSesion("CURRENT_USER()"), "GERENTE@%");
  EXPECT_NE(EnSesion("CONNECTION_ID()"), hilo);
  EXPECT_TRUE(ventana_->fmED().ExecuteSQL("UPDATE usuarios SET Nombre = Nombre WHERE IdUsuario = 'GERENTE'"));
  // Each program parameter is there once.
  auto& p = SesionActual().ParametrosApp;
  QStringList nombres;
  for (int i = 1; i <= p.Count(); ++i) nombres << p.Item(i).Nombre.toUpper();
  EXPECT_EQ(QSet<QString>(nombres.begin(), nombres.end()).size(), nombres.size()) << nombres.join(",").toStdString();
  EXPECT_TRUE(nombres.contains("CLAVEUSUARIO"));
}

}  // namespace
