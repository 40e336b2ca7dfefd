/*
 * Checks the updater's path, folder, delete, copy and package extraction functions against real
 * files. Each fixture test gets a temporary folder of its own, so nothing carries over between
 * them. Where a function asks or tells the user something, the scripted answer is queued before
 * the call. Failures are read from num and des, which the calls fill by reference. Many names and
 * contents hold quotes, brackets, semicolons and dashes, to show that they pass through unchanged.
 */
#include <QFileInfo>

#include "EntornoUpdater.h"
#include "Updater/ArchivosCarpetas.h"

using namespace zbt::test;
using ArchivosCarpetas = EntornoUpdater;

// The separator stays in the result, so a file in the root gives "/", and a bare name gives an
// empty folder.
TEST(ExtraerDirectorio, FolderPartUpToTheLastSeparator) {
  const struct {
    const char* archivo;
    const char* carpeta;
  } casos[] = {
      {"/opt/zerbat/ZerbatSQL", "/opt/zerbat/"},
      {"/ZerbatSQL", "/"},
      {"/a b/[X] {X}; -- 'c'/ZerbatSQL", "/a b/[X] {X}; -- 'c'/"},
      {"ZerbatSQL", ""},
      {"", ""},
  };
  // The file name is printed on failure because the cases share one line.
  for (const auto& c : casos) EXPECT_EQ(ExtraerDirectorio(QString::fromUtf8(c.archivo)), QString::fromUtf8(c.carpeta)) << c.archivo;
}

TEST_F(ArchivosCarpetas, FoldersArePathsMadeFromTheTopDown) {
  // Not const: RutaExiste takes the text by reference and adds the final separator, so the checks
  // below use the path with it.
  QString carpeta = ruta("existe");
  ASSERT_TRUE(QDir().mkpath(carpeta));
  EXPECT_TRUE(RutaExiste(carpeta, 16));
  EXPECT_EQ(carpeta, ruta("existe") + "/");
  // The kind is accepted in lower case too, and a folder that exists is still not a "FILE".
  EXPECT_TRUE(ExisteArchivoCarpeta(carpeta, "folder"));
  EXPECT_FALSE(ExisteArchivoCarpeta(carpeta, "FILE"));
  EXPECT_FALSE(ExisteArchivoCarpeta("", "FILE"));
  EXPECT_FALSE(ExisteArchivoCarpeta("", "FOLDER"));
  // An unknown kind brings up a notice, and the call is expected to answer true even so.
  scriptedDialogs().answer(zbt::ui::Answer::Ok, "Tipo de Archivo desconocido << DISCO >>");
  EXPECT_TRUE(ExisteArchivoCarpeta(carpeta, "DISCO"));

  long num = 0;
  QString des;
  // None of the three levels exists yet, so the parents have to be made before the last one.
  const QString tres = ruta("uno/dos 'x'/tres [X]; --");
  EXPECT_TRUE(CrearCarpetasRuta(tres, num, des));
  EXPECT_TRUE(QFileInfo(tres).isDir());
  EXPECT_FALSE(CrearCarpetasRuta("", num, des));

  // A file stands where a parent folder would go: the call must fail, say why, and leave the
  // file's content alone.
  Escribir(ruta("archivo"), "no soy carpeta");
  EXPECT_FALSE(CrearCarpetasRuta(ruta("archivo/debajo"), num, des));
  EXPECT_NE(num, 0);
  EXPECT_FALSE(des.isEmpty());
  EXPECT_EQ(Contenido(ruta("archivo")), "no soy carpeta");

  // Cleared because the failure above left it nonzero, and the next check would pass on that old
  // value.
  num = 0;
  EXPECT_FALSE(BorrarArchivos(ruta("existe/nada.*"), num, des));
  EXPECT_NE(num, 0);
  EXPECT_FALSE(BorrarArchivos("  ", num, des));
  // Two files match the pattern; the third shares an extension with one of them but not the name,
  // and must stay.
  Escribir(ruta("existe/ZerbatSQL.a"), "1");
  Escribir(ruta("existe/ZerbatSQL.b"), "2");
  Escribir(ruta("existe/Otro.a"), "3");
  EXPECT_TRUE(BorrarArchivos(ruta("existe/ZerbatSQL.*"), num, des));
  EXPECT_EQ(QDir(ruta("existe")).entryList(QDir::Files), QStringList{"Otro.a"});
}

