// The definition model: collections, object members created on first read,
// fonts' style, and the initial values the loaders build on.
#include <gtest/gtest.h>

#include "Apoyo.h"
#include "ZbtReportes/modelo/cReportes.h"

using namespace zbt::report;
using prueba::errorDe;

namespace {

// Gives the sections no keys and the same one-line definition, so callers can tell them apart by
// position alone, counted from 1.
std::shared_ptr<cReporte> reporteConSecciones(int secciones) {
  auto r = std::make_shared<cReporte>();
  for (int i = 1; i <= secciones; ++i) r->Secciones()->AddSeccion(QStringLiteral("Estilo=0"));
  return r;
}

}  // namespace

TEST(Coleccion, KeysIgnoreCaseAndMissingItemsRaiseTheirErrors) {
  Coleccion<cCampo> c;
  c.Add(std::make_shared<cCampo>(), QStringLiteral("Campo1"));
  // An item without a key still takes a position, which is why "Tamaño" is item 3 below.
  c.Add(std::make_shared<cCampo>());
  c.Add(std::make_shared<cCampo>(), QStringLiteral("Tamaño"));

  EXPECT_EQ(c.Item(QStringLiteral("CAMPO1")), c.Item(1));
  // Case is ignored beyond ASCII too: Ñ must match ñ.
  EXPECT_EQ(c.Item(QStringLiteral("TAMAÑO")), c.Item(3));
  // A bad position raises 9, an unknown key 5 and a repeated key 457, for reading and removing
  // alike. The calls run later, in the loop, on the same collection; since each one must fail, the
  // rows do not affect one another.
  struct Caso {
    const char* nombre;
    std::function<void()> llamada;
    int error;
  } casos[] = {
      {"position 0", [&] { c.Item(0); }, 9},
      {"position past the end", [&] { c.Item(4); }, 9},
      {"key not held", [&] { c.Item(QStringLiteral("Campo2")); }, 5},
      {"key differing only in case", [&] { c.Add(std::make_shared<cCampo>(), QStringLiteral("campo1")); }, 457},
      {"remove past the end", [&] { c.Remove(4); }, 9},
      {"remove key not held", [&] { c.Remove(QStringLiteral("x")); }, 5},
  };
  for (const Caso& k : casos) EXPECT_EQ(errorDe(k.llamada), k.error) << k.nombre;
  EXPECT_EQ(c.Count(), 3) << "failed adds and removes leave the collection as it was";

  // Keeps the object itself, so the check after the removal can tell that this item moved from 3
  // to 2 and was not copied or replaced.
  const auto tercero = c.Item(3);
  c.Remove(QStringLiteral("campo1"));
  EXPECT_EQ(c.Item(2), tercero) << "later items move up one position";
  int vistos = 0;
  // The counter goes up before it is used, so the walk is compared with positions 1 and 2 in
  // order.
  for (const auto& item : c) EXPECT_EQ(item, c.Item(++vistos));
  EXPECT_EQ(vistos, 2);
}

