// Regeneration of a container's goods entries: quantities, unit values and
// expense shares; the costing offered first; documents already applied to
// costs; zero factors asked before anything is written; the permission of
// the revert; headers and items all or nothing.
#include <functional>

#include "PruebaContenedores.h"
#include "TestDatabase.h"
#include "TodoONada.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ui::Answer;

namespace {

class EntradasContenedor : public PruebaContenedores {
 protected:
  void SetUp() override {
    PruebaContenedores::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The origin document carries the third party and rate the EM copies.
    Entrada("OR-1", "FC", "", 3100);
    Preparar({"UPDATE documentosentrada SET CodTercero = 'C2' WHERE IdDocEnt = 'OR-1'"});
    // By volume: 90 over 300,000 cm3 gives 0.0003; costed already.
    Contenedor("V1", "COMPLETO", -1);
    Entrada("EM-V1", "EM", "V1", 3000, "OR-1");
    Items("EM-V1", {{"V1-1", "PA", 0, 12, 2, 50, 40, 30}, {"V1-2", "PA", 5, 12, 2, 50, 40, 30}});
    Gasto("1", "GC", "620550", "V1", 90);
  }
  QString Generar(const QString& codigo, bool revertir = false, QString* desc = nullptr) {
    const auto k = Cargar(codigo);
    QString numero, descripcion;
    k->GenerarEntrada(numero, descripcion, revertir);
    if (desc) *desc = descripcion;
    return numero;
  }
  QStringList Items(const QString& doc) {
    return sql_->rows(QStringLiteral("SELECT IdEntrada, CAST(Cant AS DECIMAL(10,2)), CAST(ValorUnit AS DECIMAL(10,2)), "
                                     "CAST(CostoFL AS DECIMAL(10,4)), AfectoCosto FROM itemsentradas WHERE DocRelacionado = %1 "
                                     "ORDER BY 1")
                          .arg(Q(doc)));
  }
  using PruebaContenedores::Items;
};

TEST_F(EntradasContenedor, CantidadesValoresYGastoPorUnidad) {
  EXPECT_EQ(Generar("V1"), "");
  EXPECT_TRUE(dialogos().prompts().isEmpty());
  EXPECT_EQ(Uno("SELECT CONCAT(CodTercero, '|', TasaCambio) FROM documentosentrada WHERE IdDocEnt = 'EM-V1'"),
            "C2|3100.000000");
  // No boxes counts as one; 2 dollars at 3100; 60,000 cm3 / 12 × 0.0003.
  EXPECT_EQ(Items("EM-V1"), (QStringList{"V1-1|12.00|6200.00|1.5000|0", "V1-2|60.00|6200.00|1.5000|0"}));
}

TEST_F(EntradasContenedor, OfreceCostearPrimero) {
  Preparar({"UPDATE contenedores SET AfectoCosto = 0 WHERE Salida = 'V1'"});
  const QString antes = Estado();
  // Declined: nothing at all, no code.
  dialogos().answer(Answer::No, "Este contenedor aún no se ha costeado. ¿Desea costearlo ahora?");
  EXPECT_EQ(Generar("V1"), "");
  EXPECT_EQ(dialogos().prompts().last().title, "EDVERTENCIA...");
  EXPECT_EQ(Estado(), antes);
  // The costing stopped by its own question: told, no code, nothing written.
  dialogos().answer(Answer::Yes).answer(Answer::No, "Se liquidará  a:  0.0003").answer(Answer::Ok, "Ocurrio un error << conteando >> ");
  EXPECT_EQ(Generar("V1"), "");
  EXPECT_EQ(Estado(), antes);
  // Costed, then regenerated.
  dialogos().answer(Answer::Yes).answer(Answer::Yes, "Se liquidará  a:  0.0003");
  EXPECT_EQ(Generar("V1"), "");
  EXPECT_EQ(Uno("SELECT AfectoCosto FROM contenedores WHERE Salida = 'V1'"), "-1");
  EXPECT_EQ(Items("EM-V1"), (QStringList{"V1-1|12.00|6200.00|1.5000|0", "V1-2|60.00|6200.00|1.5000|0"}));
}

TEST_F(EntradasContenedor, RechazosAntesDeEscribir) {
  Contenedor("V0", "COMPLETO", -1);  // no expenses: no value per cm3
  Entrada("EM-V0", "EM", "V0", 3000, "OR-1");
  Items("EM-V0", {{"V0-1", "PA", 5, 12, 2, 50, 40, 30}});
  Contenedor("S0", "SIN CUBICAJE", -1);  // no expenses: no percentage
  Entrada("EM-S0", "EM", "S0", 3000, "OR-1");
  Items("EM-S0", {{"S0-1", "PA", 5, 12, 2, 50, 40, 30}});
  Contenedor("T1", "COMPLETO", -1);  // a transfer of the container already applied to costs
  Entrada("EM-T1", "EM", "T1", 3000, "OR-1");
  Items("EM-T1", {{"T1-1", "PA", 5, 12, 2, 50, 40, 30}});
  Entrada("TR-0001", "TR", "T1", 3000);
  Items("TR-0001", {{"TR-1", "PA", 5, 12, 2, 50, 40, 30, -1}});
  const struct Caso {
    const char* conte;
    bool revertir;
    int nivel;
    std::function<void(zbt::test::ScriptedDialogs&)> respuestas;
    const char* codigo;
    const char* descripcion;
  } casos[] = {
      {"V0", false, 5, [](auto& d) { d.answer(Answer::No, "El valor del CM3 no debe ser 0 (Cero pesos) "); }, "0002",
       "La operacion ha sido Cancelada porque el valor de CM Cubico no debe ser (Cero)"},
      {"S0", false, 5, [](auto& d) { d.answer(Answer::No, "El valor del [Porcentaje de Gastos] no debe ser 0 (0%) "); },
       "0005", "La operacion ha sido Cancelada porque el [Porcentaje de Gastos] no debe ser (Cero)"},
      {"T1", false, 5, [](auto& d) { d.answer(Answer::Ok, "TR # 0001 Fecha: Mar/5/2024"); }, "0030",
       "Hay documentos que ya Afectaron Costo"},
      // The revert's permission: a user below its level who cancels the supervisor's sign-in.
      {"V1", true, 3, [](auto& d) { d.type(""); }, "000?", "?"},
  };
  const QString antes = Estado();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.conte);
    SesionActual().NivelUsuario = static_cast<std::uint8_t>(c.nivel);
    c.respuestas(dialogos());
    QString desc;
    EXPECT_EQ(Generar(QLatin1String(c.conte), c.revertir, &desc), QLatin1String(c.codigo));
    EXPECT_EQ(desc, QString::fromUtf8(c.descripcion));
    EXPECT_EQ(Estado(), antes);
  }
  EXPECT_TRUE(Textos()[2].startsWith("Los siguientes documentos ya Afectaron Costo: \r\nTR # 0001 Fecha: Mar/5/2024\r\n\r\n"))
      << Textos()[2].toStdString();

  // Accepting the zero factors: no share by volume; by value the items are left for the next costing.
  SesionActual().NivelUsuario = 5;
  Preparar({"UPDATE itemsentradas SET CostoFL = 3 WHERE IdEntrada = 'S0-1'"});
  dialogos().answer(Answer::Yes).answer(Answer::Yes);
  EXPECT_EQ(Generar("V0"), "");
  EXPECT_EQ(Generar("S0"), "");
  EXPECT_EQ(Items("EM-V0"), QStringList{"V0-1|60.00|6200.00|0.0000|0"});
  EXPECT_EQ(Items("EM-S0"), QStringList{"S0-1|60.00|6200.00|3.0000|0"});
}

