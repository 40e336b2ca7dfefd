/*
 * Checks three lookups: a shortcut letter to its index in a key table, a caption to its position
 * among open windows, and a path or web address to what is handed to its program.
 */
#include "ZerbatSQL/general/Ventanas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "ScriptedDialogs.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/TeclasAtajo.h"

using zbt::test::scriptedDialogs;

namespace {

TEST(Ventanas, CtrlLettersPressTheirButtons) {
  CargarTeclasAtajo();
  struct Caso {
    char letra;
    int tabla0, tabla2;
  };
  // 255 means no match: 'I' is 11 in the default table but absent from table 2, and 'Z' is in
  // neither.
  const Caso casos[] = {{'P', 0, 0},  {'U', 3, 3},  {'G', 7, 7},     {'Y', 8, 9},
                        {'B', 9, 11}, {'I', 11, 255}, {'Z', 255, 255}};
  for (const Caso& c : casos) {
    EXPECT_EQ(IndiceTeclaAtajo(c.letra), c.tabla0) << c.letra;
    EXPECT_EQ(IndiceTeclaAtajo(c.letra, 2), c.tabla2) << c.letra;
  }
  EXPECT_EQ(IndiceTeclaAtajo(0), 255);  // an empty entry matches no key
}

TEST(Ventanas, OpenWindowsByCaption) {
  QWidget principal, documentos, items;
  principal.setWindowTitle(QStringLiteral("Ventas"));
  documentos.setWindowTitle(QStringLiteral("  Ventas  "));
  items.setWindowTitle(QStringLiteral("Items"));
  const QList<QWidget*> abiertas = {&principal, &documentos, &items};
  EXPECT_EQ(IndiceFormulario(QStringLiteral("Ventas"), 0, abiertas), 1);  // position 0 is never answered
  // The text before the bracket and the trailing blank do not stop the match with "Items".
  EXPECT_EQ(IndiceFormulario(QStringLiteral("Factura [ Items "), 0, abiertas), 2);
  // 0 can mean "not found" because the first window is never an answer.
  EXPECT_EQ(IndiceFormulario(QStringLiteral("Compras"), 0, abiertas), 0);
  // The same caption gave 1 above; the nonzero second argument turns it into no match.
  EXPECT_EQ(IndiceFormulario(QStringLiteral("Ventas"), 12345, abiertas), 0);
}

TEST(Ventanas, FilesAndAddressesOpenWithTheirProgram) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("Excel"));
  QFile f(dir.filePath(QStringLiteral("Excel/Libro.xlsx")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  scriptedDialogs().reset();
  scriptedDialogs().openWith().openWith();
  // Backslashes and wrong case must still resolve to the spelling on disk, Excel/Libro.xlsx.
  AbrirArchivo(dir.path() + QStringLiteral("\\EXCEL\\libro.XLSX"));
  AbrirArchivo(QStringLiteral("https://www.zerbat.com/descargas"));
  EXPECT_EQ(scriptedDialogs().openedWithProgram(),
            (QStringList{dir.filePath(QStringLiteral("Excel/Libro.xlsx")), QStringLiteral("https://www.zerbat.com/descargas")}));
  EXPECT_FALSE(scriptedDialogs().pending());
}

}  // namespace
