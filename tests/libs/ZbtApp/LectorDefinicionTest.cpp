// Definition texts read into the model: keys, tables, the shipped
// definitions, and every refusal the reader tells the user.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ModeloComoTexto.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/ValoresSesion.h"
#include "platform/text/TextFile.h"
#include "platform/text/Windows1252.h"
#include "tests/support/ScriptedDialogs.h"

using namespace zbt::app;
using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

namespace {

// A master-detail definition with a subtotal row; "¬" separates cells.
const char* kBase = R"([GENERAL]
IdForm                    = 04_10
FormPrg                   = frmMaestroDetalles
IdComplemento             = 3
Filtro                    = 0
Titulo                    = Año contable y señales de cálculo
[FINSECCION]

[SECCION1]
ObjetoSQL                 = 04_vTransacciones
Tipo_Obj_SQL              = VIEW
Titulo                    = Transacción
Tabla                     = transacciones
Llave                     = IdTrans
PrimerEnfoque             = 1
VerFormPred               = 0
TieneDetalles             = -1
NomDet                    = 04_vMovimientos
NomCampoPri               = IdTrans
NomCampoSec               = IdTrans
SQL                       = SELECT * FROM transacciones WHERE Tipo = 'A=B' AND Fecha >= @Desde
SepPar                    = @
DefCmp= IndexC ¬ NomCampo ¬ Titulo      ¬ AnchoTit ¬ AnchoCmp ¬ AnchoDes ¬ Alto ¬ Tipo   ¬ Tabla         ¬ Campo   ¬ Origen
Cmp0  = 0      ¬ IdTrans  ¬ Número      ¬ 900      ¬ 1200     ¬ 0        ¬ 0    ¬ Texto  ¬ transacciones ¬ IdTrans ¬ Llave
Cmp1  = 1      ¬ Fecha    ¬ Fecha       ¬ 900      ¬ 1200     ¬ 0        ¬ 0    ¬ Fecha  ¬ transacciones ¬ Fecha   ¬ Index
Cmp2  = 2      ¬ Nota     ¬ Descripción ¬ 900      ¬ 4000     ¬ 0        ¬ 600  ¬ Textoml¬ transacciones ¬ Nota    ¬ Index
[FINSECCION]

[SECCION2]
ObjetoSQL                 = 04_vMovimientos
Tipo_Obj_Sql              = view
Titulo                    = Movimientos
Tabla                     = movimientos
Llave                     = LlaveComb
Llave1                    = IdTrans
Llave2                    = Item
DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ AnchoCmp ¬ Alin ¬ Tipo   ¬ Formato  ¬ Origen
Cmp0  = 0      ¬ IdTrans  ¬ Trans. ¬ 0        ¬ 0    ¬ Texto  ¬          ¬ Relacion
Cmp1  = 1      ¬ Item     ¬ Ítem   ¬ 500      ¬ 9    ¬ Numero ¬          ¬ Index
Cmp2  = 2      ¬ Valor    ¬ Valor  ¬ 1500     ¬ 1    ¬ Numero ¬ #,###.#0 ¬ Index
[FINSECCION]


[SUBTOTALES]
TieneST                   = -1
QueryST                   = SELECT SUM(Valor) FROM movimientos WHERE IdTrans = @IdRS
DefCmp= IdxST ¬ IndexC ¬ EtiquetaST ¬ AnchoTitST ¬ AnchoST ¬ OperacionST ¬ FormatoST
ST0   = 2     ¬ 2      ¬ Total      ¬ 800        ¬ 1500    ¬             ¬ #,###.#0
ST1   = 1     ¬ 1      ¬ Ítems      ¬ 800        ¬ 600     ¬ 2           ¬
[FINSECCION]

[SQLDEF]
vendedores                = SELECT Codigo, Nombre FROM vendedores
[FINSECCION]

[SCRIPT]
Linea1  = CREATE OR REPLACE VIEW 04_vTransacciones AS SELECT * FROM transacciones
Linea2  = 
[FINSECCION]
)";

// The literal has bare line feeds and the files use CR LF. Apply it once per text: a second pass
// would turn each CR LF into CR CR LF.
QString crlf(QString t) { return t.replace("\n", "\r\n"); }
QString base() { return crlf(QString::fromUtf8(kBase)); }
// Both snippets get the same line endings as the text, so they can span lines written with \n.
// Each occurrence is replaced, and a snippet that is not found leaves the text as it was without
// any warning.
QString cambiar(QString t, const char* de, const char* a) {
  return t.replace(crlf(QString::fromUtf8(de)), crlf(QString::fromUtf8(a)));
}

