// Field definitions read from the field lines of a definition text and from
// rows of the table "campos".
#include <gtest/gtest.h>

#include "libs/ZbtApp/ValoresSesion.h"
#include "libs/ZbtApp/ZbtCamposSL.h"
#include "platform/ui/DebugMode.h"
#include "platform/vb/VbError.h"
#include "tests/support/ScriptedDialogs.h"

using namespace zbt::app;
using zbt::test::scriptedDialogs;

namespace {

const QString S = QString(QChar(0x00AC));
// Puts a space on both sides of each separator, so expected values without spaces also prove that
// the cells are trimmed.
QString linea(const QStringList& partes) { return partes.join(" " + S + " "); }

// Header and line are matched by position: the sixth name, Alin, goes with the sixth cell, "1",
// and the fifteenth, Tipo, with "Numero". A column added to one must be added to the other at the
// same place.
const QString kCorto = linea({"IndexC", "NomCampo", "Titulo", "Posicion", "AnchoCmp", "Alin", "Estilo", "Formato",
                              "ValorPred", "LargoMin", "MensajeBE", "Formula", "Tabla", "Campo", "Tipo", "Origen",
                              "FormOrigen", "FormaGenerar", "B_TipoOrigen", "B_SQL", "B_IdCampoDep", "B_IdCampoDev",
                              "B_AnchoColumnas", "B_CantCampos", "B_ForzarLista", "AccionENTER"});
const QString kCant = linea({"1", "Cant", "Cant.", "", "800", "1", "NORMAL", "#,###.##", "", "", "", "", "", "",
                             "Numero", "Index", "", "", "", "", "", "", "", "", "0", "TABSIG"});

// Fixes the session's date, month and post, so that defaults such as @mes have known results. The
// two aliases below give two suite names to this one fixture.
class Sesion : public ::testing::Test {
 protected:
  void SetUp() override {
    instalarValoresSesion([] {
      ValoresSesion v;
      v.FechaPrograma = QDate(2026, 3, 15);
      v.MesActivo = "2603";
      v.PuestoActivo = 7;
      return v;
    });
  }
  // The provider is global to the process; an empty one is put back so that these values do not
  // reach other tests.
  void TearDown() override { instalarValoresSesion({}); }
};

using CamposTexto = Sesion;
using CamposFila = Sesion;

TEST_F(CamposTexto, ShippedItemLineGivesTheWholeDefinition) {
  ZbtCamposSL campos;
  campos.setIdForm("TMP001");
  cCampoPtr c = campos.AddCampoRes(kCant, kCorto);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->ID(), "TMP001-Cant");
  EXPECT_EQ(c->Index, 1);
  EXPECT_EQ(c->Nombre, "Cant");
  EXPECT_EQ(c->Titulo, "Cant.");
  EXPECT_EQ(c->AnchoCampo, 800);
  // Alin 1 gives two codes, 7 for the grid and 1 for the box, and the type has no say in it.
  EXPECT_EQ(c->AlineacionGrid, 7);
  EXPECT_EQ(c->Alineacion, 1);
  EXPECT_EQ(c->Tipo(), "NUMERO");
  EXPECT_EQ(c->SepTD, "");
  EXPECT_EQ(c->TipoEnum, 2);
  // The ValorPred cell is empty; a numeric field then starts at "0", not at an empty text.
  EXPECT_EQ(c->ValorPred, "0");
  EXPECT_EQ(c->AnchoCols, "0");
  EXPECT_EQ(c->Origen, "Index");
  EXPECT_FALSE(c->Forzarlista);
  EXPECT_EQ(c->PosCol, "");
  // -1 marks a part of the position that was not given, which keeps it apart from a real 0.
  EXPECT_EQ(c->PorcentPosX, -1);
  EXPECT_EQ(c->PorcentAncho, -1);
  // A field counts as linked through its Tabla and Campo, and both cells are empty in this line.
  EXPECT_TRUE(campos.CamposEnlazados().isEmpty());
  cCampoPtr hallado;
  // ExisteCmp looks by field name, while Item takes a position counted from 1 or the full ID with
  // the form's prefix. Neither kind of text lookup minds the case.
  EXPECT_TRUE(campos.ExisteCmp("cANT", hallado));
  EXPECT_EQ(hallado, c);
  EXPECT_EQ(campos.Item(1), c);
  EXPECT_EQ(campos.Item("tmp001-cant"), c);
  EXPECT_FALSE(campos.Item("TMP001-Otro"));
  // ValorItem reads from the line in progress; once AddCampoRes has returned it falls back to the
  // second argument.
  EXPECT_EQ(campos.ValorItem("Titulo", "x"), "x") << "no line is being read any more";
}

