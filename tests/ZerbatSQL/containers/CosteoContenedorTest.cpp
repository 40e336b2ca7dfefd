// Costing a container: the expense share per unit by volume and by value,
// the products' box measures, the questions (declining writes nothing),
// recosting under permission, and all or nothing when a statement fails or
// the connection is killed in the middle. Also the shipment-side VrCM.
#include <functional>

#include "PruebaContenedores.h"
#include "TestDatabase.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ui::Answer;

namespace {

class CosteoContenedor : public PruebaContenedores {
 protected:
  void SetUp() override {
    PruebaContenedores::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // By volume: 900 over 3,000,000 cm3 gives 0.0003 per cm3.
    Contenedor("V1", "COMPLETO");
    Entrada("EM-V1", "EM", "V1", 3000);
    Items("EM-V1", {{"V1-1", "PA", 50, 12, 2.5, 50, 40, 30},
                    {"V1-2", "PA", 0, 24, 1, 50, 40, 30},  // the largest units per box reach the product
                    {"V1-3", "PB", 10, 6, 1, 10, 10, 0},   // a measure of 0 leaves the product as it is
                    {"V1-4", "PC", 0, 1, 1, 1, 1, 1, -1, 7.77}});  // already applied: keeps its share
    Gasto("1", "GC", "620550", "V1", 900);
    // By value: 72,000 over 900,000 gives 8 %.
    Contenedor("S1", "SIN CUBICAJE");
    Preparar({"UPDATE contenedores SET VrCmCub = 0.5 WHERE Salida = 'S1'"});
    Entrada("EM-S1", "EM", "S1", 3000);
    Items("EM-S1", {{"S1-1", "PA", 10, 12, 2.5, 50, 40, 30}});
    Gasto("1", "GC", "620550", "S1", 72000);
  }
  // The supervisor signs in for 07_350 (always asked) and the summary is accepted.
  void AutorizarYAceptar() { dialogos().type("root").type("clave").answer(Answer::Yes); }
  QString Costear(const QString& codigo, QString* desc = nullptr) {
    const auto k = Cargar(codigo);
    QString numero, descripcion;
    k->Costear(numero, descripcion);
    if (desc) *desc = descripcion;
    return numero;
  }
  QString CostoFL(const char* id) {
    return Uno(QStringLiteral("SELECT CAST(CostoFL AS DECIMAL(19,4)) FROM itemsentradas WHERE IdEntrada = '%1'")
                   .arg(QLatin1String(id)));
  }
};

TEST_F(CosteoContenedor, PorVolumenYPorValor) {
  // A database whose products lack the units per box gets the column first
  // (so PB's units per box read 0 afterwards; its measures stay).
  Preparar({"ALTER TABLE productos DROP COLUMN UndEmpaque"});
  dialogos().answer(Answer::Yes, "Se liquidará  a:  0.0003");
  EXPECT_EQ(Costear("V1"), "");
  EXPECT_EQ(dialogos().prompts().last().title, "Cubicaje...");
  EXPECT_EQ(CostoFL("V1-1"), "1.5000");  // 60,000 cm3 × 0.0003 / 12
  EXPECT_EQ(CostoFL("V1-2"), "0.7500");
  EXPECT_EQ(CostoFL("V1-3"), "0.0000");
  EXPECT_EQ(CostoFL("V1-4"), "7.7700");
  EXPECT_EQ(sql_->rows("SELECT IdProd, UndEmpaque, Med1, Med2, Med3 FROM productos WHERE IdProd IN ('PA','PB','PC') ORDER BY 1"),
            (QStringList{"PA|24|50.00|40.00|30.00", "PB|0|5.00|5.00|5.00", "PC|1|1.00|1.00|1.00"}));
  EXPECT_EQ(Uno("SELECT CONCAT(AfectoCosto, '|', VrCmCub) FROM contenedores WHERE Salida = 'V1'"), "-1|0.0003");

  dialogos().answer(Answer::Yes, "El porcentaje de gastos es :  8.00%");
  EXPECT_EQ(Costear("S1"), "");
  EXPECT_EQ(dialogos().prompts().last().title, "Gastos...");
  EXPECT_EQ(CostoFL("S1-1"), "600.0000");  // 2.50 × 3000 × 0.08
  EXPECT_EQ(Uno("SELECT CONCAT(AfectoCosto, '|', VrCmCub) FROM contenedores WHERE Salida = 'S1'"), "-1|0.0000");
}

TEST_F(CosteoContenedor, DeclinarNoEscribeNada) {
  Contenedor("V0", "COMPLETO");  // goods but no expenses
  Entrada("EM-V0", "EM", "V0", 3000);
  Items("EM-V0", {{"V0-1", "PA", 5, 12, 2.5, 50, 40, 30}});
  Contenedor("S0", "SIN CUBICAJE");
  Entrada("EM-S0", "EM", "S0", 3000);
  Items("EM-S0", {{"S0-1", "PA", 5, 12, 2.5, 50, 40, 30}});
  Preparar({"UPDATE contenedores SET AfectoCosto = -1 WHERE Salida = 'S0'"});
  Contenedor("V3", "COMPLETO", -1);  // costed: recosting is authorised, then declined
  Entrada("EM-V3", "EM", "V3", 3000);
  Items("EM-V3", {{"V3-1", "PA", 5, 12, 2.5, 10, 10, 10}});
  Gasto("1", "GC", "620550", "V3", 5);
  const struct Caso {
    const char* conte;
    std::function<void(zbt::test::ScriptedDialogs&)> respuestas;
    const char* codigo;
    const char* descripcion;
  } casos[] = {
      {"V1", [](auto& d) { d.answer(Answer::No, "Se liquidará  a:  0.0003"); }, "0003",
       "La operacion ha sido Cancelada por que el valor de CM Cubico << 0.00 >> parece no ser correcto"},
      {"V0", [](auto& d) { d.answer(Answer::No, "El valor del CM3 no debe ser 0 (Cero pesos) "); }, "0002",
       "La operacion ha sido Cancelada porque el valor de CM Cubico no debe ser (Cero)"},
      {"S1", [](auto& d) { d.answer(Answer::No, "Equivalentes a 300.00UM"); }, "0006",
       "La operacion ha sido Cancelada por que el porcentaje de gastos << 8.00% >> parece no ser correcto"},
      // Already costed: declining after the permission still leaves it costed.
      {"V3", [](auto& d) { d.type("root").type("clave").answer(Answer::No, "Se liquidará  a:  0.001"); }, "0003",
       "La operacion ha sido Cancelada por que el valor de CM Cubico << 0.00 >> parece no ser correcto"},
      // Already costed: the revert is refused before anything else is asked.
      {"S0", [](auto& d) { d.type(""); }, "0001", "Este contenedor ya afecto costos"},
  };
  const QString antes = Estado();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.conte);
    c.respuestas(dialogos());
    QString desc;
    EXPECT_EQ(Costear(QLatin1String(c.conte), &desc), QLatin1String(c.codigo));
    EXPECT_EQ(desc, QString::fromUtf8(c.descripcion));
    EXPECT_EQ(Estado(), antes);
  }
  // The value container with no expenses warns of a zero percentage.
  Preparar({"UPDATE contenedores SET AfectoCosto = 0 WHERE Salida = 'S0'"});
  dialogos().answer(Answer::No, "El valor del [Porcentaje de Gastos] no debe ser 0 (0%) ");
  QString desc;
  EXPECT_EQ(Costear("S0", &desc), "0005");
  EXPECT_EQ(desc, "La operacion ha sido Cancelada porque el [Porcentaje de Gastos] no debe ser (Cero)");
  
  EXPECT_EQ(Uno("SELECT AfectoCosto FROM contenedores WHERE Salida = 'S0'"), "0");
}