// Fixes the session date that empty date defaults resolve to, and fails any test that queued an
// answer nobody asked for.
class Lector : public ::testing::Test {
 protected:
  void SetUp() override {
    instalarValoresSesion([] {
      ValoresSesion v;
      v.FechaPrograma = QDate(2026, 3, 15);
      return v;
    });
  }
  void TearDown() override {
    // The provider is global, so it is emptied before the next test.
    instalarValoresSesion({});
    EXPECT_FALSE(scriptedDialogs().pending()) << "an expected prompt never came";
  }
};

TEST_F(Lector, ReadsSectionsKeysFieldsAndSubtotals) {
  cFormularioPtr f = LeerDefinicionTexto(base(), "04_10");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Origen, 0);
  EXPECT_EQ(f->FormPrg, "frmMaestroDetalles");
  EXPECT_EQ(f->IdComplemento, 3);
  EXPECT_EQ(f->Filtro, "") << "the export writes 0 for no filter";
  EXPECT_EQ(f->Titulo, QString::fromUtf8("Año contable y señales de cálculo"));
  cSeccion& m = f->SeccionM();
  EXPECT_EQ(m.TipoSQL, "VIEW");
  // The value itself holds equals signs, in 'A=B' and >=, so a line must be split at its first one
  // and no further.
  EXPECT_EQ(m.SQL, "SELECT * FROM transacciones WHERE Tipo = 'A=B' AND Fecha >= @Desde");
  EXPECT_EQ(m.LlaveUnica, "IdTrans");
  EXPECT_EQ(m.SepLlave, "'");
  // This index counts from 0, while Campos().Item counts from 1: the key is field 0 here and
  // Item(1) below.
  EXPECT_EQ(m.IdxLlaveUnica, 0);
  EXPECT_EQ(m.PrimerEnfoque, 1);
  EXPECT_EQ(m.VistaPred, 1);
  EXPECT_TRUE(m.TieneSub);
  EXPECT_EQ(m.ClavePadre, "IdTrans");
  // The text has no such key, so this is the default of the model.
  EXPECT_EQ(m.ModoRefresh, "Normal");
  ASSERT_EQ(m.Campos().Count(), 3);
  // Item(2) is the row Cmp1, Fecha. DefCmp has no default column, so the field takes the session
  // date.
  EXPECT_EQ(m.Campos().Item(2)->ValorPred, "15/03/2026");
  EXPECT_EQ(m.Campos().Item("04_10-Nota")->Alto, 600);
  EXPECT_EQ(m.Campos().Item(3)->Titulo, QString::fromUtf8("Descripción"));
  cSeccion& d = f->SeccionD();
  EXPECT_EQ(d.TipoSQL, "view") << "Tipo_Obj_Sql is the same key";
  EXPECT_EQ(d.Llave2, "Item");
  ASSERT_EQ(d.Campos().Count(), 3);
  EXPECT_EQ(d.Campos().Item(3)->AnchoDesc, 0) << "short tables leave the missing columns at their defaults";
  // The cell holds alignment 9, which follows the type, and a number goes to 7 in the grid.
  EXPECT_EQ(d.Campos().Item(2)->AlineacionGrid, 7);
  ASSERT_EQ(f->ClnRsST.size(), 2);
  EXPECT_TRUE(f->TieneST);
  // ST0 carries IdxST 2 and ST1 carries 1, so the order in the list is the reverse of the order in
  // the text.
  EXPECT_EQ(f->ClnRsST[0].EtiquetaST, QString::fromUtf8("Ítems")) << "rows sorted by IdxST";
  EXPECT_EQ(f->ClnRsST[0].OperacionST, 2);
  EXPECT_EQ(f->ClnRsST[1].OperacionST, 1) << "an empty operation is a sum";
  EXPECT_EQ(f->SqlDef().ValorClave("VENDEDORES"), "SELECT Codigo, Nombre FROM vendedores");
  // Linea2 has no value, yet it keeps its place as an empty entry.
  EXPECT_EQ(f->Script, QStringList({"CREATE OR REPLACE VIEW 04_vTransacciones AS SELECT * FROM transacciones", ""}));
  // The text has no section of items, and the pointer stays null instead of giving an empty
  // section.
  EXPECT_FALSE(f->SeccionIT());
}