TEST_F(CamposTexto, HeaderInAnyOrderAndCaseGivesTheSameDefinition) {
  ZbtCamposSL a, b;
  a.setIdForm("F");
  b.setIdForm("F");
  // The position N:1:1-30 splits into adjustment N, row 1, start 1 and width 30.
  cCampoPtr x = a.AddCampoRes(linea({"3", "Precio", "Precio", "N:1:1-30", "1200", "9", "Numero"}),
                              linea({"IndexC", "NomCampo", "Titulo", "Posicion", "AnchoCmp", "Alin", "Tipo"}));
  cCampoPtr y = b.AddCampoRes(linea({"Numero", "9", "1200", "N:1:1-30", "Precio", "Precio", "3"}),
                              linea({"tipo", "ALIN", "anchocmp", "posicion", "titulo", "NOMCAMPO", "indexc"}));
  ASSERT_TRUE(x && y);
  for (const auto& c : {x, y}) {
    EXPECT_EQ(c->Index, 3);
    EXPECT_EQ(c->AnchoCampo, 1200);
    EXPECT_EQ(c->Ajuste, "N");
    EXPECT_EQ(c->Fila, 1);
    EXPECT_EQ(c->PorcentPosX, 1);
    EXPECT_EQ(c->PorcentAncho, 30);
    EXPECT_EQ(c->AlineacionGrid, 7);
  }
}

TEST_F(CamposTexto, AlignmentFollowsTheTypeOnlyForTheGeneralCode) {
  struct Caso { QString alin, tipo; int grid, caja; };
  // Code 9 lets the type decide: Numero gives 7 and 1, Fecha and Logico give 4 and 2, and no type
  // gives 1 and 0. The other codes ignore the type, so an empty code with Numero stays at 1 and 0,
  // and so does 12.
  const QList<Caso> casos{{"9", "Numero", 7, 1}, {"9", "Fecha", 4, 2}, {"9", "Logico", 4, 2}, {"9", "", 1, 0},
                          {"", "Numero", 1, 0},  {"", "Fecha", 1, 0},   {"1", "Texto", 7, 1},  {"2", "", 4, 2},
                          {"5", "", 5, 2},       {"6", "", 6, 1},       {"0", "Numero", 1, 0}, {"12", "", 1, 0}};
  for (const Caso& k : casos) {
    // Every case names its field "A", so a shared collection would report the second one as
    // repeated.
    ZbtCamposSL campos;
    cCampoPtr c = campos.AddCampoRes(linea({"A", k.alin, k.tipo}), linea({"NomCampo", "Alin", "Tipo"}));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->AlineacionGrid, k.grid) << k.alin.toStdString() << " " << k.tipo.toStdString();
    EXPECT_EQ(c->Alineacion, k.caja) << k.alin.toStdString() << " " << k.tipo.toStdString();
  }
}

TEST_F(CamposTexto, TypesAndDefaultValuesAreResolvedAgainstTheSession) {
  struct Caso { QString tipo, pred, tipoLeido, sep; int codigo; QString valor, variable; };
  // An empty type becomes TEXTO, and an unknown one such as Nimero is kept in upper case with no
  // quote and code 0. A date without a default takes the session date and records @FechaProg as
  // its variable. @mes turns into 2603 and is recorded as @MES, while @LISTAPRED stays as plain
  // text with no variable.
  const QList<Caso> casos{
      {"", "", "TEXTO", "'", 0, "", ""},
      {"Nimero", "", "NIMERO", "", 0, "", ""},
      {"fecha", "", "FECHA", "'", 3, "15/03/2026", "@FechaProg"},
      {"Logico", "", "LOGICO", "", 4, "Falso", ""},
      {"Textoml", "hola", "TEXTOML", "'", 1, "hola", ""},
      {"Texto", "@mes", "TEXTO", "'", 0, "2603", "@MES"},
      {"Numero", "@puesto", "NUMERO", "", 2, "7", "@PUESTO"},
      {"Fecha", "@FechaProg", "FECHA", "'", 3, "15/03/2026", "@FechaProg"},
      {"Texto", "@LISTAPRED", "TEXTO", "'", 0, "@LISTAPRED", ""},
      {"Texto", "VIEW", "TEXTO", "'", 0, "VIEW", ""},
  };
  for (const Caso& k : casos) {
    ZbtCamposSL campos;
    cCampoPtr c = campos.AddCampoRes(linea({"A", k.tipo, k.pred}), linea({"NomCampo", "Tipo", "ValorPred"}));
    ASSERT_TRUE(c);
    const std::string caso = (k.tipo + "/" + k.pred).toStdString();
    EXPECT_EQ(c->Tipo(), k.tipoLeido) << caso;
    EXPECT_EQ(c->SepTD, k.sep) << caso;
    EXPECT_EQ(c->TipoEnum, k.codigo) << caso;
    EXPECT_EQ(c->ValorPred, k.valor) << caso;
    EXPECT_EQ(c->VariableVP, k.variable) << caso;
  }
}

