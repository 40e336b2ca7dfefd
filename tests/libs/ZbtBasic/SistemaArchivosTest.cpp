/*
 * Works on real files in temporary folders to check path handling, file groups, text and byte
 * files, folder creation and zipping. Paths come in with either slash and in any letter case, and
 * the results are compared with what is really on disk. The archive is read back with libzip
 * itself, so the check does not depend on the class that wrote it. The last test runs several
 * threads against one folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>
#include <zip.h>

#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "libs/ZbtBasic/ZbtZip.h"

using namespace zbt::basic;

namespace {
// A failed ASSERT leaves only this helper, not the test that called it. The file is flushed and
// closed when f goes out of scope, so it is complete on return.
void touch(const QString& path, const QByteArray& bytes = "x") {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
}  // namespace

TEST(ZbtSistemaArchivos, PathsInEitherFormAndFolders) {
  QTemporaryDir dir;
  ZbtSistemaArchivos fs;
  fs.setRutaApp(dir.path() + "\\");
  // The trailing backslash is dropped, so callers can append their own separator.
  EXPECT_EQ(fs.RutaApp(), dir.path());
  touch(dir.filePath("a.txt"));
  qint64 size = 0;
  int attr = 0;
  EXPECT_TRUE(fs.ExisteArchivo(fs.RutaApp() + "\\a.txt", &size, &attr, "FILE"));
  EXPECT_EQ(size, 1);
  EXPECT_EQ(attr, 32);
  EXPECT_FALSE(fs.ExisteArchivo(fs.RutaApp() + "\\a.txt", nullptr, nullptr, "FOLDER"));
  EXPECT_TRUE(fs.ExisteArchivo(fs.RutaApp(), nullptr, nullptr, "folder"));
  EXPECT_FALSE(fs.ExisteArchivo(fs.RutaApp(), nullptr, nullptr, "FILE"));
  EXPECT_TRUE(fs.CrearRuta(fs.RutaApp() + "\\uno\\dos\\tres"));
  EXPECT_TRUE(fs.ExisteRuta(dir.filePath("uno/dos/tres")));
  // CrearFolder makes a single level and x does not exist yet; CrearRuta above made three levels
  // in one call.
  EXPECT_FALSE(fs.CrearFolder(dir.filePath("x/y")));
  EXPECT_TRUE(fs.CrearFolder(dir.filePath("x")));
  long num = 0;
  QString des;
  // a.txt is a file, so nothing can be created below it.
  EXPECT_FALSE(fs.CrearRuta(dir.filePath("a.txt/no"), &num, &des));
  EXPECT_NE(num, 0);
  EXPECT_TRUE(fs.CopiarArchivo(dir.filePath("a.txt"), dir.filePath("b.txt")));
  // b.txt exists since the line before, and the last argument forbids replacing it.
  EXPECT_FALSE(fs.CopiarArchivo(dir.filePath("a.txt"), dir.filePath("b.txt"), false));

  // Names match in any letter case, as stored paths expect.
  QDir().mkpath(dir.filePath("Fotos"));
  touch(dir.filePath("Fotos/ABC-01.JPG"), "jpg");
  EXPECT_TRUE(fs.ExisteArchivo(fs.RutaApp() + "\\fotos\\abc-01.jpg", nullptr, nullptr, "FILE"));
  EXPECT_TRUE(fs.ExisteRuta(fs.RutaApp() + "\\FOTOS"));
  EXPECT_EQ(rutaExistente(dir.path() + "/fotos/Abc-01.jpg"), dir.path() + "/Fotos/ABC-01.JPG");
  // When the last part is not found, the path comes back as it was given apart from its slashes:
  // even fotos is not corrected to Fotos.
  EXPECT_EQ(rutaExistente(dir.path() + "\\fotos\\nohay.jpg"), dir.path() + "/fotos/nohay.jpg");
  EXPECT_EQ(fs.LeerTextoCompleto(dir.path() + "/FOTOS/abc-01.jpg"), "jpg");

  // Only the last dot starts the extension, so Ventas.Mes.rpt keeps Ventas.Mes as its name. A file
  // in the root gives "/" as its folder, and a bare name gives an empty one.
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\BackUPs\\empresa2017_1_3.zip", "C:/BackUPs", "empresa2017_1_3", "zip"},
      {"/srv/z/Reportes/Ventas.Mes.rpt", "/srv/z/Reportes", "Ventas.Mes", "rpt"},
      {"sinruta", "", "sinruta", ""},
      {"/raiz.txt", "/", "raiz", "txt"},
  };
  for (const auto& c : cases) {
    QString name, ext;
    EXPECT_EQ(fs.UbicacionArchivo(c.path, &name, &ext), c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(ext, c.ext) << c.path;
  }
}

TEST(ZbtSistemaArchivos, GroupsOfFilesTextAndBytes) {
  QTemporaryDir dir;
  ZbtSistemaArchivos fs;
  fs.setRutaApp(dir.path());
  for (const char* f : {"12345678.tmp", "OTRO.TMP", "guardar.txt", "x.tmpl"}) touch(dir.filePath(f));
  EXPECT_TRUE(fs.BorrarArchivoGrupo(fs.RutaApp() + "\\*.tmp"));
  // The pattern takes OTRO.TMP in spite of its case, but not x.tmpl, whose extension only begins
  // like it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"guardar.txt", "x.tmpl"}));

  // The byte F1 followed by an o is not valid UTF-8, so the text has to be read as Latin-1 to give
  // the ñ.
  touch(dir.filePath("latin.txt"), "A\xF1o");
  EXPECT_EQ(fs.LeerTextoCompleto(dir.filePath("latin.txt")), QString::fromUtf8("Año"));
  EXPECT_EQ(fs.LeerTextoCompleto(dir.filePath("nohay.txt")), "");

  // Into RutaApp/TEMP, created on the way; older files of the same name go first.
  QDir().mkpath(dir.filePath("TEMP"));
  // Same base name with another extension: writing foto.jpg has to remove this one as well.
  touch(dir.filePath("TEMP/foto.bmp"));
  const QString path = fs.BytesToFile("JPEG", "foto", ".jpg");
  EXPECT_EQ(path, dir.path() + "/TEMP/foto.jpg");
  EXPECT_EQ(QDir(dir.filePath("TEMP")).entryList(QDir::Files), QStringList({"foto.jpg"}));
  EXPECT_EQ(fs.BytesToFile("B", "otra", ".bin", dir.path() + "\\Imagenes"), dir.path() + "/Imagenes/otra.bin");
  long num = 0;
  QString des;
  EXPECT_EQ(fs.BytesToFile("B", "x", ".bin", dir.filePath("latin.txt/no"), true, &num, &des), "");
  EXPECT_NE(num, 0);
  EXPECT_FALSE(des.isEmpty());
}

TEST(ZbtZip, CompressesTheFilesOfAFolder) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("empresa2024_1_1");
  QDir().mkpath(folder);
  touch(folder + "/index.txt", "tablas");
  touch(folder + "/productos.xml", QByteArray(10000, 'p'));
  ZbtZip z;
  ASSERT_TRUE(z.Comprimir(folder)) << z.UltimoError().toStdString();
  int err = 0;
  zip_t* za = zip_open(QFile::encodeName(folder + ".zip").constData(), ZIP_RDONLY, &err);
  ASSERT_NE(za, nullptr);
  EXPECT_EQ(zip_get_num_entries(za, 0), 2);
  // The entry is found by its plain name, without the folder in front, and size is its length
  // before compression.
  zip_stat_t st;
  ASSERT_EQ(zip_stat(za, "productos.xml", 0, &st), 0);
  EXPECT_EQ(st.size, 10000u);
  zip_file_t* f = zip_fopen(za, "index.txt", 0);
  ASSERT_NE(f, nullptr);
  // Zeroed, so the six bytes read are already a terminated string for the comparison below.
  char buf[16] = {};
  EXPECT_EQ(zip_fread(f, buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "tablas");
  zip_fclose(f);
  zip_close(za);

  EXPECT_FALSE(z.Comprimir(dir.filePath("vacia")));
  // One listed file that is missing fails the whole call, and no partial archive may remain.
  EXPECT_FALSE(z.Comprimir(folder, {"noexiste.txt"}, dir.filePath("malo.zip")));
  EXPECT_FALSE(QFile::exists(dir.filePath("malo.zip")));
}

// Two programs starting on one shared program folder both make its PDF and
// Excel folders: whichever mkdir comes second still finds its folder made.
TEST(ZbtSistemaArchivos, AFolderMadeAtOnceByTwoProgramsIsMadeForBoth) {
  QTemporaryDir dir;
  constexpr int kCarpetas = 400;
  std::atomic<int> fallidas{0};
  std::atomic<bool> arranque{false};
  const auto crear = [&] {
    ZbtSistemaArchivos fs;
    // Holds every thread until all have been launched, so that they ask for the same names at
    // nearly the same time.
    while (!arranque.load()) {
    }
    for (int i = 0; i < kCarpetas; ++i)
      if (!fs.CrearFolder(dir.filePath(QStringLiteral("PDF%1").arg(i)))) ++fallidas;
  };
  std::vector<std::thread> hilos;
  for (int h = 0; h < 4; ++h) hilos.emplace_back(crear);
  arranque = true;
  for (auto& h : hilos) h.join();
  EXPECT_EQ(fallidas.load(), 0);
}
