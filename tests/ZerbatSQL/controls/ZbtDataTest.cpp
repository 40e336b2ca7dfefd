// The navigator bar over recordsets of a scratch company's exit-document item
// rows: moves, refusals past the ends, typed positions, the delete and its
// failure, the requests to the host and the layout under a scale factor.
#include <gtest/gtest.h>

#include <QTest>

#include "SesionEmpresa.h"
#include "TextosCortados.h"
#include "ZerbatSQL/controls/ZbtData.h"
#include "ZerbatSQL/documents/RegistroDocumentos.h"
#include "platform/ui/StatusBar.h"

using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

namespace {

constexpr const char* kConsulta = "SELECT IdSalida, Item FROM itemssalidas WHERE DocRelacionado = 'D1' ORDER BY Item";

class ZbtDataTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("nav"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::ui::setStatusSink([this](const QString& texto, int panel) { estado_ = QString::number(panel) + ":" + texto; });
    // The item rows' delete statement, as the start-up installs it.
    RegistrarComportamientosDocumentos();
    bar_.ED = &ed_;
    bar_.setPermitirEliminar(true);
  }
  void TearDown() override {
    zbt::ui::setStatusSink({});
    SesionEmpresa::TearDown();
  }

  // n item rows of document D1; row 3's key holds a quote and the comment marker.
  void Filas(int n) {
    QStringList s;
    for (int i = 1; i <= n; ++i) {
      const QString id = i == 3 ? QStringLiteral("S-0'3 --") : QStringLiteral("S-%1").arg(i, 2, 10, QChar('0'));
      s << QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Item) VALUES ('%1', 'D1', %2)")
               .arg(QString(id).replace("'", "''"))
               .arg(i);
    }
    Preparar(s);
    auto rs = ed_.OpenRS(QString::fromLatin1(kConsulta));
    ASSERT_TRUE(rs) << ed_.LastErrorDesc().toStdString();
    bar_.setRecordSet(rs);
    rs->moveFirst();
  }
  qint64 Posicion() const { return bar_.RecordSet()->absolutePosition(); }
  QString Id() const { return bar_.RecordSet()->value(u"IdSalida").toString(); }
  QString Contar() { return sql_->scalar("SELECT COUNT(*) FROM itemssalidas").value_or("?"); }
  void Teclear(const QString& texto) {
    bar_.CajaPosicion()->clear();
    QTest::keyClicks(bar_.CajaPosicion(), texto);
  }

  ZbtData bar_;
  QString estado_;
};

TEST_F(ZbtDataTest, MovesAndRefusesStepsPastTheEnds) {
  Filas(10);
  // SeMovio comes once the boxes show the new position.
  QStringList vistos;
  QObject::connect(&bar_, &ZbtData::SeMovio, [&] { vistos << bar_.CajaPosicion()->text(); });
  struct Paso {
    int boton;
    qint64 antes, despues;
  };
  // Previous on row 1 and next on the last row stay put.
  for (const Paso& p : {Paso{1, 1, 1}, Paso{2, 1, 2}, Paso{3, 2, 10}, Paso{2, 10, 10}, Paso{1, 10, 9}, Paso{0, 9, 1}}) {
    ASSERT_EQ(Posicion(), p.antes);
    bar_.CmdMove_Click(p.boton);
    EXPECT_EQ(Posicion(), p.despues) << "button " << p.boton;
  }
  EXPECT_EQ(vistos, QStringList({"2", "10", "9", "1"}));
  EXPECT_EQ(estado_, "1:Registro: 1 de 10");
  bar_.RecordSet()->setAbsolutePosition(3);
  EXPECT_EQ(estado_, "1:Registro: 3 de 10");
  EXPECT_EQ(bar_.CajaPosicion()->text(), "3");
  EXPECT_EQ(bar_.CajaTotal()->text(), "10");
  // Next pressed after the last row: first to row 1, then one step.
  bar_.RecordSet()->moveLast();
  bar_.RecordSet()->moveNext();
  EXPECT_EQ(bar_.CajaPosicion()->text(), "-3");
  bar_.CmdMove_Click(2);
  EXPECT_EQ(Posicion(), 2);
}

