// The demo company's launcher walked by its manager: every entry the menu
// table holds is offered and opens (a form option its window over its rows,
// a report option its data) without one error box.
#include <QCoreApplication>

#include "PruebaDemo.h"

using zbt::test::OpcionLanzador;
using zbt::test::PruebaDemo;

TEST_F(PruebaDemo, ElGerenteAbreCadaEntradaDelMenuSinUnAvisoDeError) {
  Entrar("GERENTE");
  // The entries come from the company's rows, so every screen added to the
  // menu is walked too.
  const QStringList filas = sql_->rows(QStringLiteral(
      "SELECT CONCAT(IdItem, '|', Tipo) FROM menu WHERE Tipo IN ('FRM', 'RPT') ORDER BY IdItem"));
  ASSERT_FALSE(filas.isEmpty());
  const QList<OpcionLanzador> opciones = Opciones();
  QStringList ofrecidas;
  for (const OpcionLanzador& o : opciones) ofrecidas << o.idItem + (o.reporte ? "|RPT" : "|FRM");
  ofrecidas.sort();
  EXPECT_EQ(ofrecidas, filas);

  for (const OpcionLanzador& o : opciones) {
    SCOPED_TRACE((o.idItem + " " + o.titulo).toStdString());
    dialogos().reset();
    impresos_.clear();
    QWidget* w = Elegir(o);
    QCoreApplication::processEvents();
    EXPECT_EQ(Textos(), QStringList()) << "no box is shown";
    if (o.reporte) {
      EXPECT_EQ(impresos_.size(), 1);
      EXPECT_TRUE(datosImpresos_);
    } else {
      ASSERT_TRUE(w) << "the option opens its window";
      EXPECT_FALSE(w->property("Cancelado").toBool());
      // A master window shows the first of its rows.
      if (auto* m = qobject_cast<frmMaestro*>(w)) {
        ASSERT_TRUE(m->Botones->ConjuntoDatos());
        EXPECT_GT(m->Botones->ConjuntoDatos()->recordCount(), 0);
        EXPECT_FALSE(m->campo(0).Texto().toString().isEmpty());
      }
    }
    CerrarVentanas();
  }
}
