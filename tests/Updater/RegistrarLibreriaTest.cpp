#include <QFile>

#include <cerrno>
#include <csignal>

#include "EntornoUpdater.h"

using namespace zbt::test;
using RegistrarLibreria_ = EntornoUpdater;

// Loading decides, in a child process: the exit status, not the time taken.
TEST_F(RegistrarLibreria_, TheChildsExitStatusDecides) {
  Escribir(ruta("texto.so"), "no soy una biblioteca\n");
  const struct {
    QString ruta;
    bool registrada;
    const char* porque;
  } casos[] = {
      {ZBT_SUSTITUTO_BIEN, true, "loads with every symbol resolved"},
      {ZBT_REPORTE_BUILD, true, "the build's report library"},
      {ZBT_PROGRAMA_BUILD, true, "the build's program, through the loader's list mode"},
      {ZBT_SUSTITUTO_SIMBOLO, false, "a symbol no library gives"},
      {ZBT_SUSTITUTO_SALE, false, "its constructor fails at once"},
      {ruta("texto.so"), false, "no library"},
      {ruta("no-esta.so"), false, "missing"},
      {raiz_.path(), false, "a folder"},
      {"", false, "empty path"},
  };
  for (const auto& c : casos) EXPECT_EQ(RegistrarLibreria(c.ruta, kRegistrar, false), c.registrada) << c.porque;
  EXPECT_TRUE(scriptedDialogs().prompts().isEmpty());
}

// The load that never ends is given up after the wait and its process ended,
// not left behind.
TEST_F(RegistrarLibreria_, ALibraryThatHangsWhileLoadingFailsAfterTheWait) {
  const QString archivoPid = ruta("duerme.pid");
  qputenv("ZBT_SUSTITUTO_PID", archivoPid.toLocal8Bit());
  scriptedDialogs().answer(zbt::ui::Answer::Ok, "register/unregister");
  EXPECT_FALSE(RegistrarLibreria(ZBT_SUSTITUTO_DUERME, kRegistrar, true));
  qunsetenv("ZBT_SUSTITUTO_PID");
  QFile f(archivoPid);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the load never started";
  const pid_t hijo = static_cast<pid_t>(f.readAll().trimmed().toLong());
  ASSERT_GT(hijo, 0);
  // Signal 0 delivers nothing and just looks the process up. ESRCH means it was ended and also
  // reaped, since an unreaped child would still be found.
  EXPECT_EQ(kill(hijo, 0), -1) << "the hanging load still runs";
  EXPECT_EQ(errno, ESRCH);
  const Prompt& p = scriptedDialogs().prompts().last();
  EXPECT_EQ(p.title, "DLL/OCX Register");
  EXPECT_EQ(p.text, QString("An error occured while attempting to register/unregister the file : \r\n") + ZBT_SUSTITUTO_DUERME);
}

TEST_F(RegistrarLibreria_, MessagesTellEachFailureWhenAskedFor) {
  // The last row uses a library that loads, so its refusal can come from nothing but mode 2.
  const struct {
    QString ruta;
    int modo;
    QString mensaje;
  } casos[] = {
      {ruta("no-esta.so"), kRegistrar, "El Archivo " + ruta("no-esta.so") + " no existe"},
      {ZBT_SUSTITUTO_SIMBOLO, kRegistrar, QString("An error occured while loading the file ") + ZBT_SUSTITUTO_SIMBOLO},
      {ZBT_SUSTITUTO_BIEN, 2, QString("Ocurrio un error cargando el Archivo ") + ZBT_SUSTITUTO_BIEN},
  };
  for (const auto& c : casos) {
    scriptedDialogs().answer(zbt::ui::Answer::Ok);
    EXPECT_FALSE(RegistrarLibreria(c.ruta, c.modo, true));
    EXPECT_EQ(scriptedDialogs().prompts().last().text, c.mensaje);
    EXPECT_EQ(scriptedDialogs().prompts().last().title, "DLL/OCX Register");
  }
  EXPECT_TRUE(RegistrarLibreria(ZBT_SUSTITUTO_BIEN, kDesregistrar, true));
}
