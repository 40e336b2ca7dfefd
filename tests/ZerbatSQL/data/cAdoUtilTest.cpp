/*
 * Moves pictures between image files, database fields and QImage through cAdoUtil, and checks its
 * helpers for record position and name case. The fixture creates one company row with a NULL logo
 * and points the application path at a temporary folder, where leftover temporary files can be
 * counted. A field changed by a Put call reaches the table when the recordset is updated, so the
 * round trip reopens it before reading. The last test depends on the user name set on ed_.
 */
#include "ZerbatSQL/data/cAdoUtil.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "EntornoPrueba.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/recordset/AdoTypes.h"

using zbt::test::scriptedDialogs;

namespace {

// A BMP picture of noise; with relleno the file is padded to a whole number
// of 1024-byte pieces (readers ignore bytes after the picture).
QByteArray Imagen(int lado, bool relleno) {
  QImage img(lado, lado, QImage::Format_RGB32);
  // Random pixels make a lost, repeated or swapped piece show up in the comparison, which a plain
  // colour could hide.
  for (int y = 0; y < lado; ++y)
    for (int x = 0; x < lado; ++x) img.setPixel(x, y, QRandomGenerator::global()->generate());
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "BMP");
  // Fills up to the next multiple of 1024: 3126 bytes leave a remainder of 54 and get 970 more,
  // giving 4096. A size that is already a multiple gets a whole extra piece and remains one.
  if (relleno) bytes.append(QByteArray(1024 - bytes.size() % 1024, '\0'));
  return bytes;
}

class Imagenes : public zbt::test::PruebaConEntorno {
 protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Set before the tests use cAdoUtil, so that temporary files made under the application path
    // land in the folder that Temporales searches.
    zbt::basic::sistemaArchivos().setRutaApp(dir_.path());
    zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE empresas (Id INT PRIMARY KEY, Logo LONGBLOB)"),
                              QStringLiteral("INSERT INTO empresas VALUES (1, NULL)")});
  }
  // Reuses one file name, and opening for writing truncates it, so the path returned holds just
  // the latest bytes.
  QString Escribir(const QByteArray& bytes) {
    const QString ruta = dir_.filePath(QStringLiteral("logo.bmp"));
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return ruta;
  }
  zbt::recordset::RecordsetPtr Abrir() { return ed_.OpenRS(QStringLiteral("SELECT * FROM empresas"), 2); }
  QStringList Temporales() const { return QDir(dir_.path()).entryList({QStringLiteral("*.tmp")}); }

  QTemporaryDir dir_;
};

// Sizes with and without a short first piece, up to a picture of 1 MB,
// stored piecewise, saved to the database and read back whole.
TEST_F(Imagenes, LargePicturesRoundTripThroughTheDatabase) {
  struct Caso {
    int lado;
    bool relleno;
  };
  // The sizes cover a file with a remainder, one of whole pieces and a large one. At three bytes a
  // pixel, 592 by 592 takes 1,051,392 bytes, just above the 1,048,576 required after the loop.
  for (const Caso& c : {Caso{25, false}, Caso{32, true}, Caso{592, false}}) {
    const int lado = c.lado;
    const QByteArray bytes = Imagen(lado, c.relleno);
    EXPECT_EQ(bytes.size() % 1024 == 0, c.relleno);
    {
      // This recordset ends with the block. The next one is opened afresh, so its bytes come from
      // the database and not from the edited row.
      const auto rs = Abrir();
      cAdoUtil().PutLargeImageInField(rs->field(QStringLiteral("Logo")), Escribir(bytes));
      rs->update();
    }
    const auto rs = Abrir();
    EXPECT_EQ(rs->value(QStringLiteral("Logo")).toByteArray(), bytes) << lado;
    bool ok = false;
    const QImage leida = cAdoUtil().GetLargeImageFromField(rs->field(QStringLiteral("Logo")), ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(leida.size(), QSize(lado, lado));
    // Both sides are brought to one pixel format, since a decoded image need not have the format
    // it was created with.
    EXPECT_EQ(leida.convertToFormat(QImage::Format_RGB32), QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32));
  }
  EXPECT_GE(Abrir()->field(QStringLiteral("Logo")).actualSize(), 1024 * 1024);
  EXPECT_TRUE(Temporales().isEmpty());
}

