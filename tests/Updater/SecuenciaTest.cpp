/*
 * Drives SecuenciaInstalacion through LeerCarpetaPrograma, Examinar, Registrar and Ingresar on
 * temporary folders, then compares the lines it logs with the files it leaves. CarpetaPrograma
 * comes from the setting, from the save dialog or by direct assignment, and it has to be in place
 * before Registrar or Ingresar runs. CarpetaSistema decides whether Registrar goes on to the
 * report library and the tips. Packages are the build's own or small ones made by ArmarPaquete,
 * and a Huella taken before a run shows afterwards whether anything in a folder changed.
 */
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "Esperar.h"
#include "EntornoUpdater.h"
#include "Updater/ArchivosCarpetas.h"
#include "Updater/SecuenciaInstalacion.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/frmTip.h"
#include "platform/settings/IniFile.h"
#include "platform/text/TextFile.h"

using namespace zbt::test;

namespace {

// Every file of a folder with its digest and time: what "touches nothing" means.
QMap<QString, QString> Huella(const QString& carpeta) {
  // The digest alone would miss a file rewritten with the same bytes, so the modification time in
  // milliseconds goes with it. Hidden files count too, which makes a dotted temporary file show up
  // as an extra key. Folders are not listed, so an added empty folder goes unnoticed here.
  QMap<QString, QString> out;
  QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    out[f] = Sha256(f) + " " + QString::number(QFileInfo(f).lastModified().toMSecsSinceEpoch());
  }
  return out;
}

// Returns standard output alone. A tool that cannot start gives an empty string, which fails the
// checks that look for a text in it.
QString Ejecutar(const QString& programa, const QStringList& args) {
  QProcess p;
  p.start(programa, args);
  p.waitForFinished(zbt::test::kEsperaMs);
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

}  // namespace

class Secuencia : public EntornoUpdater {
 protected:
  // A folder name holding the markers and quotes a real path may hold.
  QString carpetaPrograma() const { return ruta("Zerbat [X] {X}; -- 'q' \"d\""); }
};

TEST_F(Secuencia, TheProgramFolderComesFromTheSettingTheLoginWrites) {
  ASSERT_TRUE(QDir().mkpath(carpetaPrograma()));
  // The row without a value has to come first, because nothing in the loop clears the setting once
  // a later row has written it. Blanks and tabs around a path are dropped from both the logged
  // line and the folder, while a missing folder or a blank setting falls back to the updater's own
  // folder.
  const struct {
    std::optional<QString> ajuste;
    QString linea;
    QString carpeta;
  } casos[] = {
      {std::nullopt, "No hay ruta previa: " + actualizador(), actualizador()},
      {"  " + carpetaPrograma() + " \t", "Ruta de ZerbatSQL: " + carpetaPrograma(), carpetaPrograma()},
      {ruta("ya no existe"), "No hay ruta previa: " + actualizador(), actualizador()},
      {"   ", "No hay ruta previa: " + actualizador(), actualizador()},
  };
  // No file is created under this name: reading the program folder must work without a usable
  // package.
  PaqueteInstalacion paquete(ruta("sin-paquete.zip"));
  for (const auto& c : casos) {
    if (c.ajuste) FijarRutaPrograma(*c.ajuste);
    SecuenciaInstalacion s(paquete, actualizador());
    s.LeerCarpetaPrograma();
    EXPECT_EQ(s.Lineas(), QStringList{c.linea});
    EXPECT_EQ(s.CarpetaPrograma, c.carpeta);
  }
}