TEST_F(CosteoContenedor, RecosteoConAutorizacionConservaLoAplicado) {
  Preparar({"UPDATE contenedores SET AfectoCosto = -1, VrCmCub = 0.0001 WHERE Salida = 'V1'",
            "UPDATE itemsentradas SET CostoFL = 9.99 WHERE IdEntrada IN ('V1-1', 'V1-2')"});
  AutorizarYAceptar();
  const auto k = Cargar("V1");
  ASSERT_TRUE(k->AfectoCostos());
  QString numero, desc;
  k->Costear(numero, desc);
  EXPECT_EQ(numero, "");
  EXPECT_TRUE(k->AfectoCostos());
  EXPECT_TRUE(Textos().first().contains("Revertir Costeo en Contenedor")) << Textos().first().toStdString();
  EXPECT_EQ(CostoFL("V1-1"), "1.5000");
  EXPECT_EQ(CostoFL("V1-2"), "0.7500");
  EXPECT_EQ(CostoFL("V1-4"), "7.7700");
  EXPECT_EQ(Uno("SELECT CONCAT(AfectoCosto, '|', VrCmCub) FROM contenedores WHERE Salida = 'V1'"), "-1|0.0003");
}

// Each write of the costing fails in turn (a trigger refuses it): the
// container stays costed as it was, nothing of the others is left.
TEST_F(CosteoContenedor, TodoONadaCuandoFallaUnaSentencia) {
  Preparar({"UPDATE contenedores SET AfectoCosto = -1 WHERE Salida = 'V1'"});
  const char* kFalla = "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazada por la prueba'";
  const struct Caso {
    const char* nombre;
    QString disparador;
    const char* codigo;
    bool aviso;
  } casos[] = {
      {"revertir",
       QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON contenedores FOR EACH ROW IF NEW.AfectoCosto = 0 THEN %1; END IF")
           .arg(QLatin1String(kFalla)),
       "0011", false},
      {"items", QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON itemsentradas FOR EACH ROW %1").arg(QLatin1String(kFalla)),
       "0007", false},
      {"productos", QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON productos FOR EACH ROW %1").arg(QLatin1String(kFalla)),
       "0006", true},
      {"contenedor",
       QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON contenedores FOR EACH ROW IF NEW.AfectoCosto = -1 THEN %1; END IF")
           .arg(QLatin1String(kFalla)),
       "0010", false},
  };
  const QString antes = Estado();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Preparar({"DROP TRIGGER IF EXISTS falla", c.disparador});
    AutorizarYAceptar();
    if (c.aviso) dialogos().answer(Answer::Ok, "No fué posible Actualizar información de cubicaje");
    const auto k = Cargar("V1");
    QString numero, desc;
    k->Costear(numero, desc);
    EXPECT_EQ(numero, QLatin1String(c.codigo));
    EXPECT_TRUE(k->AfectoCostos());
    EXPECT_TRUE(SinTransaccionAbierta(*sql_, ed_));
    EXPECT_EQ(Estado(), antes);
    dialogos().answer(Answer::Ok, QStringLiteral("Ocurrio el Error ") + QLatin1String(c.codigo) + QStringLiteral(" :") + desc);
    AvisarResultadoContenedor(ed_, numero, desc);
  }
}