TEST_F(Imagenes, SmallPicturesAndFailures) {
  const auto rs = Abrir();
  auto logo = rs->field(QStringLiteral("Logo"));

  // The logo is still NULL here. GetImageFromField tells the user about it, for which the one
  // answer is queued, while GetLargeImageFromField reports it through ok.
  scriptedDialogs().answer(zbt::ui::Answer::Ok, QStringLiteral("ERROR: "));
  EXPECT_TRUE(cAdoUtil().GetImageFromField(logo).isNull());
  bool ok = true;
  EXPECT_TRUE(cAdoUtil().GetLargeImageFromField(logo, ok).isNull());
  EXPECT_FALSE(ok);

  // An empty file is no failure: the field simply ends up without bytes.
  cAdoUtil().PutImageInField(logo, Escribir({}));
  EXPECT_EQ(logo.value().toByteArray(), QByteArray());

  QImage img(7, 5, QImage::Format_RGB32);
  img.fill(Qt::red);
  cAdoUtil().PutPictureInField(logo, img);
  EXPECT_EQ(cAdoUtil().GetImageFromField(logo).pixel(3, 2), QColor(Qt::red).rgb());

  scriptedDialogs().answer(zbt::ui::Answer::Ok, QStringLiteral("ERROR: "));
  // A missing file is told to the user, and the check after it makes sure that the failed call
  // leaves no temporary file behind.
  cAdoUtil().PutImageInField(logo, dir_.filePath(QStringLiteral("falta.bmp")));
  EXPECT_TRUE(Temporales().isEmpty());
}

TEST_F(Imagenes, RecordLocation) {
  const auto rs = ed_.OpenRS(QStringLiteral("SELECT * FROM empresas"));
  EXPECT_EQ(cAdoUtil().RecordLocation(rs, QStringLiteral("Registro ")), QStringLiteral("Registro 1 de 1"));
  // The only row is passed, so there is no current record and the text is empty, prefix included.
  // A null recordset is told apart by "VOID".
  rs->moveNext();
  EXPECT_EQ(cAdoUtil().RecordLocation(rs, QStringLiteral("Registro ")), QString());
  EXPECT_EQ(cAdoUtil().RecordLocation(nullptr, QStringLiteral("Registro ")), QStringLiteral("VOID"));
}

TEST_F(Imagenes, TableAndProcedureNamesInLowerCaseOnlyForRoot) {
  zbt::test::Preparar(ed_, {QStringLiteral("CREATE PROCEDURE Recalcular() SELECT 1")});
  const QString texto = QStringLiteral("SELECT * FROM [EMPRESAS]; CALL [RECALCULAR]; [OTRA]");
  QString t = texto;
  ed_.setZbtUsuario(QStringLiteral("admin"));
  // For a user other than root the text comes back as it was, although both names exist in the
  // database.
  EXPECT_EQ(cAdoUtil(ed_).AjustarNombresBD(t, QStringLiteral("[")), texto);
  ed_.setZbtUsuario(QStringLiteral("root"));
  // The second argument is the mark around the names, here a bar instead of a bracket. The table
  // and the procedure become lower case, while OTRA matches neither and stays. The text is changed
  // in place as well as returned, so t must be set again for this case.
  t = QStringLiteral("SELECT * FROM |EMPRESAS|; CALL |RECALCULAR|; |OTRA|");
  EXPECT_EQ(cAdoUtil(ed_).AjustarNombresBD(t, QStringLiteral("|")),
            QStringLiteral("SELECT * FROM |empresas|; CALL |recalcular|; |OTRA|"));
  EXPECT_EQ(t, QStringLiteral("SELECT * FROM |empresas|; CALL |recalcular|; |OTRA|"));
}

}  // namespace