// The build's own package, into a folder the program left in the setting
// without its final separator.
TEST_F(Secuencia, InstallsTheBuildBesideTheOldProgramAndKeepsItsCopy) {
  const QString p = carpetaPrograma();
  ASSERT_TRUE(QDir().mkpath(p));
  // This content identifies the old program, so it can be recognised later under the name
  // ZerbatSQL_OLD.
  Escribir(p + "/ZerbatSQL", "programa anterior");
  FijarRutaPrograma(p);
  PaqueteInstalacion paquete(ZBT_PAQUETE_BUILD);
  ASSERT_TRUE(paquete.Abierto()) << paquete.Error().toStdString();
  SecuenciaInstalacion s(paquete, actualizador());
  s.LeerCarpetaPrograma();
  // Has to follow LeerCarpetaPrograma, which fills the value copied here. Without a system folder
  // Registrar would stop after the program.
  s.CarpetaSistema = s.CarpetaPrograma;
  s.Registrar();
  EXPECT_EQ(s.Lineas(), (QStringList{"Ruta de ZerbatSQL: " + p, "Actualizó: " + p + "/ZerbatSQL",
                                     "libZbtReport355.so se Registro Correctamente...",
                                     "TIPOFDAY.TXT se Instaló Correctamente"}));
  EXPECT_EQ(Contenido(p + "/ZerbatSQL_OLD"), "programa anterior");
  EXPECT_EQ(Sha256(p + "/ZerbatSQL"), Sha256(ZBT_PROGRAMA_BUILD));
  EXPECT_EQ(Sha256(p + "/libZbtReport355.so"), Sha256(ZBT_REPORTE_BUILD));
  for (const QString& lib : paquete.Nombres("BIBLIOTECAS"))
    EXPECT_EQ(Sha256(p + "/" + lib), Sha256(QFileInfo(ZBT_PROGRAMA_BUILD).dir().filePath(lib))) << lib.toStdString();
  EXPECT_TRUE(QFileInfo(p + "/ZerbatSQL").isExecutable());

  // The program finds its libraries beside itself, wherever the folder is.
  for (const QString& binario : {p + "/ZerbatSQL", p + "/libZbtReport355.so"}) {
    const QString dinamica = Ejecutar("readelf", {"-d", binario});
    EXPECT_TRUE(dinamica.contains("(RUNPATH)            Library runpath: [$ORIGIN]")) << dinamica.toStdString();
  }
  const QString ldd = Ejecutar("ldd", {p + "/ZerbatSQL"});
  EXPECT_FALSE(ldd.contains("not found")) << ldd.toStdString();
  QStringList propias = paquete.Nombres("BIBLIOTECAS");
  // With an empty list the loop below would still check the report library but none of the
  // program's own, so the test stops here instead.
  ASSERT_FALSE(propias.isEmpty());
  propias << "libZbtReport355.so";
  // ldd prints "name => path (address)". Matching the whole path up to the parenthesis shows that
  // the library comes from the installed folder and not from the build tree or a system folder of
  // the same machine.
  for (const QString& lib : propias)
    EXPECT_TRUE(ldd.contains(lib + " => " + p + "/" + lib + " (")) << lib.toStdString() << "\n" << ldd.toStdString();

  // The tip window of the installed program reads the tips written.
  FijarRutaApp(p);
  frmTip tips;
  QString fuente = zbt::text::readTextFile(ZBT_TIPS_FUENTE);
  QStringList esperadas = fuente.split("\r\n");
  // A source ending in a line break splits into one item too many: "a\r\nb\r\n" gives "a", "b" and
  // an empty string. That last piece is no tip.
  if (esperadas.last().isEmpty()) esperadas.removeLast();
  EXPECT_EQ(tips.Sugerencias(), esperadas);

  // Again: the kept copy is there, so the user is asked; No touches nothing.
  const auto antes = Huella(p);
  scriptedDialogs().answer(zbt::ui::Answer::No, "ZerbatSQL_OLD ya existe");
  s.Registrar();
  EXPECT_EQ(s.Lineas().last(), "Actualziacion Cancelada...");
  EXPECT_EQ(Huella(p), antes);
  EXPECT_EQ(scriptedDialogs().prompts().last().title, "¿Reemplazar archivo existente?");

  // Yes: the installed program becomes the kept copy and the run completes.
  scriptedDialogs().answer(zbt::ui::Answer::Yes, "ZerbatSQL_OLD ya existe");
  s.Registrar();
  EXPECT_EQ(s.Lineas().last(), "TIPOFDAY.TXT se Instaló Correctamente");
  // The first kept copy, "programa anterior", is gone now: a single old version is held, and it is
  // the one that was installed just before this run.
  EXPECT_EQ(Sha256(p + "/ZerbatSQL_OLD"), Sha256(ZBT_PROGRAMA_BUILD));
}

