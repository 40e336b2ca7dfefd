/*
 * Checks how a text block with a [VERSIONES] section becomes the version data that Programa()
 * returns, and how the splash window shows it. LeerBloqueVersion reads the shipped block when
 * called without an argument and the given text otherwise, which lets odd shapes be tried. The
 * result is shared by the whole program, so the cases reset it between blocks, and the splash test
 * loads it before it creates the window.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "Esperar.h"
#include "EntornoShell.h"
#include "ZerbatSQL/shell/BloqueVersion.h"
#include "ZerbatSQL/contexto/Recursos.h"
#include "ZerbatSQL/shell/frmSplash.h"
#include "platform/text/TextFile.h"

using BloqueVersion_ = EntornoShell;

TEST_F(BloqueVersion_, TheShippedBlockGivesTheVersionGlobals) {
  ASSERT_TRUE(LeerBloqueVersion());
  const auto& g = Programa();
  EXPECT_EQ(g.VersionPrograma, "3.5.5");
  EXPECT_EQ(g.ComentarioVersion, "Estable");
  EXPECT_TRUE(g.VersionEjecutable.startsWith("3.5.5")) << g.VersionEjecutable.toStdString();
  EXPECT_TRUE(g.VersionBaseDatos.startsWith("3.5.5"));
  EXPECT_EQ(g.NombreTablaForms, "forms350");
  EXPECT_EQ(g.NombreTablaReportes, "rpts350");
  EXPECT_EQ(g.NombreTablaVistas, "vistas350");
  EXPECT_EQ(g.NombreTablaScript, "script350");
  EXPECT_FALSE(g.DireccionSoporte.isEmpty());
  EXPECT_TRUE(g.FechaEjecutable.isValid());
  // The resource keeps its CR LF line ends and the field separator.
  QByteArray bytes;
  ASSERT_TRUE(LeerRecursoBytes(bytes, "version", "configapp"));
  EXPECT_TRUE(bytes.contains("\r\n"));
  // A missing resource is reported by the return value here, while the text form below just gives
  // an empty string.
  EXPECT_FALSE(LeerRecursoBytes(bytes, "NOEXISTE", "CONFIGAPP"));
  EXPECT_EQ(LeerRecursoTexto("NOEXISTE", "CONFIGAPP"), "");
}

TEST_F(BloqueVersion_, BlocksOfOtherShapes) {
  // This sign ends the value within a line: "4.0.1 ¬ 0" gives version 4.0.1, and the rest does not
  // reach it.
  const QString sep = QString(QChar(0x00AC));
  struct Caso {
    QString texto;
    bool ok;
    QString version, comentario, tablaForms;
    QDate fecha;
  } casos[] = {
      {"[versiones]\r\nEjecutable = 4.0.1 " + sep + " 0\r\n[FINSECCION]", true, "4.0.1", "", "forms35", QDate(2010, 11, 5)},
      {"[VERSIONES]\r\nEjecutable = 4.1\r\nTablaForms = f41\r\nFechaEXE = 03/02/2024\r\n[FINSECCION]", true, "4.1", "",
       "f41", QDate(2024, 2, 3)},
      {"[VERSIONES]\r\n[FINSECCION]\r\n[NOTAS]\r\nx\r\n[FINSECCION]", false, "", "", "", {}},
      {"", false, "", "", "", {}},
  };
  for (const auto& c : casos) {
    // Without the reset, a value from the case before could pass for a default, such as forms35 or
    // 5 November 2010 in the first case.
    ReiniciarPrograma();
    if (!c.ok)
      dialogos().answer(zbt::ui::Answer::Ok,
                        "Hay un error en las variables relacionadas con la Version. Consulte a Soporte Tecnico");
    // A [VERSIONES] section with no lines fails just as an empty text does, even when another
    // section follows it.
    EXPECT_EQ(LeerBloqueVersion(c.texto), c.ok) << c.texto.toStdString();
    if (!c.ok) {
      EXPECT_EQ(dialogos().prompts().last().title, "Error inesperado");
      continue;
    }
    EXPECT_EQ(Programa().VersionPrograma, c.version);
    EXPECT_EQ(Programa().ComentarioVersion, c.comentario);
    EXPECT_EQ(Programa().NombreTablaForms, c.tablaForms);
    // Dates in the block are read day first, so 03/02/2024 is 3 February.
    EXPECT_EQ(Programa().FechaEjecutable, c.fecha);
  }
}

TEST_F(BloqueVersion_, TheSplashShowsTheVersionAndTheNotes) {
  ASSERT_TRUE(LeerBloqueVersion());
  // A fixed date makes the expected label text independent of the date in the shipped block.
  Programa().FechaEjecutable = QDate(2010, 11, 5);
  frmSplash w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, zbt::test::kEsperaMs));
  EXPECT_EQ(w.findChild<QLabel*>("lblVersion")->text(), "Version 3.5.5");
  EXPECT_EQ(w.findChild<QLabel*>("lblComentario")->text(), "Estable");
  EXPECT_EQ(w.findChild<QLabel*>("LblFecha")->text(), "Fecha de compilación: 05/nov/2010");

  // "Notas versión" finds [NOTAS] by the name [Notas].
  dialogos().closeText("Descripcion");
  // The click runs its handler before it returns, so the closing of the text window is scripted
  // beforehand.
  w.findChild<QPushButton*>("cmdNotas")->click();
  EXPECT_EQ(dialogos().prompts().last().title, "");

  // A double click on the product picture goes through tmp/nv.txt.
  dialogos().closeText("Descripcion");
  QTest::mouseDClick(w.findChild<QLabel*>("ImgProd(0)"), Qt::LeftButton);
  EXPECT_EQ(dialogos().prompts().last().title, "Notas Version");
  EXPECT_TRUE(zbt::text::readTextFile(ruta("tmp/nv.txt")).contains("[VERSIONES]"));

  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}
