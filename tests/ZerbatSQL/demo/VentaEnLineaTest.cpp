// The counter order window as the demo company's people meet it: from the
// launcher's "Movimientos" of Ventas, the counter seller opens it as
// himself, while the manager, who is no seller, is offered the sellers and
// may give up, leaving a price viewer with an inert toolbar.
#include <QCoreApplication>
#include <QTest>

#include "ListaModal.h"
#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "libs/ZbtModulo/cModulo.h"

using zbt::test::OpcionLanzador;
using zbt::test::ProgramaDemo;

namespace {

frmVentaEL* AbrirVentaEnLinea(FrmMenu& menu, const QList<QWidget*>& antes, const std::function<QList<QWidget*>()>& hijas) {
  for (const OpcionLanzador& o : zbt::test::OpcionesDe(menu))
    if (o.titulo == QLatin1String("Venta en Linea") && !o.reporte) {
      menu.ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
      QCoreApplication::processEvents();
      for (QWidget* h : hijas())
        if (!antes.contains(h)) return qobject_cast<frmVentaEL*>(h);
      return nullptr;
    }
  ADD_FAILURE() << "the launcher has no option Venta en Linea";
  return nullptr;
}

}  // namespace

TEST_F(ProgramaDemo, ElVendedorAbreLaVentaEnLineaComoSiMismo) {
  Entrar("VENDEDOR");
  const auto lista = zbt::test::ElegirEnLista(0);
  frmVentaEL* v = AbrirVentaEnLinea(*Menu(), Hijas(), [this] { return Hijas(); });
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  EXPECT_FALSE(lista.vista().mostrada) << "a seller is not asked who sells";
  EXPECT_EQ(v->Vendedor, "VENDEDOR");
  EXPECT_FALSE(v->SinVendedor);
  EXPECT_EQ(v->windowTitle(), "Venta en Linea Vendedor: VENDEDOR MOSTRADOR");
  EXPECT_TRUE(v->BarraH1->isEnabled());
  EXPECT_TRUE(v->txtCodigo->isEnabled());
  EXPECT_FALSE(v->txtCodigo->isReadOnly());
  EXPECT_FALSE(v->FirstResize) << "the first showing loaded the lists";
  EXPECT_EQ(v->Estados().last(), "Carga completa...");
  EXPECT_EQ(Textos(), QStringList());
}

TEST_F(ProgramaDemo, ElGerenteSinVendedorVeUnVisorDePrecios) {
  Entrar("GERENTE");
  const auto lista = zbt::test::ElegirEnLista(-1);
  frmVentaEL* v = AbrirVentaEnLinea(*Menu(), Hijas(), [this] { return Hijas(); });
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(lista.vista().mostrada) << "the manager is offered the sellers";
  EXPECT_TRUE(v->SinVendedor);
  EXPECT_TRUE(v->Vendedor.isEmpty());
  EXPECT_EQ(v->windowTitle(), "Visor de Precios");
  EXPECT_FALSE(v->BarraH1->isEnabled()) << "no seller, no document commands";
  dialogos().answer(zbt::ui::Answer::No, "¿Realmente desea cerrar esta Ventana?");
  QTest::keyClick(v, Qt::Key_Escape);
  EXPECT_TRUE(Hijas().contains(v)) << "No keeps the window";
}