TEST_F(CamposTexto, PositionTextsAreParsedPartByPart) {
  struct Caso { QString pos, ajuste; int fila; float x, ancho; };
  // Each missing part keeps its own default: ":3" still gets adjustment N, "N::20" gets row 0 and
  // start 20 with no width, and a blank text sets nothing, not even the adjustment.
  const QList<Caso> casos{{"N:1:1-30", "N", 1, 1, 30}, {":3", "N", 3, -1, -1}, {"N::20", "N", 0, 20, -1},
                          {"A:2:31-60", "A", 2, 31, 60}, {"   ", "", 0, -1, -1}};
  for (const Caso& k : casos) {
    cCampo c;
    c.setPosicion(k.pos);
    EXPECT_EQ(c.Ajuste, k.ajuste) << k.pos.toStdString();
    EXPECT_EQ(c.Fila, k.fila) << k.pos.toStdString();
    EXPECT_EQ(c.PorcentPosX, k.x) << k.pos.toStdString();
    EXPECT_EQ(c.PorcentAncho, k.ancho) << k.pos.toStdString();
  }
  cCampo c;
  // A row of 300 is refused with an exception; it is not cut down to a smaller number.
  EXPECT_THROW(c.setPosicion("N:300"), std::exception);
}

TEST_F(CamposTexto, LinesWithoutIndexTakeTheirSequenceAndIdsAreWrittenOnce) {
  ZbtCamposSL campos;
  campos.setIdForm("F");
  // An empty line gives null and uses up no number in the sequence, which is why A still gets 0.
  EXPECT_FALSE(campos.AddCampoRes("", "NomCampo"));
  cCampoPtr a = campos.AddCampoRes("A", "NomCampo");
  // An IndexC cell that is present but empty counts as missing, so B takes the next number, 1.
  cCampoPtr b = campos.AddCampoRes(linea({"B", ""}), linea({"NomCampo", "IndexC"}));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Index, 0);
  EXPECT_EQ(b->Index, 1);
  EXPECT_EQ(b->IndexCmp(), 1);
  // ID and index keep the first value written to them, so these two calls change nothing.
  b->setID("otro");
  b->setIndexCmp(9);
  EXPECT_EQ(b->ID(), "F-B");
  EXPECT_EQ(b->IndexCmp(), 1);
}

TEST_F(CamposTexto, ARepeatedFieldIsReportedReturnedAndLeftOut) {
  ZbtCamposSL campos;
  campos.setIdForm("F");
  campos.AddCampoRes(linea({"A", "t", "c"}), linea({"NomCampo", "Tabla", "Campo"}));
  // The message shows the new spelling, F-a, although the field it collides with was stored as
  // F-A.
  scriptedDialogs().answer(zbt::ui::Answer::Ok, "El Campo << F-a >> Esta repetido");
  cCampoPtr otra = campos.AddCampoRes(linea({"a", "t", "c"}), linea({"NomCampo", "Tabla", "Campo"}));
  ASSERT_TRUE(otra);
  EXPECT_EQ(campos.Count(), 1);
  // The table link of the rejected field is kept all the same, so there are two links for a single
  // field in the collection.
  EXPECT_EQ(campos.CamposEnlazados().size(), 2);
  EXPECT_FALSE(scriptedDialogs().pending());
}

