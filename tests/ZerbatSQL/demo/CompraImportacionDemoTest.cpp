// The demo's two import-purchase windows as the manager makes a new purchase
// in each: the header is saved as an import purchase (type IM) and shown
// again, and the window by boxes brings its import item dialog.
#include <QPushButton>
#include <QTest>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "VentanaModal.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/items/FrmItemsIMP.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"

using zbt::test::ProgramaDemo;
using zbt::ui::Answer;

namespace {

class DemoCompraImp : public ProgramaDemo {
 protected:
  // A new purchase of the supplier, with its note and, when given, the
  // container it comes in.
  frmDocumentosES* Nueva(const QString& titulo, const QString& contenedor = {}) {
    frmDocumentosES* v = zbt::test::AbrirOpcion<frmDocumentosES>(*Menu(), [this] { return Hijas(); }, titulo);
    if (!v) return nullptr;
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    for (int i = 0; i < v->Campos().Count(); ++i) {
      const QString n = v->campo(i).NombreCampo.toLower();
      if (n == "codtercero") v->campo(i).setTexto("860001001E");
      if (n == "nota") v->campo(i).setTexto("Pedido 'B' de Lima; -- {X}\r\nsegunda línea");
      if (n == "contenedor" && !contenedor.isEmpty()) v->campo(i).setTexto(contenedor);
    }
    return v;
  }
  // The save of an import purchase, of type IM: it asks nothing, since the
  // purchase neither costs nor posts (its container costs what arrives in
  // it); the purchase's key.
  QString Guardar(frmDocumentosES& v) {
    v.Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_FALSE(v.Botones->EsNuevo());
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    return v.Botones->IdRS.toString();
  }
  QString Origen(const QString& id) {
    return sql_->scalar("SELECT CONCAT_WS('|', TipoDocumento, OrigenCompra) FROM documentosentrada WHERE IdDocEnt = '" + id + "'")
        .value_or("<ninguno>");
  }
};

TEST_F(DemoCompraImp, UnaCompraNuevaQuedaComoImportadaYSeVuelveAMostrar) {
  Entrar("GERENTE");
  frmDocumentosES* v = Nueva(QStringLiteral("Compras de Importacion"));
  ASSERT_TRUE(v);
  const QString id = Guardar(*v);
  EXPECT_EQ(sql_->scalar("SELECT IdDocEnt FROM documentosentrada WHERE Nota LIKE 'Pedido ''B'' de Lima%'"), id)
      << "the window shows the purchase it saved";
  EXPECT_EQ(Origen(id), "IM|IMP");
}

// The window carries the purchase's container: given, it is stored.
TEST_F(DemoCompraImp, LaCompraLlevaSuContenedor) {
  Entrar("GERENTE");
  frmDocumentosES* v = Nueva(QStringLiteral("Compras de Importacion"), QStringLiteral("IMP-2401"));
  ASSERT_TRUE(v);
  const QString id = Guardar(*v);
  EXPECT_EQ(sql_->scalar("SELECT CONCAT_WS('|', OrigenCompra, Contenedor) FROM documentosentrada WHERE IdDocEnt = '" + id + "'"),
            "IMP|IMP-2401");
  EXPECT_FALSE(dialogos().pending());
}

TEST_F(DemoCompraImp, LaCompraPorCajasAbreSuDialogoDeItems) {
  Entrar("GERENTE");
  frmDocumentosES* v = Nueva(QStringLiteral("Compras de Importacion por Cajas"));
  ASSERT_TRUE(v);
  bool visto = false;
  zbt::test::AlMostrarse<FrmItemsIMP> dialogo([&](FrmItemsIMP& d) {
    visto = true;
    QTest::mouseClick(d.cmdBD[8], Qt::LeftButton);
  });
  QTest::mouseClick(v->CmdItems, Qt::LeftButton);
  EXPECT_TRUE(visto && dialogo.mostrada());
  EXPECT_EQ(Origen(v->Botones->IdRS.toString()), "FC|IMP");
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
}

}  // namespace
