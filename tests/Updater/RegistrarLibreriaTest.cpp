#include <QElapsedTimer>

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

TEST_F(RegistrarLibreria_, ALibraryThatHangsWhileLoadingFailsAfterTheWait) {
  scriptedDialogs().answer(zbt::ui::Answer::Ok, "register/unregister");
  QElapsedTimer reloj;
  reloj.start();
  EXPECT_FALSE(RegistrarLibreria(ZBT_SUSTITUTO_DUERME, kRegistrar, true));
  EXPECT_GE(reloj.elapsed(), kEsperaRegistroMs);
  EXPECT_LT(reloj.elapsed(), kEsperaRegistroMs + 5000);
  const Prompt& p = scriptedDialogs().prompts().last();
  EXPECT_EQ(p.title, "DLL/OCX Register");
  EXPECT_EQ(p.text, QString("An error occured while attempting to register/unregister the file : \r\n") + ZBT_SUSTITUTO_DUERME);
}

TEST_F(RegistrarLibreria_, MessagesTellEachFailureWhenAskedFor) {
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