// The regeneration killed before each statement of its transaction, COMMIT
// included: headers and items all regenerated, or all as they were.
TEST_F(EntradasContenedor, CadaPasoTodoONada) {
  zbt::test::TodoONada(
      *sql_, {.inicio = [&] {
                Preparar({"DELETE FROM itemsentradas WHERE DocRelacionado = 'EM-V1'",
                          "UPDATE documentosentrada SET CodTercero = 'C1', TasaCambio = 3000 WHERE IdDocEnt = 'EM-V1'"});
                Items("EM-V1", {{"V1-1", "PA", 0, 12, 2, 50, 40, 30}, {"V1-2", "PA", 5, 12, 2, 50, 40, 30}});
              },
              .estado = [&] { return Estado().split(QLatin1Char('\n')); },
              .correr = [&](int k, const zbt::test::Cortar& cortar) {
                // By run: undisturbed; cut before the headers (a lost
                // connection is told by the environment, no code of its
                // own); before the items; before COMMIT.
                const char* codigos[] = {"", "", "0025", "0025"};
                cortar(ed_);
                EXPECT_EQ(Generar("V1"), QLatin1String(k < 4 ? codigos[k] : "?"));
              }});
}

// Headers and items are one write: a failing item statement (a trigger) or a
// connection killed before it leaves the copied rates unwritten too.
TEST_F(EntradasContenedor, EncabezadosEItemsTodoONada) {
  const QString antes = Estado();
  Preparar({"CREATE TRIGGER falla BEFORE UPDATE ON itemsentradas FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'"});
  QString desc;
  EXPECT_EQ(Generar("V1", false, &desc), "0025");
  EXPECT_EQ(desc, "Ocurrió un error actualizando datos (Cant, ValorUnit)");
  EXPECT_EQ(Estado(), antes);
  Preparar({"DROP TRIGGER falla"});

  const QString id = ValorSesion("CONNECTION_ID()");
  int enTransaccion = 0;
  const auto conexion = QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& tipo) {
    if (!ed_.TransaccionIniciada() || tipo.startsWith(QLatin1String("BEGIN"))) return;
    if (++enTransaccion == 2) {
      zbt::test::TestConnection otra(*server_);
      ASSERT_TRUE(otra.exec(QStringLiteral("KILL ") + id));
    }
  });
  EXPECT_EQ(Generar("V1"), "0025");
  QObject::disconnect(conexion);
  EXPECT_EQ(Estado(), antes);
  const auto avisos = dialogos().prompts().size();
  AvisarResultadoContenedor(ed_, "0025", desc);
  EXPECT_EQ(dialogos().prompts().size(), avisos);

  // A failing header statement is told and ends without a code of its own.
  Preparar({"CREATE TRIGGER falla BEFORE UPDATE ON documentosentrada FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'"});
  dialogos().answer(Answer::Ok, "Ocurrió un error actualizando << Tasa de Cambio >> para todas las << EM >> del contenedor << V1 >>");
  EXPECT_EQ(Generar("V1"), "");
  EXPECT_EQ(Estado(), antes);
}

}  // namespace