TEST_F(Lector, KeysInAnyCaseAndPaddingReadTheSame) {
  // One key loses its padding and its case, the other gains spaces on both sides of key and value.
  // The two models are compared through their full text description.
  const QString otra = cambiar(cambiar(base(), "Tipo_Obj_SQL              = VIEW", "tipo_obj_sql=VIEW"),
                               "PrimerEnfoque             = 1", "   PRIMERENFOQUE =    1   ");
  cFormularioPtr a = LeerDefinicionTexto(base(), "04_10");
  cFormularioPtr b = LeerDefinicionTexto(otra, "04_10");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(test::describirFormulario(*a), test::describirFormulario(*b));
}

TEST_F(Lector, FieldRowsStopAtTheFirstMissingKey) {
  // Renaming Cmp1 to Cmp3 leaves a gap: Cmp0 is read, Cmp1 is not found, and the rows Cmp2 and
  // Cmp3 after it are not looked at.
  const QString hueco = cambiar(base(), "Cmp1  = 1      ¬ Fecha ", "Cmp3  = 1      ¬ Fecha ");
  cFormularioPtr f = LeerDefinicionTexto(hueco, "04_10");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->SeccionM().Campos().Count(), 1);
}

TEST_F(Lector, WithoutDetailFlagTheSecondSectionIsNotRead) {
  // The text of the second section is still there in full; the flag alone keeps it from being
  // read.
  cFormularioPtr f = LeerDefinicionTexto(cambiar(base(), "TieneDetalles             = -1", "TieneDetalles = 0"), "04_10");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->SeccionD().Campos().Count(), 0);
  EXPECT_EQ(f->SeccionD().ObjetoSQL, "");
}

TEST_F(Lector, EachRefusalIsToldToTheUser) {
  struct Caso {
    const char* nombre;
    QString texto;
    // The answers are held as a function because they must be queued after the reset in the loop,
    // not while the table is being built.
    std::function<void()> respuestas;
    // Says whether a form comes back. A repeated field is reported and left out but the form
    // loads, and a repeated key leaves the choice to the user.
    bool carga;
  };
  // Each case spoils one place of the base text. Changing Nota to fecha makes the ID 04_10-fecha,
  // which collides with 04_10-Fecha. The last case gives the key Cmp10 twice and so ends in the
  // load error question, where No stops the load.
  const QList<Caso> casos{
      {"empty text", "  \r\n ", [] { scriptedDialogs().answer(Answer::Ok, "El Archivo de configuracion esta vacio"); },
       false},
      {"repeated key, stop", cambiar(base(), "Llave                     = IdTrans", "Llave = IdTrans\nllave = Otra"),
       [] { scriptedDialogs().answer(Answer::No, "Ocurio el error 457: "); }, false},
      {"repeated key, go on", cambiar(base(), "Llave                     = IdTrans", "Llave = IdTrans\nllave = Otra"),
       [] { scriptedDialogs().answer(Answer::Yes, "¿Desea continuar?"); }, true},
      {"repeated field", cambiar(base(), "¬ Nota     ¬", "¬ fecha    ¬"),
       [] { scriptedDialogs().answer(Answer::Ok, "El Campo << 04_10-fecha >> Esta repetido"); }, true},
      {"detail without fields", cambiar(base(), "Cmp0  = 0      ¬ IdTrans  ¬ Trans.", "Cmp9  = 0      ¬ IdTrans  ¬ Trans."),
       [] {
         // With Cmp0 renamed to Cmp9 the reading of rows stops at once, so the detail section has
         // no fields and the form is refused.
         scriptedDialogs().answer(Answer::Ok,
                                  "Este Formulario tiene un error en la Configuración del SubFormulario");
       },
       false},
      {"no parent key", cambiar(base(), "NomCampoPri               = IdTrans", "NomCampoPri = "),
       [] {
         // The detail is tied to the master by a pair of keys. Either one left empty refuses the
         // form, each with its own message.
         scriptedDialogs().answer(Answer::Ok, "No ha definido una Clave Padre que permita Vincular el SubFormulario");
       },
       false},
      {"no child key", cambiar(base(), "NomCampoSec               = IdTrans", "NomCampoSec = "),
       [] {
         scriptedDialogs().answer(Answer::Ok, "No ha definido una Clave Hija que permita Vincular el SubFormulario");
       },
       false},
      {"bad subtotal, leave", cambiar(base(), "ST1   = 1     ¬ 1 ", "ST1   = x     ¬ 1 "),
       [] { scriptedDialogs().choose(2, "Esto impedira calcular correctamente los SubTotales en el Formulario"); },
       false},
      {"more than a hundred fields", cambiar(base(), "Cmp2  = 2      ¬ Nota", "Cmp10 = 9 ¬ X\nCmp10 = 10 ¬ Y\nCmp2  = 2      ¬ Nota"),
       [] { scriptedDialogs().answer(Answer::No, "Ocurio el error"); }, false},
  };
  for (const Caso& k : casos) {
    // Clears the prompts of the case before, so that prompts()[0] further down belongs to this
    // one.
    scriptedDialogs().reset();
    k.respuestas();
    cFormularioPtr f = LeerDefinicionTexto(k.texto, "04_10");
    // The case name is printed on failure, since the loop shares one set of checks.
    EXPECT_EQ(bool(f), k.carga) << k.nombre;
    EXPECT_FALSE(scriptedDialogs().pending()) << k.nombre;
    if (!scriptedDialogs().prompts().isEmpty() && QString(k.nombre).startsWith("repeated key"))
      EXPECT_EQ(scriptedDialogs().prompts()[0].title, QString::fromUtf8("Error cargando configuración"));
  }
}