// Each way the run can end, on small packages of the test's own.
TEST_F(Secuencia, TheFirstFailureEndsTheRunWithItsLines) {
  auto sinPrograma = EntradasSustitutas(ZBT_SUSTITUTO_BIEN);
  sinPrograma.removeFirst();
  const QString falla = "Error Registrando... ZerbatSQL, Asegurese que el archivo no este en uso";
  const QString fallaBiblioteca = "Error Registrando... libZbtReport355.so, Asegurese que el archivo no este en uso";
  // The "@" in a line stands for the folder of that row. In the two rows where the library fails,
  // both flags are still true: the library is checked after it has been written, and its failure
  // does not take the program back out. Without a program in the package the run ends before
  // anything is written.
  const struct {
    QList<EntradaPaquete> entradas;
    QStringList lineas;  // after the first
    bool programaEscrito;
    bool bibliotecaEscrita;
    const char* caso;
  } casos[] = {
      {EntradasSustitutas(ZBT_SUSTITUTO_BIEN),
       {"Actualizó: @/ZerbatSQL", "libZbtReport355.so se Registro Correctamente...",
        "TIPOFDAY.TXT se Instaló Correctamente"},
       true, true, "all loads"},
      {EntradasSustitutas(ZBT_SUSTITUTO_SIMBOLO),
       {"Actualizó: @/ZerbatSQL", fallaBiblioteca, "Fallo la Actualziacion"}, true, true, "a symbol missing"},
      {EntradasSustitutas(ZBT_SUSTITUTO_SALE),
       {"Actualizó: @/ZerbatSQL", fallaBiblioteca, "Fallo la Actualziacion"}, true, true, "fails while loading"},
      {sinPrograma, {falla, "Fallo la Actualziacion"}, false, false, "no program in the package"},
  };
  int n = 0;
  for (const auto& c : casos) {
    // Each row gets its own folder, ending in 1 to 4, and its own package name. A file left by one
    // row would otherwise satisfy the checks of the next or bring up the question about replacing
    // the kept copy.
    const QString p = carpetaPrograma() + QString::number(++n);
    ASSERT_TRUE(QDir().mkpath(p));
    PaqueteInstalacion paquete(ArmarPaquete(c.entradas, QString("p%1.zip").arg(n)));
    SecuenciaInstalacion s(paquete, actualizador());
    // Assigning the folder directly logs nothing, so the expected lines begin with the program's.
    s.CarpetaPrograma = p;
    s.CarpetaSistema = p;
    s.Registrar();
    QStringList esperadas;
    // The loop takes a copy of each line because replace changes the string in place and the table
    // is const.
    for (QString l : c.lineas) esperadas << l.replace("@", p);
    EXPECT_EQ(s.Lineas(), esperadas) << c.caso;
    EXPECT_EQ(QFileInfo::exists(p + "/ZerbatSQL"), c.programaEscrito) << c.caso;
    EXPECT_EQ(QFileInfo::exists(p + "/libZbtReport355.so"), c.bibliotecaEscrita) << c.caso;
    // The tips are the last step, so their file must exist exactly when the last line reports them
    // installed.
    EXPECT_EQ(QFileInfo::exists(p + "/TIPOFDAY.TXT"), esperadas.last().startsWith("TIPOFDAY")) << c.caso;
  }
  // Folder 1 belongs to the row where everything loads. Brackets, quotes and line breaks in the
  // tips must arrive unchanged.
  EXPECT_EQ(Contenido(carpetaPrograma() + "1/TIPOFDAY.TXT"),
            "Primera sugerencia\r\nSegunda con [X], {X}; -- 'comillas' \"dobles\"\r\n");
}

