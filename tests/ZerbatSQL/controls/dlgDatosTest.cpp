// The stacked field dialog: one control per field of the master section of
// the definition being opened, 120 twips apart, each bound to its field.
#include <gtest/gtest.h>

#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/dlgDatos.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cFormulario.h"
#include "ZerbatSQL/controls/RegistroControles.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowFactory.h"

namespace {

// A definition whose master section has one field per index, named "C" and the index, added in the
// order of the list and not in that of the indices.
std::shared_ptr<zbt::app::cFormulario> Definicion(const QList<int>& indices) {
  auto f = std::make_shared<zbt::app::cFormulario>();
  for (int i : indices) {
    auto c = std::make_shared<zbt::app::cCampo>();
    c->Nombre = QString("C%1").arg(i);
    c->Index = int16_t(i);
    f->SeccionM().Campos().Add(c, c->Nombre);
  }
  return f;
}

// There is a control for every index from 0 to the highest: {0, 2} gives three, the middle one
// with no field, and {1, 0} gives the same places as {0, 1}. Each top is 615 twips below the one
// before: 120, 735, 1350, 1965.
TEST(dlgDatos_, FieldsAreStackedAndBoundByTheirIndex) {
  struct Caso {
    QList<int> indices;
    QList<int> tops;  // twips
  } casos[] = {{{0}, {120}}, {{0, 1, 2, 3}, {120, 735, 1350, 1965}}, {{0, 2}, {120, 735, 1350}}, {{1, 0}, {120, 735}}};
  for (const auto& c : casos) {
    const auto f = Definicion(c.indices);
    dlgDatos d;
    d.RecibirContexto({.definicion = f});
    d.show();
    ASSERT_EQ(d.Campos().size(), c.tops.size());
    for (int i = 0; i < c.tops.size(); ++i) {
      EXPECT_EQ(d.Campos()[i]->y(), zbt::ui::twipsToPixels(c.tops[i])) << i;
      EXPECT_EQ(d.Campos()[i]->x(), d.Campos()[0]->x());
    }
    // The collection counts from 1 and the dialog's list from 0, so the control is found by the
    // field's Index and not by k. The control must point to the definition's own field, not to a
    // copy.
    for (int k = 1; k <= f->SeccionM().Campos().Count(); ++k) {
      const auto campo = f->SeccionM().Campos().Item(k);
      EXPECT_EQ(d.Campos()[campo->Index]->Cmp, campo.get()) << campo->Nombre.toStdString();
    }
  }
  dlgDatos vacio;
  vacio.show();
  EXPECT_EQ(vacio.Campos().size(), 1) << "no definition being opened: only the first control";
  EXPECT_EQ(vacio.windowTitle(), "Dialog Caption");
}

TEST(dlgDatos_, TheAreasSmallWindowsAreCreatedByClassName) {
  RegistrarVentanasControles();
  for (const char* clase : {"dlgFiltro", "dlgDatos"}) {
    std::unique_ptr<QWidget> w(zbt::ui::createWindow(clase));
    ASSERT_TRUE(w) << clase;
    EXPECT_EQ(w->objectName(), clase);
  }
}

}  // namespace