TEST_F(ZbtDataTest, TypedPositionJumpsAndLettersAreSwallowed) {
  Filas(10);
  bar_.RecordSet()->setAbsolutePosition(4);
  struct Caso {
    QString tecleado;
    qint64 posicion;
    QString caja;
  };
  for (const Caso& c : {Caso{"7", 7, "7"}, Caso{"12", 7, "7"}, Caso{"0", 7, "7"}, Caso{"1x0", 10, "10"},
                        Caso{"a-;'", 10, "10"}}) {
    Teclear(c.tecleado);
    QTest::keyClick(bar_.CajaPosicion(), Qt::Key_Return);
    EXPECT_EQ(Posicion(), c.posicion) << c.tecleado.toStdString();
    EXPECT_EQ(bar_.CajaPosicion()->text(), c.caja) << c.tecleado.toStdString();
  }
  bar_.setRecordSet(nullptr);
  Teclear("5");
  EXPECT_EQ(bar_.CajaPosicion()->text(), "05");
}

TEST_F(ZbtDataTest, DeleteRemovesTheRowWhoseKeyHoldsAQuoteAndLandsOnTheNext) {
  Filas(5);
  int despues = 0;
  QObject::connect(&bar_, &ZbtData::AfterDelete, [&](bool&) { ++despues; });
  bar_.RecordSet()->setAbsolutePosition(3);
  ASSERT_EQ(Id(), "S-0'3 --");
  scriptedDialogs().answer(Answer::Yes, "eliminar el registro seleccionado");
  bar_.CmdMove_Click(4);
  EXPECT_EQ(scriptedDialogs().prompts().back().title, "Advertencia");
  EXPECT_EQ(Contar(), "4");
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM itemssalidas WHERE IdSalida = 'S-0''3 --'").value_or("?"), "0");
  EXPECT_EQ(Posicion(), 3);
  EXPECT_EQ(Id(), "S-04");
  EXPECT_EQ(estado_, "1:Registro: 3 de 4");
  EXPECT_EQ(despues, 1);

  // The last row: lands on the new last row.
  bar_.RecordSet()->moveLast();
  scriptedDialogs().answer(Answer::Yes);
  bar_.CmdMove_Click(4);
  EXPECT_EQ(Contar(), "3");
  EXPECT_EQ(estado_, "1:Registro: 3 de 3");

  // No changes nothing.
  scriptedDialogs().answer(Answer::No);
  bar_.CmdMove_Click(4);
  EXPECT_EQ(Contar(), "3");
  EXPECT_EQ(despues, 2);
}

TEST_F(ZbtDataTest, DeletingTheOnlyRowLeavesAnEmptyRecordsetAndTheBoxesAsTheyWere) {
  Filas(1);
  int despues = 0;
  QObject::connect(&bar_, &ZbtData::AfterDelete, [&](bool&) { ++despues; });
  scriptedDialogs().answer(Answer::Yes);
  bar_.CmdMove_Click(4);
  ASSERT_TRUE(bar_.RecordSet());
  EXPECT_EQ(bar_.RecordSet()->recordCount(), 0);
  EXPECT_EQ(bar_.CajaPosicion()->text(), "1");
  EXPECT_EQ(bar_.CajaTotal()->text(), "1");
  EXPECT_EQ(despues, 1);
}

TEST_F(ZbtDataTest, AFailedDeleteShowsItsMessageAndChangesNothing) {
  Filas(3);
  bar_.RecordSet()->setAbsolutePosition(2);
  int despues = 0;
  QObject::connect(&bar_, &ZbtData::AfterDelete, [&](bool&) { ++despues; });
  Preparar({"CREATE TRIGGER no_borrar BEFORE DELETE ON itemssalidas FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fila protegida'"});
  auto antes = bar_.RecordSet();
  scriptedDialogs().answer(Answer::Yes).answer(Answer::Ok, "No se pudo eliminar el registro\r\n");
  bar_.CmdMove_Click(4);
  EXPECT_TRUE(scriptedDialogs().prompts().back().text.contains("fila protegida"));
  EXPECT_EQ(Contar(), "3");
  EXPECT_EQ(bar_.RecordSet(), antes);
  EXPECT_EQ(Posicion(), 2);
  EXPECT_EQ(despues, 0);
}

TEST_F(ZbtDataTest, AddAndExportAskTheHost) {
  QStringList pide;
  QObject::connect(&bar_, &ZbtData::SolicitarAccion, [&](QString& accion, bool&) { pide << accion; });
  bar_.CmdMove_Click(5);  // no recordset: add still asks
  bar_.CmdMove_Click(6);  // nothing to export
  EXPECT_EQ(pide, QStringList({"ADD"}));
  Filas(2);
  bar_.CmdMove_Click(6);
  EXPECT_EQ(pide, QStringList({"ADD", "EXPORTAR"}));
}