// The program's libraries and the program go in together: when one of them
// cannot be written, none of the old ones is replaced.
TEST_F(Secuencia, OldAndNewFilesNeverMix) {
  const QString p = carpetaPrograma();
  ASSERT_TRUE(QDir().mkpath(p + "/ZerbatSQL"));  // a folder where the program must go
  Escribir(p + "/libzbt_uno.so", "uno anterior");
  Escribir(p + "/libzbt_dos.so", "dos anterior");
  auto entradas = EntradasSustitutas(ZBT_SUSTITUTO_BIEN);
  // Either library could be written on its own, since ordinary files stand at both names. They
  // have to be held back because the program cannot take its place.
  entradas << EntradaPaquete{"BIBLIOTECAS", "libzbt_uno.so", {}, "uno nuevo"}
           << EntradaPaquete{"BIBLIOTECAS", "libzbt_dos.so", {}, "dos nuevo"};
  PaqueteInstalacion paquete(ArmarPaquete(entradas));
  SecuenciaInstalacion s(paquete, actualizador());
  s.CarpetaPrograma = p;
  s.CarpetaSistema = p;
  const auto antes = Huella(p);
  s.Registrar();
  EXPECT_EQ(s.Lineas(), (QStringList{"Error Registrando... ZerbatSQL, Asegurese que el archivo no este en uso",
                                     "Fallo la Actualziacion"}));
  // Equal times as well as digests mean the old libraries were never replaced, not even replaced
  // and then restored.
  EXPECT_EQ(Huella(p), antes);
  // Huella sees no folders, so the names are listed as well. This shows that the folder ZerbatSQL
  // is still there and that no other entry was added.
  QStringList quedan = QDir(p).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  quedan.sort();  // no temporary file left behind either
  // The sort is case-sensitive, which puts the capital Z before the small l, and then "dos" before
  // "uno".
  EXPECT_EQ(quedan, (QStringList{"ZerbatSQL", "libzbt_dos.so", "libzbt_uno.so"}));
}

TEST_F(Secuencia, AFileWhereTheFolderMustGoFailsAndTheOldProgramStaysWhole) {
  Escribir(actualizador() + "/ZerbatSQL", "programa anterior del actualizador");
  // A regular file takes the place of a parent folder, so "tapon/programa" cannot be created and
  // the program has nowhere to go.
  Escribir(ruta("tapon"), "un archivo");
  PaqueteInstalacion paquete(ArmarPaquete(EntradasSustitutas(ZBT_SUSTITUTO_BIEN)));
  SecuenciaInstalacion s(paquete, actualizador());
  s.LeerCarpetaPrograma();
  scriptedDialogs().savePath(ruta("tapon/programa/ZerbatSQL"));
  ASSERT_TRUE(s.Examinar());
  // Examinar replaces CarpetaPrograma, so this copy has to be made after it; earlier it would
  // still name the updater's folder.
  s.CarpetaSistema = s.CarpetaPrograma;
  // Taken after Examinar because that call writes Config.ini into this same folder. An earlier
  // snapshot would differ even when the old program was left alone.
  const auto antes = Huella(actualizador());
  s.Registrar();
  EXPECT_EQ(s.Lineas(), (QStringList{"No hay ruta previa: " + actualizador(),
                                     "Ruta del Sistema: " + ruta("tapon/programa/ZerbatSQL"),
                                     "Error Registrando... ZerbatSQL, Asegurese que el archivo no este en uso",
                                     "Fallo la Actualziacion"}));
  EXPECT_EQ(Huella(actualizador()), antes);
  EXPECT_EQ(Contenido(actualizador() + "/ZerbatSQL"), "programa anterior del actualizador");
  EXPECT_EQ(Contenido(ruta("tapon")), "un archivo");
}

TEST_F(Secuencia, ChoosingTheProgramFileKeepsItsFolderInConfigIni) {
  PaqueteInstalacion paquete(ruta("sin-paquete.zip"));
  SecuenciaInstalacion s(paquete, actualizador());
  s.CarpetaPrograma = actualizador();
  // A cancelled dialog must leave no trace: Examinar returns false, logs no line and creates no
  // Config.ini.
  scriptedDialogs().cancelFile(zbt::ui::PromptKind::SaveFile);
  EXPECT_FALSE(s.Examinar());
  EXPECT_TRUE(s.Lineas().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(actualizador() + "/Config.ini"));

  // The chosen folder does not exist and need not. Its name holds brackets and a semicolon, which
  // mark sections and comments in an INI file, so reading it back whole shows that the value
  // survives storage.
  const QString elegido = ruta("otra [X]; -- 'c'/ZerbatSQL");
  scriptedDialogs().savePath(elegido);
  EXPECT_TRUE(s.Examinar());
  EXPECT_EQ(s.Lineas(), QStringList{"Ruta del Sistema: " + elegido});
  // The file name is cut off and the final separator stays, while the logged line shows the full
  // path chosen.
  EXPECT_EQ(s.CarpetaPrograma, ruta("otra [X]; -- 'c'/"));
  EXPECT_EQ(zbt::settings::LeerINI(actualizador() + "/Config.ini", "Sistema", "RutaPrg"), ruta("otra [X]; -- 'c'/"));
}

