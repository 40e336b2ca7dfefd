/*
 * Runs the process log and the session log in temporary folders and reads the written files back
 * from disk to compare them line by line. When a log is closed with true it is also shown to the
 * user; scripted dialogs take the place of the desktop there, so the answer is queued before the
 * call and the prompts are read after it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ScriptedDialogs.h"
#include "libs/ZbtBasic/ProcessLog.h"
#include "libs/ZbtBasic/ZbtLog.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"

using namespace zbt::basic;

namespace {
QStringList linesOf(const QString& path) {
  QFile f(path);
  // An EXPECT and not an ASSERT, because ASSERT returns without a value and this function has to
  // return a list.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QString all = QString::fromUtf8(f.readAll());
  // Without this, split would add an empty element after the final newline, and the counts and the
  // checks on last() would be off by one.
  if (all.endsWith('\n')) all.chop(1);
  return all.split('\n');
}
}  // namespace

TEST(ProcessLog, HeaderAndOneLinePerStep) {
  QTemporaryDir dir;
  ProcessLog log;
  ASSERT_EQ(log.Iniciar("LogContabilidad", "Ana Ruiz", "CAJA1", dir.path()), ProcessLog::Result::Ok);
  EXPECT_TRUE(QRegularExpression(R"(/LOGs/LogContabilidad_\d{1,2}_\d{1,2}_\d{4}_\d{1,2}_\d{1,2}_\d{1,2}\.txt$)")
                  .match(log.Ruta())
                  .hasMatch())
      << log.Ruta().toStdString();
  log.Registrar("Documento FV 1");
  log.Registrar("dos\r\nlineas");
  log.Finalizar(false);
  log.Registrar("cerrado: no se escribe");
  const QStringList lines = linesOf(log.Ruta());
  // Six header lines, one for the first entry and two for the second, whose CR LF starts a new
  // line. The entry made after Finalizar adds nothing.
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], QString(50, '#'));
  EXPECT_EQ(lines[2], "Usuario: Ana Ruiz");
  EXPECT_TRUE(QRegularExpression(R"(^Fecha: \d\d/\d\d/\d{4} Hora: \d{1,2}:\d\d:\d\d [ap]\.m\.$)").match(lines[3]).hasMatch())
      << lines[3].toStdString();
  EXPECT_EQ(lines[4], "Computador: CAJA1");
  EXPECT_EQ(lines[5], QString(50, '#'));
  EXPECT_EQ(lines.mid(6), QStringList({"Documento FV 1", "dos", "lineas"}));
}

TEST(ProcessLog, RunsStartedInTheSameSecondKeepTheirOwnFiles) {
  QTemporaryDir dir;
  ProcessLog a, b, c;
  ASSERT_EQ(a.Iniciar("LogContenedor", "u", "pc", dir.path()), ProcessLog::Result::Ok);
  ASSERT_EQ(b.Iniciar("LogContenedor", "u", "pc", dir.path()), ProcessLog::Result::Ok);
  ASSERT_EQ(c.Iniciar("LogContenedor", "u", "pc", dir.path()), ProcessLog::Result::Ok);
  a.Registrar("de a");
  b.Registrar("de b");
  // Three starts in a row normally fall within one second, where a name built from the time alone
  // would be the same for all of them.
  EXPECT_NE(a.Ruta(), b.Ruta());
  EXPECT_NE(b.Ruta(), c.Ruta());
  a.Finalizar();
  b.Finalizar();
  EXPECT_EQ(linesOf(a.Ruta()).last(), "de a");
  EXPECT_EQ(linesOf(b.Ruta()).last(), "de b");
}

TEST(ProcessLog, FailuresAndShowingTheLog) {
  QTemporaryDir dir;
  QFile blocker(dir.filePath("archivo"));
  // An ordinary file takes the place of the base folder, so no folder can be made below it
  // whatever the permissions are.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ProcessLog log;
  const auto r = log.Iniciar("LogX", "u", "pc", dir.filePath("archivo"));
  EXPECT_EQ(r, ProcessLog::Result::NoFolder);
  EXPECT_EQ(ProcessLog::mensaje(r), "No se pudo crear un Directorio para Logs");
  EXPECT_FALSE(log.Ok());

  // The same object can be started again after a failed start.
  ASSERT_EQ(log.Iniciar("LogX", "u", "pc", dir.path()), ProcessLog::Result::Ok);
  zbt::test::scriptedDialogs().openWith(true);
  log.Finalizar(true);
  EXPECT_EQ(zbt::test::scriptedDialogs().openedWithProgram(), QStringList({log.Ruta()}));
}

// With no program to open it, the log is shown in the program's own viewer,
// its path first; one the desktop opened is not shown again.
TEST(ProcessLog, ALogNoProgramOpensIsShownInTheViewer) {
  QTemporaryDir dir;
  auto& d = zbt::test::scriptedDialogs();
  d.reset();
  ProcessLog log;
  ASSERT_EQ(log.Iniciar("LogContabilidad", "Ana", "pc", dir.path()), ProcessLog::Result::Ok);
  log.Registrar("Documento FV 'uno'; -- {X} [X]\r\nsegunda linea");
  d.openWith(false).closeText();
  log.Finalizar(true);
  // The attempt to open the file with a program counts as the first prompt and the viewer as the
  // second.
  ASSERT_EQ(d.prompts().size(), 2);
  const auto& visto = d.prompts().last();
  EXPECT_EQ(visto.kind, zbt::ui::PromptKind::Text);
  EXPECT_EQ(visto.title, "Resumen del procedimiento");
  const QStringList lineas = visto.text.split('\n');
  EXPECT_EQ(lineas.value(0), "El resumen quedó guardado en el archivo:");
  EXPECT_EQ(lineas.value(1), QDir::toNativeSeparators(log.Ruta()));
  // The viewer shows the file's text with its final newline, which split turns into a last empty
  // element; linesOf removes that one, so it is added back here.
  EXPECT_EQ(lineas.mid(2), linesOf(log.Ruta()) + QStringList{""});
  EXPECT_TRUE(visto.text.contains("Documento FV 'uno'; -- {X} [X]\nsegunda linea"));
  EXPECT_FALSE(d.pending());

  d.reset();
  ASSERT_EQ(log.Iniciar("LogContabilidad", "Ana", "pc", dir.path()), ProcessLog::Result::Ok);
  d.openWith(true);
  log.Finalizar(true);
  EXPECT_EQ(d.prompts().size(), 1);
  log.Finalizar(true);
  EXPECT_EQ(d.prompts().size(), 1) << "a closed log is not shown again";
}

TEST(ZbtLog, SessionLogUnderTheProgramFolder) {
  QTemporaryDir dir;
  // The program folder is state shared through sistemaArchivos(), so the old value is kept to be
  // put back at the end.
  const QString saved = sistemaArchivos().RutaApp();
  sistemaArchivos().setRutaApp(dir.path());
  ZbtLog log;
  log.Usuario = "ROOT";
  log.Computador = "SERVIDOR";
  ASSERT_TRUE(log.IniciarLog(""));
  EXPECT_TRUE(log.LogOk());
  EXPECT_TRUE(log.RutaLog().contains("/LOGs/LogSesion_"));
  log.RegistrarLog("... ");
  log.FinalizarLog(false);
  EXPECT_FALSE(log.LogOk());
  // The path outlives the closing of the log, which is what lets the file be read here.
  EXPECT_EQ(linesOf(log.RutaLog()).last(), "... ");
  EXPECT_EQ(linesOf(log.RutaLog())[2], "Usuario: ROOT");
  sistemaArchivos().setRutaApp(saved);
}