// The connection is killed before each statement of the transaction in
// turn, the commit included: the server keeps none of the work, the costing
// answers a code and the closing message stays silent.
TEST_F(CosteoContenedor, TodoONadaCuandoSeCaeLaConexion) {
  Preparar({"UPDATE contenedores SET AfectoCosto = -1 WHERE Salida = 'V1'"});
  const QString antes = Estado();
  const struct Caso {
    int sentencia;
    const char* codigo;
  } casos[] = {{1, "0011"}, {2, "0007"}, {3, "0006"}, {4, "0010"}, {5, "0010"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sentencia);
    // A read reconnects the session after the kill before; the id is the new connection's.
    const QString id = ValorSesion("CONNECTION_ID()");
    AutorizarYAceptar();
    const auto k = Cargar("V1");
    int enTransaccion = 0;
    const auto conexion = QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& tipo) {
      if (!ed_.TransaccionIniciada() || tipo.startsWith(QLatin1String("BEGIN"))) return;
      if (++enTransaccion == c.sentencia) {
        zbt::test::TestConnection otra(*server_);
        ASSERT_TRUE(otra.exec(QStringLiteral("KILL ") + id));
      }
    });
    QString numero, desc;
    k->Costear(numero, desc);
    QObject::disconnect(conexion);
    EXPECT_EQ(numero, QLatin1String(c.codigo));
    EXPECT_TRUE(zbt::ado::EsConexionPerdida(ed_.LastErrorNumber())) << ed_.LastErrorNumber();
    const auto avisos = dialogos().prompts().size();
    AvisarResultadoContenedor(ed_, numero, desc);
    EXPECT_EQ(dialogos().prompts().size(), avisos);
    EXPECT_EQ(Estado(), antes);
  }
}