TEST_F(CamposTexto, BadValuesAskAbortRetryIgnore) {
  ZbtCamposSL campos;
  campos.setIdForm("F");
  // A value the header does not name, then a width that is not a number.
  scriptedDialogs().answer(zbt::ui::Answer::Ignore, "Ocurrio el error 9");
  scriptedDialogs().answer(zbt::ui::Answer::Ignore, "Ocurrio el error 13");
  cCampoPtr c = campos.AddCampoRes(linea({"A", "ancho", "extra"}), linea({"NomCampo", "AnchoCmp"}));
  ASSERT_TRUE(c);
  // Ignoring the error leaves the width at its default and the rest of the line is still read.
  EXPECT_EQ(c->AnchoCampo, 0);
  EXPECT_EQ(campos.Count(), 1);
  // 300 is too large for B_IdCampoDep and overflows with error 6. Abort drops the whole field, so
  // null comes back and the count stays at 1.
  scriptedDialogs().answer(zbt::ui::Answer::Abort, "Ocurrio el error 6");
  EXPECT_FALSE(campos.AddCampoRes(linea({"B", "300"}), linea({"NomCampo", "B_IdCampoDep"})));
  EXPECT_EQ(campos.Count(), 1);
  EXPECT_FALSE(scriptedDialogs().pending());
}

TEST_F(CamposTexto, InDebugModeTheFirstFailureGoesToTheCaller) {
  ZbtCamposSL campos;
  zbt::ui::setDebugMode(true);
  EXPECT_THROW(campos.AddCampoRes(linea({"A", "ancho"}), linea({"NomCampo", "AnchoCmp"})), zbt::vb::VbError);
  // Debug mode is global, so it must be switched off here. EXPECT_THROW does not end the test when
  // it fails, so this line is reached either way.
  zbt::ui::setDebugMode(false);
  // Leaving by exception must also forget the line being read; otherwise this would return "A".
  EXPECT_EQ(campos.ValorItem("NomCampo", "x"), "x");
  EXPECT_TRUE(scriptedDialogs().prompts().isEmpty());
}

// Builds a complete row, because a column that is absent is an error while a null one takes its
// default. Values in extra replace those of the base row, so a test names just what it changes.
FilaLista filaCampos(QList<QPair<QString, QVariant>> extra) {
  FilaLista f({{"LlaveComb", "F-A"}, {"IndexC", QVariant()}, {"NomCampo", "A"}, {"Titulo", QVariant()},
               {"Formato", QVariant()}, {"Ancho", 900}, {"AnchoTitulo", QVariant()}, {"B_AnchoDescrip", "300"},
               {"LongitudMin", QVariant()}, {"Alto", QVariant()}, {"AccionENTER", QVariant()},
               {"Estilo", QVariant()}, {"FormaGenerar", QVariant()}, {"Formula", QVariant()},
               {"FormOrigen", QVariant()}, {"Tabla", "t"}, {"Campo", "c"}, {"Origen", QVariant()},
               {"Tipo", QVariant()}, {"B_TipoOrigen", QVariant()}, {"B_SQL", "SELECT 1"},
               {"B_IdCampoDep", QVariant()}, {"B_IdCampoDev", 2}, {"B_AnchoColumnas", QVariant()},
               {"B_CantCampos", QVariant()}, {"B_ForzarLista", -1}, {"Alineacion", QVariant()},
               {"ValorPredeterminado", QVariant()}});
  for (const auto& [k, v] : extra) f.poner(k, v);
  return f;
}

TEST_F(CamposFila, RowsTakeTheTableDefaults) {
  ZbtCamposSL campos;
  cCampoPtr c = campos.AddCampo(filaCampos({}));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->ID(), "F-A");
  EXPECT_EQ(c->Index, 0);
  // A null title is replaced by the field name.
  EXPECT_EQ(c->Titulo, "A");
  EXPECT_EQ(c->AnchoCampo, 900);
  // The column holds the text "300", which is converted to a number.
  EXPECT_EQ(c->AnchoDesc, 300);
  EXPECT_EQ(c->Estilo, "NORMAL");
  EXPECT_EQ(c->Origen, "Index");
  EXPECT_EQ(c->AccionENTER, "TABSIG");
  // A null type in a row becomes TEXTOSL, whereas an empty type in a field line becomes TEXTO.
  EXPECT_EQ(c->Tipo(), "TEXTOSL");
  EXPECT_EQ(c->SepTD, "'");
  EXPECT_EQ(c->TipoOri, "SQL");
  EXPECT_EQ(c->SqlGL, "SELECT 1");
  // The column B_IdCampoDev is the one that ends up in SqlColRet.
  EXPECT_EQ(c->SqlColRet, 2);
  EXPECT_TRUE(c->Forzarlista);
  EXPECT_EQ(c->AlineacionGrid, 1) << "null alignment is general, by type";
  EXPECT_EQ(campos.CamposEnlazados().size(), 1);
  EXPECT_EQ(campos.CamposEnlazados()[0].Tabla, "t");
}

