// Bookmarks and pictures: unique names, debug mode, keys.
#include <gtest/gtest.h>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/salida/Imagenes.h"
#include "ZbtReportes/salida/Marcadores.h"

namespace zbt::report {
namespace {

// Exercises two keyed collections, bookmarks and pictures, in which names differing only in case
// count as the same and the first entry is kept. A repeated bookmark gives null, or raises error
// 457 when ModoDepuracion is on; a repeated picture is dropped quietly. That switch is shared
// through ajustes(), so the test sets it before each case and turns it off again at the end.
TEST(Marcadores, RepeatedNameIsSkippedOutsideDebugModeAndRaisedInIt) {
  Marcadores m;
  ajustes().ModoDepuracion = false;
  ASSERT_NE(m.AgregarMarcador(QStringLiteral("A"), QStringLiteral("Primero"), QStringLiteral("0"), 1, 0, 0), nullptr);
  EXPECT_EQ(m.AgregarMarcador(QStringLiteral("a"), QStringLiteral("Otra vez"), QStringLiteral("0"), 2, 0, 0), nullptr);
  EXPECT_EQ(m.Count(), 1);
  ajustes().ModoDepuracion = true;
  try {
    m.AgregarMarcador(QStringLiteral("A"), QStringLiteral("Otra vez"), QStringLiteral("0"), 2, 0, 0);
    ADD_FAILURE() << "debug mode lets the error through";
  } catch (const ErrorReporte& e) {
    EXPECT_EQ(e.Number(), 457);
  }
  ajustes().ModoDepuracion = false;
  EXPECT_EQ(m.Item(QStringLiteral("a"))->Descripcion, QStringLiteral("Primero"));
  EXPECT_THROW(m.Item(2), ErrorReporte);
}

TEST(Imagenes, KeysKeepTheFirstPictureAndAnEmptyKeyIsReachedOnlyByPosition) {
  Imagenes im;
  QImage roja(2, 2, QImage::Format_RGB32);
  roja.fill(Qt::red);
  QImage azul(2, 2, QImage::Format_RGB32);
  azul.fill(Qt::blue);
  im.Add(roja, QStringLiteral("Logo"));
  im.Add(azul, QStringLiteral("LOGO"));
  im.Add(azul, QString());
  // The red picture and the one without a key make two; "LOGO" was dropped as a repeat of "Logo".
  // Positions start at 1, so the keyless picture is Item(2).
  EXPECT_EQ(im.Count(), 2);
  EXPECT_EQ(im.Item(QStringLiteral("logo"))->StdImagen.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(im.Item(QString()), nullptr);
  EXPECT_EQ(im.Item(2)->StdImagen.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(im.Item(QStringLiteral("Logo02")), nullptr);
  EXPECT_EQ(im.Item(7), nullptr);
}

}  // namespace
}  // namespace zbt::report