TEST_F(Secuencia, WithoutALibraryFolderOnlyTheProgramIsWritten) {
  const QString p = carpetaPrograma();
  ASSERT_TRUE(QDir().mkpath(p));
  PaqueteInstalacion paquete(ArmarPaquete(EntradasSustitutas(ZBT_SUSTITUTO_BIEN)));
  SecuenciaInstalacion s(paquete, actualizador());
  s.CarpetaPrograma = p;
  // CarpetaSistema was left unset, which makes Registrar show this message and stop. The program
  // is already in place by then, so its line and its file remain.
  scriptedDialogs().answer(zbt::ui::Answer::Ok, "Parece que no ha Elegido un Sistema Operativo");
  s.Registrar();
  EXPECT_EQ(s.Lineas(), QStringList{"Actualizó: " + p + "/ZerbatSQL"});
  EXPECT_EQ(scriptedDialogs().prompts().last().text, "Parece que no ha Elegido un Sistema Operativo");
  EXPECT_FALSE(QFileInfo::exists(p + "/libZbtReport355.so"));
  EXPECT_FALSE(QFileInfo::exists(p + "/TIPOFDAY.TXT"));
}

// The program started runs in the folder it was installed in and takes that
// folder as its program folder, whatever folder the updater's own
// environment names (the program would otherwise open on its default one
// and find no connection profile there).
TEST_F(Secuencia, EnteringStartsTheInstalledProgramInItsFolder) {
  const QString p = carpetaPrograma();
  const QString otra = ruta("otra instalacion");
  // The third folder exists but receives no program, which tells "folder without a program" apart
  // from "no folder given".
  for (const QString& c : {p, otra, ruta("vacia")}) ASSERT_TRUE(QDir().mkpath(c));
  for (const QString& c : {p, otra}) {
    Escribir(c + "/ZerbatSQL", ProgramaMarcador());
    QFile::setPermissions(c + "/ZerbatSQL", kEjecutable);
  }
  const QByteArray antes = qgetenv("ZBT_RUTA_APP");
  // Names a folder that neither program may report. If the started program simply inherited this
  // value, the second line it writes would be wrong.
  qputenv("ZBT_RUTA_APP", ruta("la del actualizador").toUtf8());
  PaqueteInstalacion paquete(ruta("sin-paquete.zip"));
  // Blanks around the folder are dropped and a final separator is not doubled. For example, "  p
  // " and "p/" both lead to "p/ZerbatSQL".
  const struct {
    QString carpeta;
    QString linea;
  } casos[] = {
      {"  " + p + "  ", "El programa se inicio correctamente desde :\r\n" + p + "/ZerbatSQL"},
      // As "Registrar Componentes" leaves it, with its separator.
      {otra + "/", "El programa se inicio correctamente desde :\r\n" + otra + "/ZerbatSQL"},
      {ruta("vacia"), "No se ha encontrado el Archivo ZerbatSQL.Exe"},
      {"", "No se ha encontrado el Archivo ZerbatSQL.Exe"},
  };
  for (const auto& c : casos) {
    SecuenciaInstalacion s(paquete, actualizador());
    s.CarpetaPrograma = c.carpeta;
    s.Ingresar();
    EXPECT_EQ(s.Lineas(), QStringList{c.linea});
  }
  // A null value means the variable was not set, so it is removed again instead of being left
  // behind empty.
  if (antes.isNull()) qunsetenv("ZBT_RUTA_APP");
  else qputenv("ZBT_RUTA_APP", antes);
  for (const QString& c : {p, otra}) {
    // Ingresar does not wait for the program it starts, so the file is polled for. The marker
    // program commits it whole, which means that once it exists it can be read at once.
    ASSERT_TRUE(zbt::test::Esperar([&] { return QFileInfo::exists(c + "/carpeta.txt"); })) << c.toStdString();
    // The first line is the folder the program was started in, the second the program folder it
    // takes; both must be the installed one.
    EXPECT_EQ(QString::fromUtf8(Contenido(c + "/carpeta.txt")), c + "\n" + c + "\n") << "started in, program folder";
  }
  EXPECT_FALSE(QFileInfo::exists(ruta("vacia/carpeta.txt")));
}
