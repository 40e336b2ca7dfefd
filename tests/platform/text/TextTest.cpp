/*
 * Checks the conversion between bytes and text: the Windows-1252 functions alone, then files read
 * and written through them or as UTF-8, then the resources built into the program. Reading takes
 * no encoding from the caller; it reports the one it found, while writing is told which to use.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/text/Resources.h"
#include "platform/text/TextFile.h"
#include "platform/text/Windows1252.h"

using namespace zbt::text;

TEST(Windows1252, RoundTripsTheCharactersTheSystemWrites) {
  // Ñ, the sub-field mark ¬, the euro sign and the bytes of 0x80-0x9F that differ from Latin-1.
  const char raw[] = "A\xD1O \xAC \x80 \x93x\x94 \x81";
  // The size less one leaves out the terminating zero of the literal.
  const QByteArray bytes(raw, sizeof raw - 1);
  const QString text = fromWindows1252(bytes);
  // Byte 0x81 has no character in the code page; it becomes U+0081, so that the way back gives the
  // same byte.
  EXPECT_EQ(text, QString::fromUtf8("AÑO ¬ € “x” \u0081"));
  EXPECT_EQ(toWindows1252(text), bytes);
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // The emoji takes two UTF-16 units in a QString and still gives a single question mark.
  EXPECT_EQ(toWindows1252(QString::fromUtf8("a中b😀c")), QByteArray("a?b?c"));
  EXPECT_FALSE(fitsWindows1252(QString::fromUtf8("中")));
  EXPECT_TRUE(fitsWindows1252(QString::fromUtf8("Ñandú €")));
}

TEST(TextFile, ReadsUtf8AndFallsBackToWindows1252) {
  struct Case {
    QByteArray bytes;
    QString text;
    Encoding enc;
  } cases[] = {
      {QByteArray("plain"), "plain", Encoding::Utf8},
      {QByteArray("\xEF\xBB\xBF" "A\xC3\xB1o"), QString::fromUtf8("Año"), Encoding::Utf8},
      {QByteArray("A\xF1o \xAC"), QString::fromUtf8("Año ¬"), Encoding::Windows1252},
      // A lone lead byte in otherwise valid UTF-8 makes the whole file Windows-1252.
      {QByteArray("\xC3\xB1 \xC3"), QString::fromUtf8("Ã± Ã"), Encoding::Windows1252},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    const QString path = dir.filePath("f.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    // Closed before the read, since buffered bytes might not be in the file yet.
    f.close();
    bool ok = false;
    Encoding found{};
    EXPECT_EQ(readTextFile(path, &ok, &found), c.text) << c.bytes.toHex().constData();
    EXPECT_TRUE(ok);
    EXPECT_EQ(found, c.enc);
  }
  // Starts as true, so the check below proves that the failed read cleared it.
  bool ok = true;
  EXPECT_EQ(readTextFile(dir.filePath("missing.txt"), &ok), QString());
  EXPECT_FALSE(ok);
}

TEST(TextFile, WritesInTheEncodingAsked) {
  QTemporaryDir dir;
  const QString path = dir.filePath("w.txt");
  ASSERT_TRUE(writeTextFile(path, QString::fromUtf8("AÑO=1"), Encoding::Windows1252));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("A\xD1O=1"));
}

TEST(Resources, FoundByTypeAndNameWithoutRegardToCase) {
  EXPECT_EQ(readResourceText("configapp", "VIEJO.TXT"), QString::fromUtf8("Año ¬ €\r\n"));
  EXPECT_EQ(readResourceText("SCRIPTS", "nuevo.sql"), QString::fromUtf8("Año ¬ €\r\n"));
  // The name exists under ConfigApp only: the type is part of the lookup.
  EXPECT_EQ(readResourceText("Scripts", "Viejo.txt"), QString());
  EXPECT_EQ(readResourceText("NOHAY", "x"), QString());
  EXPECT_EQ(resourcePath("Scripts", ""), QString());
  QByteArray bytes;
  EXPECT_TRUE(readResourceBytes("ConfigApp", "viejo.txt", bytes));
  // The raw bytes come undecoded: F1, AC and 80 are the ñ, ¬ and € that readResourceText returned
  // for this resource above.
  EXPECT_EQ(bytes, QByteArray("A\xF1o \xAC \x80\r\n"));
  EXPECT_FALSE(readResourceBytes("ConfigApp", "nada", bytes));
}
