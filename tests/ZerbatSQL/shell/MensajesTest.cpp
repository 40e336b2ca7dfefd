/*
 * Drives the message helpers with scripted dialogs standing in for the user. A test first scripts
 * the answer, then calls the helper, and then reads the last recorded prompt to see what was
 * passed on. The status-bar helper is checked through a replaceable sink instead.
 */
#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "platform/ui/StatusBar.h"

using zbt::test::scriptedDialogs;

// The chosen, default and cancel buttons are three different ones, so a box
// that passes one where another belongs shows.
TEST(MsgBoxPersonal, ReturnsTheChosenIndexAndPassesEverything) {
  scriptedDialogs().choose(2, QStringLiteral("Desea salir"));
  const int r = MsgBoxPersonal(QStringLiteral("ZerbatSQL"), QStringLiteral("Desea salir?"),
                               QStringLiteral("Salir del Sistema; Cerrar Formulario; Volver"), 0, 1, 0, 0,
                               QStringLiteral("SELECT 1"));
  EXPECT_EQ(r, 2);
  const auto& p = scriptedDialogs().prompts().last();
  EXPECT_EQ(p.title, "ZerbatSQL");
  EXPECT_EQ(p.buttons, "Salir del Sistema; Cerrar Formulario; Volver");
  EXPECT_EQ(p.sql, "SELECT 1");
  EXPECT_EQ(p.defaultIndex, 0);
  EXPECT_EQ(p.cancelIndex, 1);
}

// The box has default 2 and cancel 1, so an answer of 1 can have come from the cancel index but
// not from the default.
TEST(MsgBoxPersonal, ABoxClosedWithoutAButtonAnswersTheCancelIndex) {
  scriptedDialogs().closeBox(QStringLiteral("Desea salir"));
  EXPECT_EQ(MsgBoxPersonal(QStringLiteral("ZerbatSQL"), QStringLiteral("Desea salir?"),
                           QStringLiteral("Salir del Sistema; Cerrar Formulario; Volver"), 2, 1),
            1);
  EXPECT_EQ(scriptedDialogs().prompts().last().defaultIndex, 2);
}

TEST(MostrarTexto, GoesThroughTheViewer) {
  scriptedDialogs().closeText(QStringLiteral("INSERT"));
  MostrarTexto(QStringLiteral("INSERT INTO t VALUES (1)"));
  EXPECT_EQ(scriptedDialogs().prompts().last().kind, zbt::ui::PromptKind::Text);
}

TEST(MensajeEstado, NeedsTheMainWindowSink) {
  zbt::ui::setStatusSink(nullptr);
  EXPECT_FALSE(MensajeEstado(QStringLiteral("Cargando...")));
  QString seen;
  zbt::ui::setStatusSink([&](const QString& t, int) { seen = t; });
  EXPECT_TRUE(MensajeEstado(QStringLiteral("Cargando...")));
  EXPECT_EQ(seen, "Cargando...");
  // The sink writes to a local string captured by reference, so it has to be removed before the
  // test returns, or a later message would write to a dead variable.
  zbt::ui::setStatusSink(nullptr);
}
