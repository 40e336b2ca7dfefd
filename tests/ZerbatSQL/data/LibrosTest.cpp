// The workbook helpers of the import and export tools, on workbook files and
// through the scripted dialog service.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ScriptedDialogs.h"
#include "ZerbatSQL/data/Libros.h"
#include "platform/ui/DebugMode.h"

using zbt::test::scriptedDialogs;
using zbt::ui::Answer;
using zbt::workbook::SheetPosition;
using zbt::workbook::Workbook;

namespace {

// Compares the four bounds, so that a test can tell a range that was filled in from one left as it
// was.
bool operator==(const RangoCeldas& a, const RangoCeldas& b) {
  return a.FilaIni == b.FilaIni && a.FilaFin == b.FilaFin && a.ColIni == b.ColIni && a.ColFin == b.ColFin;
}

class Libros : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Must stay declared after dir: members are initialised in order of declaration and this path is
  // built from it.
  QString path = dir.filePath(QStringLiteral("balance.xlsx"));

  // "Resumen" used from B3 to F20, an empty "Vacia", and a sheet whose first
  // used row lies beyond what a 16-bit row number holds.
  void SetUp() override {
    // Cells are given as row, column, while RangoCeldas lists both rows before both columns. Cells
    // (3,2) and (20,6) therefore give {3, 20, 2, 6}.
    Workbook book;
    auto* resumen = book.addSheet(SheetPosition::Last, QStringLiteral("Resumen"));
    resumen->setValue(3, 2, QStringLiteral("Cuenta"));
    resumen->setValue(20, 6, 1500.75);
    book.addSheet(SheetPosition::Last, QStringLiteral("Vacia"));
    book.addSheet(SheetPosition::Last, QStringLiteral("Largo"))->setValue(40000, 1, 1);
    ASSERT_TRUE(book.saveAs(path));
  }
};

TEST_F(Libros, FindTheSheetWithoutRegardToCaseAndGiveItsUsedRange) {
  struct Case { const char* hoja; bool existe; RangoCeldas rango; };
  // An empty sheet reports the single cell {1, 1, 1, 1}. For a missing sheet the range must keep
  // what the caller had, which the value -7 makes visible.
  const Case cases[] = {
      {"RESUMEN", true, {3, 20, 2, 6}},
      {"vacia", true, {1, 1, 1, 1}},
      {"Largo", true, {40000, 40000, 1, 1}},
      {"Saldos", false, {-7, -7, -7, -7}},
  };
  for (const Case& c : cases) {
    RangoCeldas rango{-7, -7, -7, -7};
    EXPECT_EQ(LeerRangoLibro(path, rango, QString::fromLatin1(c.hoja)), c.existe) << c.hoja;
    EXPECT_TRUE(rango == c.rango) << c.hoja << " " << rango.FilaIni << " " << rango.FilaFin;
  }

  auto libro = Workbook::open(path);
  zbt::workbook::Sheet* hoja = nullptr;
  EXPECT_TRUE(ExisteHoja(libro.get(), QStringLiteral("resumen"), hoja));
  ASSERT_TRUE(hoja);
  EXPECT_EQ(hoja->name(), QStringLiteral("Resumen"));
  // hoja still points to "Resumen" from the search above, so the null checked next shows that a
  // failed search clears the pointer.
  EXPECT_FALSE(ExisteHoja(libro.get(), QStringLiteral("Resumen2"), hoja));
  EXPECT_EQ(hoja, nullptr);
}

TEST_F(Libros, OnAnOpenWorkbookTellTheUserWhatIsMissing) {
  auto libro = Workbook::open(path);
  zbt::workbook::Sheet* hoja = nullptr;
  RangoCeldas rango;
  EXPECT_TRUE(RangoHojaAbierta(libro.get(), hoja, QStringLiteral("RESUMEN"), rango));
  EXPECT_TRUE(rango == (RangoCeldas{3, 20, 2, 6}));

  // Each answer is queued before its call, because the message appears while the call runs. Here a
  // missing sheet, a missing workbook and a null sheet each have their own text.
  scriptedDialogs().answer(Answer::Ok, QStringLiteral("No existe una hoja llamada [Datos]"));
  EXPECT_FALSE(RangoHojaAbierta(libro.get(), hoja, QStringLiteral("Datos"), rango));
  scriptedDialogs().answer(Answer::Ok, QStringLiteral("No hay un libro abierto"));
  EXPECT_FALSE(RangoHojaAbierta(nullptr, hoja, QStringLiteral("Datos"), rango));
  scriptedDialogs().answer(Answer::Ok, QStringLiteral("No se ha especificado una Hoja Valida"));
  EXPECT_FALSE(RangoUsado(nullptr, rango));
}

TEST_F(Libros, AFileThatCannotBeReadIsToldUnlessDebugging) {
  RangoCeldas rango{5, 5, 5, 5};
  const QString missing = dir.filePath(QStringLiteral("no-existe.xlsx"));
  // A file that cannot be opened is told with an error number, and the range keeps the caller's
  // values.
  scriptedDialogs().answer(Answer::Ok, QStringLiteral("Número de Error: 1004\r\nDescripción: "));
  EXPECT_FALSE(LeerRangoLibro(missing, rango, QStringLiteral("Resumen")));
  EXPECT_TRUE(rango == (RangoCeldas{5, 5, 5, 5}));

  // No answer is queued this time: in debug mode the same failure is reported by the return value
  // alone.
  zbt::ui::setDebugMode(true);
  EXPECT_FALSE(LeerRangoLibro(missing, rango, QStringLiteral("Resumen")));
  zbt::ui::setDebugMode(false);
}

TEST_F(Libros, CerrarLibroSavesAndSaysWhetherItCould) {
  auto libro = Workbook::open(path);
  libro->findSheet(QStringLiteral("Resumen"))->setValue(1, 1, QStringLiteral("SALIDA: "));
  EXPECT_TRUE(CerrarLibro(libro.get()));
  // Reads through a second workbook opened from the file, so the value must have reached the disk.
  // The first object is used again below, so CerrarLibro does not delete it.
  EXPECT_EQ(Workbook::open(path)->findSheet(QStringLiteral("Resumen"))->value(1, 1), QVariant(QStringLiteral("SALIDA: ")));

  libro->findSheet(QStringLiteral("Resumen"))->setValue(1, 2, 4501);
  // A folder now takes the place of the file, which makes the save fail without depending on the
  // user's permissions. The cell changed just before gives the workbook something new to save.
  QFile::remove(path);
  ASSERT_TRUE(QDir().mkdir(path));
  EXPECT_FALSE(CerrarLibro(libro.get()));  // no prompt: the caller says "El libro no se guardo"
  EXPECT_FALSE(CerrarLibro(nullptr));
}

}  // namespace
