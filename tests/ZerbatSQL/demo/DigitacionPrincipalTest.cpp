// The demo company in the real main window, typed into as a person does it:
// the window a launcher option opens sits in the main window's desktop, under
// its frame, and a click on a field must put the cursor in that field there
// too (the record toolbar stands over the top of the fields).
#include "Esperar.h"
#include "ProgramaDemo.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "PruebaDemo.h"
#include "tests/ZerbatSQL/digitacion/Persona.h"

using zbt::test::ProgramaDemo;
using namespace zbt::test::persona;

namespace {

class DigitacionPrincipal : public ProgramaDemo {
 protected:
  // The window the launcher option of that caption opens, in front.
  frmMaestro* Abrir(const QString& titulo) {
    for (const zbt::test::OpcionLanzador& o : zbt::test::OpcionesDe(*Menu())) {
      if (o.titulo != titulo) continue;
      Menu()->ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
      QCoreApplication::processEvents();
      for (QWidget* w : Hijas())
        if (auto* v = qobject_cast<frmMaestro*>(w); v && v->windowTitle() == titulo) return v;
    }
    ADD_FAILURE() << "no window " << titulo.toStdString();
    return nullptr;
  }
};

// Listas de Precios: the last record, one back, "Editar", a click on
// "Precio Lista 1" and a 9: the price takes it, the product's code stays.
TEST_F(DigitacionPrincipal, UnClicEnUnCampoBajoLaBarraPoneElCursorAhi) {
  principal_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(principal_.get(), zbt::test::kEsperaMs));
  Entrar("GERENTE");
  frmMaestro* v = Abrir("Listas de Precios");
  ASSERT_TRUE(v);
  Pulsar(*v->Botones, ComandoBarra::Ultimo);
  Pulsar(*v->Botones, ComandoBarra::Anterior);
  const QString codigo = v->campo(0).Texto().toString();
  Pulsar(*v->Botones, ComandoBarra::Editar);
  ASSERT_TRUE(v->Botones->EsEditado());
  Hacer(*v, {"@2", "9"});
  EXPECT_EQ(Foco(), v->campo(2).txtCampo());
  EXPECT_EQ(v->campo(0).txtCampo()->text(), codigo);
  EXPECT_EQ(v->campo(2).txtCampo()->text(), "9");
  Pulsar(*v->Botones, ComandoBarra::Guardar);
  EXPECT_EQ(sql_->scalar("SELECT PrecioVenta01 FROM preciob WHERE CodProducto = " + zbt::ado::ValorSQL(codigo))
                .value_or("<ninguna>")
                .toStdString(),
            "9.0000");
}

}  // namespace