// A section whose closing line is missing ends at the next section's header,
// so it takes none of that section's keys; the missing line is told as a
// load error, and the user chooses whether to go on.
TEST_F(Lector, ASectionWithoutItsClosingLineEndsAtTheNextSection) {
  // The master section carries a key of [GENERAL] ("Parametros"): a [GENERAL]
  // left open would take it, and its Titulo as a repeated key.
  const QString entera = cambiar(base(), "SepPar                    = @", "SepPar = @\nParametros = Desde ¬ FECHA");
  // The complete text, read once, is the model that each text with a missing line has to match.
  const cFormularioPtr modelo = LeerDefinicionTexto(entera, "04_10");
  ASSERT_TRUE(modelo);
  // Each case cuts one closing line, by replacing "last line plus [FINSECCION]" with the last line
  // alone. [SCRIPT] is the last section, so there the end of the text takes the place of the next
  // header.
  const struct {
    const char* seccion;
    const char* de;
    const char* a;
    Answer respuesta;
  } casos[] = {
      {"GENERAL", "de cálculo\n[FINSECCION]", "de cálculo", Answer::Yes},
      {"GENERAL", "de cálculo\n[FINSECCION]", "de cálculo", Answer::No},
      {"SECCION2", "#,###.#0 ¬ Index\n[FINSECCION]", "#,###.#0 ¬ Index", Answer::Yes},
      {"SCRIPT", "Linea2  = \n[FINSECCION]\n", "Linea2  = \n", Answer::Yes},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(std::string(k.seccion) + (k.respuesta == Answer::Yes ? " / Si" : " / No"));
    scriptedDialogs().reset();
    const QString abierta = cambiar(entera, k.de, k.a);
    // Guards against a snippet that no longer matches the base text: the replacement would change
    // nothing and the case would prove nothing.
    ASSERT_NE(abierta, entera);
    scriptedDialogs().answer(k.respuesta, QStringLiteral("a la sección [%1] le falta la línea [FINSECCION]").arg(k.seccion));
    cFormularioPtr f = LeerDefinicionTexto(abierta, "04_10");
    EXPECT_FALSE(scriptedDialogs().pending());
    // One prompt and no more: the open section must not lead to further errors, such as repeated
    // keys from the section after it.
    ASSERT_EQ(scriptedDialogs().prompts().size(), 1);
    EXPECT_EQ(scriptedDialogs().prompts()[0].title, QString::fromUtf8("Error cargando configuración"));
    EXPECT_TRUE(scriptedDialogs().prompts()[0].text.startsWith("Ocurio el error 321: "));
    // No gives up the load and returns null, so the comparisons below, which use the pointer, have
    // to be skipped.
    if (k.respuesta == Answer::No) {
      EXPECT_FALSE(f);
      continue;
    }
    ASSERT_TRUE(f);
    EXPECT_EQ(test::describirFormulario(*f), test::describirFormulario(*modelo));
    // Parametros was written in the master section. A value here would mean that [GENERAL] had run
    // on past its end.
    EXPECT_EQ(f->StrParametros, "");
    EXPECT_EQ(f->Script, modelo->Script);
    EXPECT_EQ(f->SqlDef().ValorClave("vendedores"), "SELECT Codigo, Nombre FROM vendedores");
  }
}