TEST(Modelo, ObjectMembersArePresentAndComeBackEmptyAfterBeingCleared) {
  cReporte r;
  // The exception among these members: the document is not created on reading and stays null until
  // somebody sets it.
  EXPECT_EQ(r.cDocumento(), nullptr);
  ASSERT_NE(r.OrigenDatos(), nullptr);
  EXPECT_EQ(r.Fuentes()->Count(), 0);
  EXPECT_EQ(r.Secciones()->Count(), 0);
  EXPECT_EQ(r.SubTotal()->Count(), 0);
  EXPECT_EQ(r.EncabezadoRpt()->Count(), 0);
  EXPECT_EQ(r.PieRpt()->Count(), 0);

  r.PiePag()->Add(QStringLiteral("Pag {Pag}"), QStringLiteral("Fila1"), QStringLiteral("Texto"));
  // Holding the old list keeps it alive, so a list created after the clearing cannot get the same
  // address and make the comparison below meaningless.
  const auto anterior = r.PiePag();
  EXPECT_EQ(r.PiePag(), anterior) << "reading again gives the same list";
  // Clearing does not leave a null member: the next read makes a new, empty list. A caller that
  // kept the earlier pointer still has the old list.
  r.setPiePag(nullptr);
  EXPECT_NE(r.PiePag(), anterior);
  EXPECT_EQ(r.PiePag()->Count(), 0);

  cSeccion s;
  const auto campos = s.Campos();
  EXPECT_EQ(s.Campos(), campos);
  s.setCampos(nullptr);
  EXPECT_EQ(s.Campos()->Count(), 0);
  EXPECT_EQ(s.PieSec()->FontPred, QString()) << "section footers start without a default font";
  EXPECT_EQ(s.PieSec()->FontSizePred, 0);

  // A header item starts with a usable font and size, while a field starts with neither and
  // depends on its line or its list's defaults.
  const cCmp item;
  EXPECT_EQ(item.Font, "F1");
  EXPECT_EQ(item.Size, 10);
  EXPECT_EQ(item.Alin, 0);
  const cCampo campo;
  EXPECT_EQ(campo.Size, 0);
  EXPECT_TRUE(campo.Font.isEmpty());
}

TEST(Modelo, WritingAFontStyleSetsBoldAndItalic) {
  // The value is compared as a whole, not bit by bit: 7 contains the bits of 1 and 2, yet it sets
  // neither flag, and it is still stored as written.
  struct Caso {
    int estilo;
    bool negrita, cursiva;
  } casos[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {7, false, false}};
  for (const Caso& c : casos) {
    cFont f;
    // Both flags start on, so a style that only added bold or italic, without clearing the other,
    // would fail.
    f.FontBold = f.FontItalic = true;
    f.setEstilo(static_cast<eStyle>(c.estilo));
    EXPECT_EQ(f.FontBold, c.negrita) << c.estilo;
    EXPECT_EQ(f.FontItalic, c.cursiva) << c.estilo;
    EXPECT_EQ(static_cast<int>(f.Estilo()), c.estilo) << "the stored value reads back";
  }
}

TEST(Modelo, MissingSectionsAndFieldsAnswerNothingUnlessDebugging) {
  prueba::AjustesLimpios limpios;
  auto r = reporteConSecciones(2);
  auto s = r->Secciones()->Item(1);
  // An order of one name needs one piece per line. Two subtotals are added, which makes position 3
  // the first one past the end.
  s->SubTotales()->Add(QStringLiteral("1"), QStringLiteral("SubTotal1"), QStringLiteral("IndexC"));
  s->SubTotales()->Add(QStringLiteral("2"), QStringLiteral("SubTotal2"), QStringLiteral("IndexC"));

  // With debug mode off, a missing section, field or text line answers null, and the caller has to
  // check for it.
  EXPECT_EQ(r->Secciones()->Item(3), nullptr);
  EXPECT_EQ(r->Secciones()->Item(QStringLiteral("Seccion9")), nullptr);
  EXPECT_EQ(s->Campos()->Item(1), nullptr);
  EXPECT_EQ(r->PiePag()->LineaTexto(0), nullptr);
  EXPECT_EQ(errorDe([&] { s->SubTotales()->Item(3); }), 9) << "subtotals always raise";
  EXPECT_EQ(errorDe([&] { s->SubTotales()->Item(QStringLiteral("SubTotal9")); }), 5);

  // The same misses now raise, with the collection's own numbers: 9 for a position and 5 for a
  // key.
  ajustes().ModoDepuracion = true;
  EXPECT_EQ(errorDe([&] { r->Secciones()->Item(3); }), 9);
  EXPECT_EQ(errorDe([&] { s->Campos()->Item(QStringLiteral("Campo1")); }), 5);
  EXPECT_EQ(errorDe([&] { r->PiePag()->LineaTexto(1); }), 9);
}