TEST(ZbtDataLayout, SizesUnderTheScaleFactorAndPermissions) {
  ZbtData bar;
  bar.setPermitirImprimir(true);
  EXPECT_FALSE(bar.Boton(6)->isHidden());  // shown at once, before any layout
  bar.setPermitirImprimir(false);
  EXPECT_TRUE(bar.Boton(6)->isHidden());

  bar.AjustarTamaño();
  EXPECT_EQ(bar.TamañoTwips(), QSize(2390, 380));
  for (int i = 4; i < 7; ++i) {
    if (i == 4) bar.setPermitirEliminar(true);
    if (i == 5) bar.setPermitirAdicionar(true);
    if (i == 6) bar.setPermitirImprimir(true);
  }
  bar.AjustarTamaño();
  EXPECT_EQ(bar.TamañoTwips(), QSize(3380, 380));
  // Buttons 0, 1, the boxes, the label, buttons 2 to 6 in the order they stand.
  const int orden[] = {0, 1, 7, 8, 9, 2, 3, 4, 5, 6};
  const int lefts[] = {30, 360, 690, 1080, 1310, 1700, 2030, 2360, 2690, 3020};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(bar.PosicionTwips(orden[k]).left(), lefts[k]) << "control " << orden[k];

  bar.setFactorEscala(1.5f);
  bar.AjustarTamaño();
  EXPECT_EQ(bar.TamañoTwips().height(), 570);
  EXPECT_EQ(bar.PosicionTwips(0), QRect(30, 30, 450, 480));
  EXPECT_EQ(bar.PosicionTwips(7).width(), 540);
  EXPECT_EQ(bar.PosicionTwips(9).width(), 540);
  EXPECT_EQ(bar.PosicionTwips(8).width(), 300);
  EXPECT_EQ(bar.PosicionTwips(1).left(), 30 + 450 + 30);

  // Fitting to a parent ends with the plain layout, which every size change runs.
  bar.Encajar(9000);
  EXPECT_EQ(bar.TamañoTwips().height(), 570);
  EXPECT_EQ(bar.PosicionTwips(0), QRect(30, 30, 450, 480));

  // Delete, add and export show a picture each, with no caption; its grey surround stays transparent.
  bar.show();
  const QRgb marca[] = {qRgb(200, 30, 30), qRgb(20, 140, 40), qRgb(30, 90, 200)};
  for (int i = 4; i < 7; ++i) {
    ZbtButton* b = bar.Boton(i);
    EXPECT_TRUE(b->Caption().isEmpty());
    ASSERT_FALSE(b->PictureNormal().isNull()) << i;
    const QImage& s = b->Superficie();
    bool color = false, gris = false;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) {
        color |= (s.pixel(x, y) & 0xFFFFFF) == (marca[i - 4] & 0xFFFFFF);
        gris |= (s.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0;
      }
    EXPECT_TRUE(color) << i;
    EXPECT_FALSE(gris) << i;
  }
}

// The separator between the position and the count shows whole at every
// scale a host gives the bar (the counter window scales it to its room), in
// the plain layout and fitted to a parent: a smaller type where the scaled
// label is too narrow for its own, the smallest where nothing holds it.
TEST(ZbtDataLayout, TheSeparatorShowsWholeAtEveryScale) {
  ZbtData bar;
  bar.show();
  auto* separador = bar.findChild<QLabel*>();
  ASSERT_TRUE(separador);
  int reducida = 0;
  for (int centesimas = 30; centesimas <= 300; centesimas += 5) {
    SCOPED_TRACE(centesimas);
    bar.setFactorEscala(centesimas / 100.0f);
    bar.AjustarTamaño();
    EXPECT_EQ(zbt::test::AjusteCortado(*separador, "ZbtData"), QString());
    reducida += separador->font().pointSizeF() < bar.font().pointSizeF();
    bar.Encajar(9000);
    EXPECT_EQ(zbt::test::AjusteCortado(*separador, "ZbtData"), QString());
  }
  EXPECT_GT(reducida, 0) << "the smaller scales fit the type";
}

}  // namespace
