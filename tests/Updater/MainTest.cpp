/*
 * Drives the updater's window with simulated clicks and reads the outcome from its widgets. The
 * first test goes through the options in order, since the folder chosen in the first is the one
 * the later ones install into and start from. The second opens the window on the build's own
 * package with no saved path. Both show the window and wait for it to be exposed before they check
 * it.
 */
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "Esperar.h"
#include "EntornoUpdater.h"
#include "Updater/Main.h"
#include "platform/ui/Twips.h"

using namespace zbt::test;
using Main_ = EntornoUpdater;

namespace {

// Returns the rows in order, so a test can compare the whole list at once and notice an extra or
// misplaced message.
QStringList Lineas(const QListWidget& lista) {
  QStringList out;
  for (int i = 0; i < lista.count(); ++i) out << lista.item(i)->text();
  return out;
}

}  // namespace

// The whole window, offscreen: the three options clicked in the order the
// release notes give them.
TEST_F(Main_, TheThreeOptionsInTheirOrder) {
  const QString p = ruta("programa {X}");
  ASSERT_TRUE(QDir().mkpath(p));
  // Saved with blanks around it before the window is built; the first message must show the path
  // without them.
  FijarRutaPrograma(" " + p + " ");
  auto entradas = EntradasSustitutas(ZBT_SUSTITUTO_BIEN);
  // Declared before the window, so it is destroyed after it.
  PaqueteInstalacion paquete(ArmarPaquete(entradas));
  Main w(paquete, actualizador());
  w.resize(900, 640);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, zbt::test::kEsperaMs));

  EXPECT_EQ(w.windowTitle(), "ZerbatSQL Updater");
  EXPECT_EQ(Lineas(*w.LblRes), QStringList{"Ruta de ZerbatSQL: " + p});
  EXPECT_TRUE(w.cmdRegistrar->isEnabled());
  EXPECT_TRUE(w.rtbNotas->toPlainText().contains("Notas"));
  // Means something only once the window is shown, since a child of a hidden window is never
  // visible.
  EXPECT_FALSE(w.Combo1->isVisible());
  EXPECT_EQ(w.Combo1->count(), 6);
  EXPECT_EQ(w.Combo1->currentIndex(), -1);
  EXPECT_EQ(w.Label1(2)->text(), "Registrar Componentes");
  // The label indexes have a gap: 0 and 2 exist, 1 does not.
  EXPECT_EQ(w.Label1(1), nullptr);

  const QString otra = ruta("otra; -- 'x'");
  // The answer of the save dialog is queued before the click that opens it.
  scriptedDialogs().savePath(otra + "/ZerbatSQL");
  QTest::mouseClick(w.CmdExaminar, Qt::LeftButton);
  EXPECT_EQ(w.Label1(0)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(w.Secuencia().CarpetaPrograma, otra + "/");
  // The one chosen file sets both folders, each ending in a separator.
  EXPECT_EQ(w.Secuencia().CarpetaSistema, otra + "/");

  QTest::mouseClick(w.cmdRegistrar, Qt::LeftButton);
  EXPECT_EQ(w.Label1(2)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  // Blue marks the option in use, so the earlier label has to return to black.
  EXPECT_EQ(w.Label1(0)->palette().color(QPalette::WindowText), QColor(Qt::black));
  // The option's icon shows faintly behind the labels: near the button face, not equal to it.
  const QImage fondo = w.picIcon2->pixmap().toImage();
  const QColor cara = w.palette().color(QPalette::Button);
  const QColor tenue = fondo.pixelColor(30 + 64, 10 + 64);
  // Checked from both sides: a different colour proves something was drawn, and a green value
  // within 25 proves it is faint.
  EXPECT_NE(tenue, cara);
  EXPECT_LE(std::abs(tenue.green() - cara.green()), 25);
  // Messages pile up, so the line shown at the start is still first. The chosen folder now appears
  // in the others.
  EXPECT_EQ(Lineas(*w.LblRes),
            (QStringList{"Ruta de ZerbatSQL: " + p, "Ruta del Sistema: " + otra + "/ZerbatSQL",
                         "Actualizó: " + otra + "/ZerbatSQL", "libZbtReport355.so se Registro Correctamente...",
                         "TIPOFDAY.TXT se Instaló Correctamente"}));

  QTest::mouseClick(w.cmdEjecutar, Qt::LeftButton);
  // Only the last row is read; its line break is part of the one item.
  EXPECT_EQ(w.LblRes->item(w.LblRes->count() - 1)->text(),
            "El programa se inicio correctamente desde :\r\n" + otra + "/ZerbatSQL");

  // The message list sits under the frame and takes the rest of the window.
  EXPECT_GT(w.LblRes->geometry().top(), w.rtbNotas->parentWidget()->geometry().bottom());
  // QRect's bottom is the last row inside the rectangle, hence the - 1; the 120 twips are the
  // margin left below the list.
  EXPECT_EQ(w.LblRes->geometry().bottom(), w.height() - zbt::ui::twipsToPixels(120) - 1);

  // A picture is saved only when the variable names a folder, so ordinary runs write none.
  if (const QByteArray carpeta = qgetenv("ZBT_CAPTURAS"); !carpeta.isEmpty())
    w.grab().save(QDir(QString::fromLocal8Bit(carpeta)).filePath("updater_main.png"));
}

// The build's package carries the release notes the window shows.
TEST_F(Main_, ShowsTheReleaseNotesOfTheBuildsPackage) {
  PaqueteInstalacion paquete(ZBT_PAQUETE_BUILD);
  Main w(paquete, actualizador());
  w.resize(900, 640);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, zbt::test::kEsperaMs));
  EXPECT_TRUE(w.rtbNotas->toPlainText().contains("Registrar Componentes"));
  // The fixture's fresh settings hold no program path, so the message names the updater's own
  // folder.
  EXPECT_EQ(Lineas(*w.LblRes), QStringList{"No hay ruta previa: " + actualizador()});
  if (const QByteArray carpeta = qgetenv("ZBT_CAPTURAS"); !carpeta.isEmpty())
    w.grab().save(QDir(QString::fromLocal8Bit(carpeta)).filePath("updater_notas.png"));
}
