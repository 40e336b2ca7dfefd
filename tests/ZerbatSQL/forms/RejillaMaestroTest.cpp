// The master window's grid view over a table whose records are approved
// (a definition a user may make of the exit documents, without lines): a
// row the grid saves takes the record toolbar's check of the record's own
// row, so an approved header keeps what it holds, whether it was approved
// before the edit began or by another workstation meanwhile, while a row
// still open to changes is saved.
#include <gtest/gtest.h>

#include <QTest>

#include "VentanaMaestro.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

using zbt::test::CampoDef;
using zbt::ui::Answer;

namespace {

class RejillaMaestro : public zbt::test::SesionMaestro {
 protected:
  QString etiqueta() const override { return QStringLiteral("mrj"); }
};

TEST_F(RejillaMaestro, UnaCabeceraAprobadaNoCambiaPorLaRejilla) {
  Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Mes, Aprobado, Nota) VALUES "
            "('Z-1', 'CT', '1', '2403', 0, 'ABIERTA'), ('Z-2', 'CT', '2', '2403', -1, 'APROBADA ''A'''), "
            "('Z-3', 'CT', '3', '2403', 0, 'SE APRUEBA; --')"});
  const std::vector<CampoDef> campos = {{"IdDocSal", "Texto", "documentossalida", "IdDocSal", "Llave"},
                                        {"Nota", "Texto", "documentossalida", "Nota"}};
  auto v = zbt::test::AbrirMaestro(
      zbt::test::DefinicionMaestro("DOC01", "DOC01", "documentossalida", "IdDocSal",
                                   "SELECT IdDocSal, Nota FROM documentossalida WHERE IdDocSal LIKE 'Z-%' ORDER BY IdDocSal", campos),
      "DOC01", ed_);
  ASSERT_TRUE(v && !v->Cancelado) << Textos().join(" | ").toStdString();
  v->show();
  v->Botones->cmdBD_Click(ComandoBarra::CambiarVista);
  RejillaEsp& r = *v->RejillaEsp1;
  ASSERT_TRUE(r.isVisible());
  ASSERT_EQ(r.Celdas().TextMatrix(1, 1), "Z-1");
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  ASSERT_TRUE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  ASSERT_TRUE(otro->ExecuteSQL("UPDATE documentossalida SET Aprobado = -1 WHERE IdDocSal = 'Z-3'"));
  const struct {
    int fila;
    const char* id;
    bool aprobada;
    std::string queda;
  } casos[] = {{2, "Z-2", true, "APROBADA 'A'"}, {3, "Z-3", true, "SE APRUEBA; --"}, {1, "Z-1", false, "CAMBIO [X]"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id);
    r.Rejilla()->setCurrentIndex(r.Celdas().index(c.fila - 1, 1));
    QTest::keyClicks(r.Rejilla(), QStringLiteral("C"));
    ASSERT_TRUE(r.EditorAbierto());
    QTest::keyClicks(r.EditorAbierto(), QStringLiteral("AMBIO [X]"));
    QTest::keyClick(r.EditorAbierto(), Qt::Key_Return);
    if (c.aprobada) dialogos().answer(Answer::Ok, "Este Documento Ya Fue APROBADO no se puede Modoficar");
    // Left, the row is saved.
    r.Rejilla()->setCurrentIndex(r.Celdas().index(c.fila == 1 ? 1 : 0, 1));
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Uno(QStringLiteral("SELECT Nota FROM documentossalida WHERE IdDocSal = '%1'").arg(c.id)), c.queda);
    if (!c.aprobada) continue;
    EXPECT_EQ(r.Row(), c.fila) << "the row stays in hand";
    r.BtRej_Click(2);
  }
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}

}  // namespace
