/*
 * Checks how rows of the configuracion table become setting blocks that are searched by key and
 * column. The fixture stores one block with a [CONFIG] section and one without, and the tests ask
 * CfgMod for them through the session's connection. Caching is measured in two ways, by the
 * statements run on that connection and by the count of definition loads, both taken as
 * differences. Debug mode and a lost connection are the two cases that leave the normal path.
 */
#include <gtest/gtest.h>

#include "../scripts/SesionPrueba.h"
#include "ContadorSentencias.h"
#include "EntornoPrueba.h"
#include "ZerbatSQL/scripts/CargasDefiniciones.h"
#include "ZerbatSQL/views/ModulosCfg.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"

namespace {

// DEFCMP names the columns and ¬ separates them, so ListaPred has 2 under Valor. The uneven blanks
// are deliberate input: values must come back trimmed, while the commas inside FormulaCF stay part
// of its value.
const char* kBloqueVentas =
    "[CONFIG] \r\n"
    "DEFCMP                = Valor ¬ Tipo   ¬ Comentario\r\n"
    "ClientesVendedores    =  No   ¬ Si/No  ¬ Indica si a cada cliente está ligado a un único Vendedor\r\n"
    "ListaPred             =  2    ¬ Numero ¬ Indica la Lista de Precios Predeterminada\r\n"
    "FormulaCF             = ClaveCif(PrecioVenta01, PrecioVenta02, PrecioVenta06, 0, 0, 0) ¬ TEXTO  ¬ Formula\r\n"
    "[FINSECCION] \r\n";

class ModulosCfgTest : public zbt::test::SesionConBase {
 protected:
  void SetUp() override {
    SesionConBase::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Quitar("configuracion");
    zbt::test::Preparar(ed_, {"CREATE TABLE configuracion (Opcion varchar(20) NOT NULL PRIMARY KEY, datos longtext)"});
    guardar("03VENTAS", kBloqueVentas);
    guardar("01INVENTARIO", "sin seccion\r\nValorizarTraslados = Si");
  }
  // REPLACE lets a test store an option again under the same primary key.
  void guardar(const QString& opcion, const QString& datos) {
    zbt::test::Preparar(ed_, {"REPLACE INTO configuracion VALUES (" + zbt::ado::ValorSQL(opcion) + ", " +
                                  zbt::ado::ValorSQL(datos) + ")"});
  }

  // GoogleTest builds a new fixture for each test, so this cache starts empty every time.
  ModulosCfg cfg_;
};

TEST_F(ModulosCfgTest, BlocksReadTheirSettingsAndMissingOnesTakeTheDefault) {
  auto ventas = cfg_.CfgMod(ed_, "03VENTAS");
  // Each default differs from the stored value, so a setting that was not found would show. The
  // second row also finds its key written in another case.
  const struct {
    const char* clave;
    const char* defecto;
    const char* esperado;
  } casos[] = {
      {"ListaPred", "1", "2"},
      {"clientesvendedores", "SI", "No"},
      {"FormulaCF", "", "ClaveCif(PrecioVenta01, PrecioVenta02, PrecioVenta06, 0, 0, 0)"},
      {"NoEsta", "7", "7"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ventas->ValorCol(c.clave, "Valor", c.defecto), c.esperado) << c.clave;
  // A block without [CONFIG] and an option without a row give every default.
  EXPECT_EQ(cfg_.CfgMod(ed_, "01INVENTARIO")->ValorCol("ValorizarTraslados", "Valor", "No"), "No");
  EXPECT_EQ(cfg_.CfgMod(ed_, "99NADA")->Count(), 0);
}

TEST_F(ModulosCfgTest, EachOptionIsReadOnceUnlessDebugging) {
  // Every request checks the connection first; only one that reads the option
  // runs more than that.
  zbt::test::ContadorSentencias sentencias(ed_);
  const auto sentenciasDe = [&](auto peticion) {
    const int antes = sentencias.total();
    peticion();
    return sentencias.total() - antes;
  };
  const long antes = CargasDefiniciones();
  std::shared_ptr<zbt::basic::ZbtDividirSeccion> a, vacio;
  // The cost of a request that does read the table, used below as the measure for the others.
  const int leyendo = sentenciasDe([&] { a = cfg_.CfgMod(ed_, "03VENTAS"); });
  vacio = cfg_.CfgMod(ed_, "05COMPRAS");
  // The row is stored after its absence was already answered, so the next request shows that an
  // empty block is cached too.
  guardar("05COMPRAS", kBloqueVentas);
  EXPECT_LT(sentenciasDe([&] { EXPECT_EQ(cfg_.CfgMod(ed_, "03ventas"), a); }), leyendo)
      << "a cached option is not read from the table";
  EXPECT_LT(sentenciasDe([&] { EXPECT_EQ(cfg_.CfgMod(ed_, "05COMPRAS"), vacio); }), leyendo);
  EXPECT_EQ(vacio->Count(), 0);
  EXPECT_EQ(CargasDefiniciones() - antes, 2);

  Programa().EnDepuracion = true;
  // The cost equals that of a first read, and the block is a new object rather than the cached
  // one.
  EXPECT_EQ(sentenciasDe([&] { EXPECT_NE(cfg_.CfgMod(ed_, "05COMPRAS"), vacio); }), leyendo)
      << "debugging reads the option again";
  EXPECT_EQ(cfg_.CfgMod(ed_, "05COMPRAS")->ValorCol("ListaPred", "Valor", "1"), "2");
  Programa().EnDepuracion = false;
  // Two loads before debugging and one for each of the two requests made during it, so 2 + 2 = 4.
  EXPECT_EQ(CargasDefiniciones() - antes, 4);
}

TEST_F(ModulosCfgTest, ALostConnectionTheUserGivesUpEndsTheProgram) {
  bool terminado = false;
  setFinPrograma([&] { terminado = true; });
  ed_.CerrarCN();
  zbt::test::scriptedDialogs().answer(zbt::ui::Answer::No, "Ha perdido conexión con el servidor. ¿Desea reconectar?");
  const auto lector = cfg_.CfgMod(ed_, "03VENTAS");
  // The handler refers to the local variable terminado, so it is removed before that variable goes
  // out of scope.
  setFinPrograma({});
  EXPECT_TRUE(terminado);
  EXPECT_EQ(zbt::test::scriptedDialogs().prompts().size(), 1);
  EXPECT_EQ(zbt::test::scriptedDialogs().prompts().at(0).title, "Error de conexión");
  EXPECT_FALSE(zbt::test::scriptedDialogs().pending()) << "the user's No was taken";
  // The caller still receives a block, an empty one, and not a null pointer.
  EXPECT_EQ(lector->Count(), 0);
}

}  // namespace