TEST_F(CosteoContenedor, NuncaConfirmaLaTransaccionDelLlamador) {
  ASSERT_TRUE(ed_.BEGIN());
  ASSERT_TRUE(ed_.ExecuteSQL("UPDATE productos SET NomProd = 'Cambio del llamador' WHERE IdProd = 'PA'"));
  dialogos().answer(Answer::Yes);
  QString desc;
  EXPECT_EQ(Costear("V1", &desc), "0012");
  EXPECT_TRUE(ed_.TransaccionIniciada());
  EXPECT_TRUE(ed_.ROLLBACK());
  EXPECT_EQ(Uno("SELECT NomProd FROM productos WHERE IdProd = 'PA'"), "Producto A");
  EXPECT_EQ(Uno("SELECT AfectoCosto FROM contenedores WHERE Salida = 'V1'"), "0");
  EXPECT_EQ(CostoFL("V1-1"), "0.0000");
}

TEST_F(CosteoContenedor, ValorPorCmDeLosEmbarques) {
  Preparar({"INSERT INTO terceros (IdTercero, Nombre, Codigo) VALUES ('C3', 'Sin lista', 'CZ3')"});
  Salida("SB-O'1", "V1", "C1", 2, 10);   // list 3
  Salida("SB-0002", "V1", "C2", 2, 10);  // list 9: the category has no such price
  Salida("SB-0003", "V1", "C3", 2, 10);  // no client row: list 1
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant) VALUES ('SB-O''1-2', 'SB-O''1', 'PB', 1)"});
  const auto vrcm = [&] { return sql_->rows("SELECT IdSalida, VrCM FROM itemssalidas ORDER BY 1"); };
  const auto k = Cargar("V1");

  k->ActualizarCub("V1", 0.25f);
  EXPECT_EQ(vrcm(), (QStringList{"SB-0002-1|0.2500", "SB-0003-1|0.2500", "SB-O'1-1|0.2500", "SB-O'1-2|0.2500"}));

  // The list without a price column fails first (documents by client code: CD2, CU1, CZ3).
  dialogos().choose(0, "Ocurrio un error mienstras Actualizaba gastos");
  k->ActualizarCub("V1", 0);
  EXPECT_EQ(vrcm(), (QStringList{"SB-0002-1|0.2500", "SB-0003-1|0.2500", "SB-O'1-1|0.2500", "SB-O'1-2|0.2500"}));
  EXPECT_EQ(dialogos().prompts().last().title, "Error inesperado");

  dialogos().choose(1, "Ocurrio un error mienstras Actualizaba gastos");
  k->ActualizarCub("V1", 0);
  EXPECT_EQ(vrcm(), (QStringList{"SB-0002-1|0.2500", "SB-0003-1|0.0011", "SB-O'1-1|0.0033", "SB-O'1-2|0.0033"}));
}

}  // namespace