TEST_F(Lector, SubtotalRowsThatCannotBeReadAreRepairedOrIgnored) {
  // The letter x stands where IdxST needs a number, which makes this one row unreadable while ST0
  // stays good.
  const QString malo = cambiar(base(), "ST1   = 1     ¬ 1 ", "ST1   = x     ¬ 1 ");
  // The argument is the position of the button counted from 0, in the order Reparar, Ignorar,
  // Salir.
  scriptedDialogs().choose(0, "Esto impedira calcular");
  cFormularioPtr reparado = LeerDefinicionTexto(malo, "04_10");
  ASSERT_TRUE(reparado);
  // Repairing drops the bad row and keeps the other, so the form still has its subtotals.
  EXPECT_EQ(reparado->ClnRsST.size(), 1);
  EXPECT_EQ(scriptedDialogs().prompts().last().buttons, "Reparar; Ignorar; Salir");
  EXPECT_EQ(scriptedDialogs().prompts().last().title, "Error configurando SubTotales");
  // Ignoring loads the form but switches the subtotals off altogether.
  scriptedDialogs().choose(1);
  cFormularioPtr ignorado = LeerDefinicionTexto(malo, "04_10");
  ASSERT_TRUE(ignorado);
  EXPECT_FALSE(ignorado->TieneST);
}

TEST_F(Lector, Windows1252FileAndResourceGiveTheSameModelAsTheText) {
  QTemporaryDir dir;
  const QString ruta = dir.filePath("04_10.txt");
  ASSERT_TRUE(zbt::text::writeTextFile(ruta, base(), zbt::text::Encoding::Windows1252));
  QFile bytes(ruta);
  ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
  const QByteArray crudo = bytes.readAll();
  // Checks the bytes before reading them back: AC is the separator ¬, F1 is ñ and E1 is á, each a
  // single byte in Windows-1252. Without this, a file written in another encoding could pass
  // unnoticed if the reader also understood it.
  EXPECT_TRUE(crudo.contains(char(0xAC)) && crudo.contains(char(0xF1)) && crudo.contains(char(0xE1)));
  cFormularioPtr texto = LeerDefinicionTexto(base(), "04_10");
  cFormularioPtr archivo = LeerDefinicionArchivo(ruta, "04_10");
  ASSERT_TRUE(texto && archivo);
  // Reading by path and reading from memory must end in the same model, accents and separators
  // included.
  EXPECT_EQ(test::describirFormulario(*texto), test::describirFormulario(*archivo));
  EXPECT_EQ(archivo->SeccionM().Titulo, QString::fromUtf8("Transacción"));
}

TEST_F(Lector, ShippedDefinitionsLoad) {
  // Folder and resource name are given in lower case here and in upper case below; both have to be
  // found.
  cFormularioPtr c1215 = LeerDefinicionRecurso("forms12", "c1215", "C1215");
  ASSERT_TRUE(c1215);
  EXPECT_EQ(c1215->FormPrg, "frmMaestroDetalles");
  EXPECT_EQ(c1215->IdComplemento, 4);
  EXPECT_EQ(c1215->SeccionM().ObjetoSQL, "12_sqlForms");
  EXPECT_EQ(c1215->SeccionM().Campos().Count(), 23);
  EXPECT_EQ(c1215->SeccionD().ObjetoSQL, "12_sqlCampos");
  EXPECT_EQ(c1215->SeccionD().LlaveUnica, "LlaveComb");
  EXPECT_EQ(c1215->SeccionD().Campos().Count(), 36);
  // The script keeps one entry per line of its section, so the second statement is at index 1.
  EXPECT_EQ(c1215->Script.size(), 2);
  EXPECT_TRUE(c1215->Script[1].startsWith("CREATE OR REPLACE VIEW 12_sqlCampos AS SELECT"));
  EXPECT_EQ(c1215->Titulo, QString::fromUtf8("Configuración de formularios"));

  for (const char* codigo : {"TMP001", "TMP001X"}) {
    cFormularioPtr f = LeerDefinicionRecurso("FORMS01", codigo, codigo);
    ASSERT_TRUE(f) << codigo;
    // These forms have a section of items, which is null for a definition without one, so it must
    // be checked before it is used.
    ASSERT_TRUE(f->SeccionIT()) << codigo;
    cCampoPtr cant;
    ASSERT_TRUE(f->SeccionIT()->Campos().ExisteCmp("Cant", cant)) << codigo;
    // The prefix is the code passed as the last argument, so the same field is TMP001-Cant in one
    // form and TMP001X-Cant in the other.
    EXPECT_EQ(cant->ID(), QString(codigo) + "-Cant");
    EXPECT_EQ(cant->AnchoCampo, 800);
    // 2 is the code of the type NUMERO.
    EXPECT_EQ(cant->TipoEnum, 2);
    EXPECT_FALSE(f->InterfaceItems.isEmpty()) << codigo;
  }
}

}  // namespace