TEST_F(ArchivosCarpetas, CopyAsksBeforeReplacingAndAnswersWhatItDid) {
  Escribir(ruta("origen"), "nuevo\r\nde varias líneas; -- 'x'");
  // The source is made executable so that the checks below can see the permission arrive with the
  // copy.
  QFile::setPermissions(ruta("origen"), kEjecutable);
  const struct {
    bool destinoExiste;
    // Without a value no question is expected, so no answer is queued.
    std::optional<zbt::ui::Answer> respuesta;
    ResultadoCopia esperado;
    QByteArray contenido;
  } casos[] = {
      {false, std::nullopt, ResultadoCopia::Copiado, "nuevo\r\nde varias líneas; -- 'x'"},
      {true, zbt::ui::Answer::Yes, ResultadoCopia::Reemplazado, "nuevo\r\nde varias líneas; -- 'x'"},
      {true, zbt::ui::Answer::No, ResultadoCopia::NoCopiado, "viejo"},
  };
  for (const auto& c : casos) {
    const QString destino = ruta("destino");
    // Removed on each turn, as the case before may have left a file and the first case needs none.
    QFile::remove(destino);
    if (c.destinoExiste) Escribir(destino, "viejo");
    if (c.respuesta) scriptedDialogs().answer(*c.respuesta, "ya existe");
    ResultadoCopia r = ResultadoCopia::NoCopiado;
    CopiarArchivoConfirmando(ruta("origen"), destino, r);
    EXPECT_EQ(r, c.esperado);
    EXPECT_EQ(Contenido(destino), c.contenido);
    if (c.respuesta) {
      // The last prompt is the one this case caused. Its text is compared whole, with the carriage
      // return that parts its two lines.
      const Prompt& p = scriptedDialogs().prompts().last();
      EXPECT_EQ(p.title, "¿Reemplazar archivo existente?");
      EXPECT_EQ(p.text, "El archivo " + destino + " ya existe\r¿Desea sobreescribirlo?");
    }
    if (c.esperado != ResultadoCopia::NoCopiado) EXPECT_TRUE(QFileInfo(destino).isExecutable());
  }
  // A missing source is told and leaves the caller's result as it was.
  scriptedDialogs().answer(zbt::ui::Answer::Ok, "no existe");
  // Starts from a value other than NoCopiado, so that a call that reset it would be noticed.
  ResultadoCopia r = ResultadoCopia::Reemplazado;
  CopiarArchivoConfirmando(ruta("no-esta"), ruta("destino"), r);
  EXPECT_EQ(r, ResultadoCopia::Reemplazado);
}

TEST_F(ArchivosCarpetas, PackageEntriesBecomeFilesOrNothing) {
  // The binary entry gives its length of 7 because it holds a zero byte that would end a C string.
  // Its literal is split after \x7f because the "E" that follows would be read as another hex
  // digit.
  const QString zip = ArmarPaquete({
      {"TXT", "TIPOFDAY", {}, "línea 1\r\nlínea {X} [X]; -- 'q'\r\n"},
      {"BINARIOS", "EJECUTABLE", {}, QByteArray("\x7f" "ELF\0\1\2", 7), kEjecutable},
  });
  PaqueteInstalacion paquete(zip);
  ASSERT_TRUE(paquete.Abierto()) << paquete.Error().toStdString();
  long num = 0;
  QString des;

  // Types and names in any case; an empty folder is TEMP of the updater's folder.
  QString carpeta;
  const QString tips = RecursoAArchivo(paquete, "tipofday", "txt", num, des, "TIPOFDAY", ".TXT", carpeta, actualizador());
  EXPECT_EQ(tips, actualizador() + "/TEMP/TIPOFDAY.TXT");
  EXPECT_EQ(carpeta, actualizador() + "/TEMP/");
  EXPECT_EQ(Contenido(tips), "línea 1\r\nlínea {X} [X]; -- 'q'\r\n");

  // Permissions travel with the entry; the folder text gets its separator.
  carpeta = ruta("nueva/carpeta");
  // The "nueva" folder does not exist before this call, which has to create both levels. The empty
  // extension leaves the file name without a dot.
  const QString programa = RecursoAArchivo(paquete, "EJECUTABLE", "BINARIOS", num, des, "ZerbatSQL", "", carpeta, actualizador());
  EXPECT_EQ(programa, ruta("nueva/carpeta/ZerbatSQL"));
  EXPECT_TRUE(QFileInfo(programa).isExecutable());
  EXPECT_EQ(Contenido(programa), QByteArray("\x7f" "ELF\0\1\2", 7));

  // A missing entry writes nothing and leaves the old file whole.
  Escribir(ruta("nueva/carpeta/ZbtReport355.so"), "anterior");
  carpeta = ruta("nueva/carpeta");
  num = 0;
  EXPECT_EQ(RecursoAArchivo(paquete, "ZBTREPORT355", "BINARIOS", num, des, "ZbtReport355", ".so", carpeta, actualizador()), "");
  EXPECT_NE(num, 0);
  EXPECT_FALSE(des.isEmpty());
  EXPECT_EQ(Contenido(ruta("nueva/carpeta/ZbtReport355.so")), "anterior");

  // A folder that cannot be made fails; nothing of that name in the
  // updater's folder is deleted or written.
  Escribir(ruta("actualizador/ZerbatSQL"), "programa anterior");
  Escribir(ruta("actualizador/ZerbatSQL.cfg"), "config");
  // The target folder would lie below this file, so it cannot be created.
  Escribir(ruta("tapon"), "un archivo donde va la carpeta");
  carpeta = ruta("tapon/programa");
  num = 0;
  EXPECT_EQ(RecursoAArchivo(paquete, "EJECUTABLE", "BINARIOS", num, des, "ZerbatSQL", "", carpeta, actualizador()), "");
  EXPECT_NE(num, 0);
  EXPECT_EQ(Contenido(ruta("actualizador/ZerbatSQL")), "programa anterior");
  EXPECT_EQ(Contenido(ruta("actualizador/ZerbatSQL.cfg")), "config");
  // The TEMP folder made earlier is not listed, since only files are asked for. Hidden ones are
  // included, so a leftover temporary file would show up too.
  EXPECT_EQ(QDir(actualizador()).entryList(QDir::Files | QDir::Hidden), (QStringList{"ZerbatSQL", "ZerbatSQL.cfg"}));
}
