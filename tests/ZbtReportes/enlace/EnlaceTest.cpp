// The program and the report library share one dialog service, one debug
// switch, one regional setting and one printer list: the platform libraries
// are linked once, as shared libraries, never copied into the report library.
// Each state is reached here twice, as the program reaches it and as the
// report library's own code resolves it, and the two must be the same.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ScriptedDialogs.h"
#include "ZbtReportes/control/ZbtPrinterCOM.h"
#include "platform/printing/PrinterCatalog.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Regional.h"

namespace zbt::report {
namespace {

// What the report library binds a platform symbol to: the symbol looked up
// from the library's own handle, which searches the library before the
// libraries it depends on.
void* comoLoVeLaBiblioteca(const char* simbolo) {
  void* biblioteca = dlopen("libZbtReport355.so", RTLD_NOW | RTLD_NOLOAD);
  if (!biblioteca) {
    ADD_FAILURE() << "the report library is not loaded: " << dlerror();
    return nullptr;
  }
  void* direccion = dlsym(biblioteca, simbolo);
  dlclose(biblioteca);
  EXPECT_NE(direccion, nullptr) << simbolo;
  return direccion;
}

QString archivoDe(void* direccion) {
  Dl_info info{};
  return direccion && dladdr(direccion, &info) && info.dli_fname ? QFile::decodeName(info.dli_fname) : QString();
}

TEST(Enlace, EachPlatformStateLivesOnceInASharedLibraryOutsideTheReportLibrary) {
  const struct {
    const char* simbolo;
    void* delPrograma;
    const char* biblioteca;
  } casos[] = {
      {"_ZN3zbt2ui7dialogsEv", reinterpret_cast<void*>(&ui::dialogs), "libzbt_ui.so"},
      {"_ZN3zbt2ui9debugModeEv", reinterpret_cast<void*>(&ui::debugMode), "libzbt_ui.so"},
      {"_ZN3zbt2ui12setDebugModeEb", reinterpret_cast<void*>(&ui::setDebugMode), "libzbt_ui.so"},
      {"_ZN3zbt2vb8regionalEv", reinterpret_cast<void*>(&vb::regional), "libzbt_vb.so"},
      {"_ZN3zbt8printing9pdfFolderEv", reinterpret_cast<void*>(&printing::pdfFolder), "libzbt_printing.so"},
  };
  for (const auto& c : casos) {
    void* deLaBiblioteca = comoLoVeLaBiblioteca(c.simbolo);
    EXPECT_EQ(deLaBiblioteca, c.delPrograma) << c.simbolo;
    EXPECT_TRUE(archivoDe(deLaBiblioteca).endsWith(QLatin1String(c.biblioteca)))
        << c.simbolo << " lives in " << archivoDe(deLaBiblioteca).toStdString();
  }
}

TEST(Enlace, TheDebugSwitchAndRegionalSettingAreTheSameOnBothSides) {
  using Lectura = bool (*)();
  using Escritura = void (*)(bool);
  using Regional = const vb::Regional& (*)();
  const auto leer = reinterpret_cast<Lectura>(comoLoVeLaBiblioteca("_ZN3zbt2ui9debugModeEv"));
  const auto escribir = reinterpret_cast<Escritura>(comoLoVeLaBiblioteca("_ZN3zbt2ui12setDebugModeEb"));
  const auto regional = reinterpret_cast<Regional>(comoLoVeLaBiblioteca("_ZN3zbt2vb8regionalEv"));
  ASSERT_TRUE(leer && escribir && regional);

  ui::setDebugMode(true);
  EXPECT_TRUE(leer()) << "the program turned the switch on";
  escribir(false);
  EXPECT_FALSE(ui::debugMode()) << "the library's side turned it off";
  EXPECT_EQ(&regional(), &vb::regional());
}

TEST(Enlace, TheReportLibraryPromptsThroughTheProgramsDialogService) {
  QTemporaryDir dir;
  QFile ocupado(dir.filePath(QStringLiteral("archivo")));
  ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
  ocupado.close();
  test::scriptedDialogs().answer(ui::Answer::Abort, QStringLiteral("PDF"));
  ZbtPrinterCOM control;
  // A program folder under a file: its "PDF" folder cannot be made.
  control.setProperty("RutaProg", dir.filePath(QStringLiteral("archivo/programa")));
  ASSERT_EQ(test::scriptedDialogs().prompts().size(), 1);
  EXPECT_EQ(test::scriptedDialogs().prompts().first().title, QStringLiteral("Error inesperado"));
  EXPECT_FALSE(test::scriptedDialogs().pending());
  printing::setPdfFolder({});
}

}  // namespace
}  // namespace zbt::report