TEST_F(CamposFila, TypeAlignmentAndDefaultFollowTheRow) {
  struct Caso { QVariant tipo, alin, pred; QString tipoLeido; int grid, caja; QString valor, variable; };
  // In rows null is the general alignment, which follows the type: Numero gives 7 and 1, Fecha
  // gives 4 and 2. An explicit 0 means 1 and 0 even for a number, so null and 0 must not be
  // merged.
  const QList<Caso> casos{
      {"Texto", 1, QVariant(), "TEXTOSL", 7, 1, "", ""},
      {"Numero", QVariant(), QVariant(), "NUMERO", 7, 1, "0", ""},
      {"Numero", 0, QVariant(), "NUMERO", 1, 0, "0", ""},
      {"Numero", 5, QVariant(), "NUMERO", 5, 2, "0", ""},
      {"Fecha", QVariant(), "", "FECHA", 4, 2, "15/03/2026", "@FechaProg"},
      {"Numero", 0, "@puesto", "NUMERO", 1, 0, "7", "@PUESTO"},
      {"Texto", 0, "VIEW", "TEXTOSL", 1, 0, "VIEW", ""},
  };
  for (const Caso& k : casos) {
    ZbtCamposSL campos;
    cCampoPtr c = campos.AddCampo(filaCampos({{"Tipo", k.tipo}, {"Alineacion", k.alin}, {"ValorPredeterminado", k.pred}}));
    ASSERT_TRUE(c);
    const std::string caso = k.tipo.toString().toStdString() + "/" + k.alin.toString().toStdString();
    EXPECT_EQ(c->Tipo(), k.tipoLeido) << caso;
    EXPECT_EQ(c->AlineacionGrid, k.grid) << caso;
    EXPECT_EQ(c->Alineacion, k.caja) << caso;
    EXPECT_EQ(c->ValorPred, k.valor) << caso;
    EXPECT_EQ(c->VariableVP, k.variable) << caso;
  }
}

TEST_F(CamposFila, RepeatedKeysAndMissingColumnsAreReported) {
  ZbtCamposSL campos;
  campos.AddCampo(filaCampos({}));
  scriptedDialogs().answer(zbt::ui::Answer::Ok, "El Campo << F-A >> Esta repetido");
  // The key comes from LlaveComb, so a different IndexC does not make the row a new field. The
  // caller still gets a field back, but it is not in the collection.
  EXPECT_TRUE(campos.AddCampo(filaCampos({{"IndexC", 1}})));
  EXPECT_EQ(campos.Count(), 1);
  // Error 3265 is the one for a column that the row does not have. This row carries NomCampo
  // alone.
  scriptedDialogs().answer(zbt::ui::Answer::Abort, "Ocurrio el error 3265");
  FilaLista sola;
  sola.poner("NomCampo", "B");
  EXPECT_FALSE(campos.AddCampo(sola));
  EXPECT_FALSE(scriptedDialogs().pending());
}

TEST_F(CamposFila, EditingCycleMarksChanges) {
  ZbtCamposSL campos;
  cCampoPtr c = campos.AddCampo(filaCampos({{"Tipo", "Numero"}}));
  // Inicializar takes the default, "0" for a number, as the previous value; FueModificado then
  // compares against it.
  c->Inicializar();
  EXPECT_EQ(c->ValorAnterior().toString(), "0");
  EXPECT_FALSE(c->FueModificado());
  c->setValorActual(5);
  EXPECT_TRUE(c->FueModificado());
  campos.Renove("f-a");
  EXPECT_EQ(campos.Count(), 0);
  campos.Renove(3);
  EXPECT_EQ(campos.Count(), 0) << "a position past the end removes nothing";
  // The field object outlives its removal because c still holds it, so it can be added again under
  // a key of its own.
  campos.Add(c, "k");
  campos.Renove(3);
  EXPECT_EQ(campos.Count(), 1) << "a position past the end removes nothing";
  // Keys differing in case alone collide. Add throws on a collision, while AddCampo tells the user
  // and goes on.
  EXPECT_THROW(campos.Add(c, "K"), std::exception);
  campos.RenoveAll();
  EXPECT_EQ(campos.Count(), 0);
}

}  // namespace
