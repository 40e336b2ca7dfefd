// The cost tools of the purchases window (panel 4), on the purchase
// definition with the tools the program carries: the reversal of the cost
// marks, alone and inside a transaction already open, and the sale-price
// review of two purchases in turn, each window told its own purchase.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "SesionEmpresa.h"
#include "SesionGerente.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"

namespace {

using zbt::ui::Answer;

class HerramientasCosteoTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("hco"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SesionGerente(SesionActual(), ed_);
    Preparar({"INSERT INTO terceros (IdTercero, Nombre) VALUES ('900777888E', 'PROVEEDOR ''{X}''; --')",
              "INSERT INTO productos (IdProd, NomProd) VALUES ('A1', 'CINTA'), ('A2', 'LLAVE [X]'), ('B1', 'BROCA')",
              "INSERT INTO preciob (CodProducto, PrecioVenta01) VALUES ('A1', 100), ('A2', 200), ('B1', 300)",
              "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, Fecha) VALUES "
              "('01-7', 'FC', '7', '900777888E', CURDATE()), ('01-8', 'FC', '8''; --', '900777888E', CURDATE())",
              "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, AfectoCosto) VALUES "
              "('01-7-1', '01-7', 1, 'A1', 1, 10, -1), ('01-7-2', '01-7', 2, 'A2', 1, 10, -1), "
              "('01-8-1', '01-8', 1, 'B1', 1, 10, -1)"});
    RegistrarAreas();
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
    ConectarAplicacion(*Programa().Aplicacion);
    QString id = QStringLiteral("-1"), prg, codigo = QStringLiteral("P0210");
    ASSERT_TRUE(Programa().Aplicacion->AddForm(id, prg, codigo));
    v_.reset(qobject_cast<frmDocumentosES*>(CrearVentana(QStringLiteral("frmDocumentosES"), zbt::test::ContextoLanzador(ed_))));
    ASSERT_TRUE(v_ && !v_->Cancelado);
    v_->resize(1200, 800);
    v_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v_.get()));
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<frmMaestro*>(w)) delete w;
    v_.reset();
    SesionEmpresa::TearDown();
  }
  void Pulsar(const char* boton) {
    auto* b = qobject_cast<QPushButton*>(v_->Marcos().Control(boton));
    ASSERT_TRUE(b && b->isVisible()) << boton;
    b->click();
  }
  QString Marcas() { return Valor("SELECT GROUP_CONCAT(AfectoCosto ORDER BY IdEntrada) FROM itemsentradas"); }

  std::unique_ptr<frmDocumentosES> v_;
};

TEST_F(HerramientasCosteoTest, RevertirCosteo) {
  ASSERT_EQ(v_->Botones->IdRS.toString(), "01-7");
  dialogos().answer(Answer::Ok, "Proceso terminado");
  Pulsar("cmdRevCosteo");
  EXPECT_EQ(Marcas(), "0,0,-1");

  // Inside a transaction already open it is part of it: that transaction's
  // rollback takes it back.
  Preparar({"UPDATE itemsentradas SET AfectoCosto = -1"});
  ASSERT_TRUE(ed_.BEGIN());
  dialogos().answer(Answer::Ok, "Proceso terminado");
  Pulsar("cmdRevCosteo");
  EXPECT_EQ(ValorSesion("SELECT GROUP_CONCAT(AfectoCosto ORDER BY IdEntrada) FROM itemsentradas"), "0,0,-1");
  ASSERT_TRUE(ed_.ROLLBACK());
  EXPECT_EQ(Marcas(), "-1,-1,-1");
}

TEST_F(HerramientasCosteoTest, PreciosDeVentaDeDosCompras) {
  const auto ventanas = [] {
    QList<frmMaestro*> l;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<frmMaestro*>(w); m && m->isVisible()) l << m;
    return l;
  };
  const auto productos = [](frmMaestro* m) {
    QStringList l;
    const auto rs = m->Botones->ConjuntoDatos();
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) l << rs->value(u"CodProducto").toString();
    return l.join(',');
  };
  v_->LiquidarPreciosVenta();
  ASSERT_EQ(ventanas().size(), 1);
  frmMaestro* primera = ventanas().first();
  EXPECT_EQ(primera->windowTitle(), "Liquidar Precio de Venta - Compra: 7");
  EXPECT_EQ(productos(primera), "A1,A2");

  v_->Botones->MoverFinal();
  ASSERT_EQ(v_->Botones->IdRS.toString(), "01-8");
  v_->LiquidarPreciosVenta();
  ASSERT_EQ(ventanas().size(), 2);
  frmMaestro* segunda = ventanas().first() == primera ? ventanas().last() : ventanas().first();
  EXPECT_EQ(segunda->windowTitle(), "Liquidar Precio de Venta - Compra: 8'; --");
  EXPECT_EQ(productos(segunda), "B1");
  EXPECT_EQ(productos(primera), "A1,A2");
}

}  // namespace
