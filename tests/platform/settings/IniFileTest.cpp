/*
 * Runs LeerINI and EscribirINI on files in a temporary directory and checks both the values read
 * and the bytes left on disk. The tests put raw bytes in place with writeAll, go through the two
 * functions, and compare with readAll, because an edit must keep the encoding, the line endings
 * and the untouched lines. Within a test the steps build on each other: later expectations assume
 * the earlier writes to the same path.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/settings/IniFile.h"

using namespace zbt::settings;

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so it shows as a
// mismatch with the expected bytes.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT_TRUE leaves only this helper, and the calling test goes on. The bytes are
// flushed when f is destroyed, so they are on disk on return.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A connection profile as the original wrote it: Windows-1252, CR LF, keys padded.
const QByteArray kProfile =
    "[CONEXION]\r\n"
    "Usuario=ROOT\r\n"
    "A\xD1O = 2024\r\n"
    "Host =  \"localhost\" \r\n"
    "Vacio=\r\n"
    "Nota = 'uno' ; dos\r\n"
    "Host = segundo\r\n"
    "\r\n"
    "[cn1]\r\n"
    "Comentario = Principal\r\n"
    "[Conexion]\r\n"
    "Puerto = 9999\r\n";

}  // namespace

TEST(IniFile, ReadsWithPrivateProfileRules) {
  QTemporaryDir dir;
  const QString path = dir.filePath("vbZerbatMnu.ini");
  // The value has 300 characters and the last row expects 255: a longer value is cut.
  writeAll(path, kProfile + "[RPT]\r\nLargo=" + QByteArray(300, 'x') + "\r\n");
  struct Case {
    const char* section;
    const char* key;
    // A QVariant, so a row can give a number: 12 comes back as the text "12".
    QVariant def;
    QString expected;
  } cases[] = {
      {"conexion", "usuario", "x", "ROOT"},
      {"CONEXION", "AÑO", "x", "2024"},
      {"Conexion", "año", "x", "2024"},
      {"CONEXION", "Host", "x", "localhost"},         // quotes and blanks go, first match wins
      {"CONEXION", "Vacio", "x", ""},                 // present but empty: not the default
      {"CONEXION", "Nota", "x", "'uno' ; dos"},       // ";" is ordinary text
      {"CONEXION", "Puerto", "3306  ", "3306"},       // a second [Conexion] is not read; default trimmed right
      {"CN1", "COMENTARIO", "", "Principal"},
      {"CN2", "Comentario", "", ""},
      {"NADA", "x", 12, "12"},
      {"RPT", "largo", "", QString(255, 'x')},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LeerINI(path, QString::fromUtf8(c.section), QString::fromUtf8(c.key), c.def), c.expected)
        << c.section << "/" << c.key;
  // For a missing file too, the default loses its blanks on the right and keeps those on the left.
  EXPECT_EQ(LeerINI(dir.filePath("missing.ini"), "a", "b", "  def  "), "  def");
}

TEST(IniFile, WritingKeepsTheFileAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.filePath("vbZerbatMnu.ini");
  writeAll(path, kProfile);
  // Rewriting a value with what it already holds leaves the bytes unchanged but for the
  // padding of that one line; rewriting AÑO keeps the Ñ in the code page.
  ASSERT_TRUE(EscribirINI(path, "conexion", QString::fromUtf8("año"), "2025"));
  QByteArray expected = kProfile;
  // The key keeps the capitals of the file although the call spelled it in lower case.
  expected.replace("A\xD1O = 2024", "A\xD1O=2025");
  EXPECT_EQ(readAll(path), expected);
  EXPECT_EQ(LeerINI(path, "CONEXION", QString::fromUtf8("AÑO")), "2025");

  ASSERT_TRUE(EscribirINI(path, "CN1", "Host", QString::fromUtf8("señal")));
  ASSERT_TRUE(EscribirINI(path, "MENU", "DEFAULT", " CN1"));
  // Host is new in [cn1], so it goes after that section's last line, not at the end of the file.
  // The literal is split because a hex escape would also swallow the "a" of "al".
  expected.replace("Comentario = Principal\r\n", "Comentario = Principal\r\nHost=se\xF1" "al\r\n");
  expected += "[MENU]\r\nDEFAULT= CN1\r\n";
  EXPECT_EQ(readAll(path), expected);
  // The leading blank is in the file, but reading drops it.
  EXPECT_EQ(LeerINI(path, "menu", "default"), "CN1");
}

TEST(IniFile, NewFilesAndUtf8Files) {
  QTemporaryDir dir;
  const QString fresh = dir.filePath("nuevo.ini");
  ASSERT_TRUE(EscribirINI(fresh, "VENTANA", QString::fromUtf8("Año"), 7));
  EXPECT_EQ(readAll(fresh), QByteArray("[VENTANA]\r\nA\xF1o=7\r\n"));

  const QString utf8 = dir.filePath("utf8.ini");
  writeAll(utf8, "[S]\nCiudad=Bogot\xC3\xA1\n");
  EXPECT_EQ(LeerINI(utf8, "s", "ciudad"), QString::fromUtf8("Bogotá"));
  ASSERT_TRUE(EscribirINI(utf8, "S", "Pais", QString::fromUtf8("España")));
  // The added line follows the file: a bare LF, and ñ as the two bytes C3 B1.
  EXPECT_EQ(readAll(utf8), QByteArray("[S]\nCiudad=Bogot\xC3\xA1\nPais=Espa\xC3\xB1" "a\n"));

  const QString ascii = dir.filePath("ascii.ini");
  writeAll(ascii, "[CONEXION]\r\nHost=localhost\r\n");
  ASSERT_TRUE(EscribirINI(ascii, "CONEXION", QString::fromUtf8("AÑO"), 2024));
  // Pure ASCII does not tell the two encodings apart; the new Ñ is then written in Windows-1252,
  // as the single byte D1.
  EXPECT_EQ(readAll(ascii), QByteArray("[CONEXION]\r\nHost=localhost\r\nA\xD1O=2024\r\n"));

  EXPECT_FALSE(EscribirINI(dir.filePath("no/such/folder/x.ini"), "a", "b", "c"));
}

TEST(IniFile, RepeatedReadsSeeEveryChangeOfTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Reporte.ini");
  writeAll(path, "[General]\r\nTitulo=Ventas\r\nFilas=10\r\n");
  EXPECT_EQ(LeerINI(path, "general", "titulo"), "Ventas");
  EXPECT_EQ(LeerINI(path, "GENERAL", "Filas"), "10");
  // Changed by another hand, even to the same size, and changed through the helper.
  writeAll(path, "[General]\r\nTitulo=Compra\r\nFilas=10\r\n");
  // "Ventas" and "Compra" have six letters each, so the file size alone would not reveal the
  // change.
  EXPECT_EQ(LeerINI(path, "General", "Titulo"), "Compra");
  ASSERT_TRUE(EscribirINI(path, "General", "Filas", 25));
  EXPECT_EQ(LeerINI(path, "General", "Filas"), "25");
  QFile::remove(path);
  EXPECT_EQ(LeerINI(path, "General", "Filas", "sin archivo"), "sin archivo");
}
