// The statement of results on a scratch company whose month 2403 holds
// sales 5000, salaries 3000 and cash 2000 (and February sales of 700): a
// model completed into an empty period and computed, every kind of rule
// against the same lines, the final inventory typed or the run stopped,
// and a write the server refuses or loses leaving the period as it was.
#include "PruebaContable.h"
#include "ZerbatSQL/accounting/CalculoPyG.h"
#include "ZerbatSQL/accounting/EstadoResultados.h"
#include "ZerbatSQL/data/SqlVistas.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "../../support/TodoONada.h"

namespace {

using zbt::ui::Answer;

// The quote and the semicolon make the key break any statement that pastes it in unescaped, so SQL
// built around it has to go through ValorSQL.
const QString kPeriodo = QStringLiteral("P'1;");

// One line of the model. The length of item becomes its Nivel, and with it the Valor column its
// amount lands in; codigo matters to the CTA and GRP rules, while a formula stands whole in
// funcion.
struct Linea {
  const char* item;
  const char* funcion;
  const char* codigo;
};

// The seeded entries include a sale of 90 in branch 2 that no expected amount counts: sales come
// to 5000, not 5090.
class EstadoResultados : public zbt::test::PruebaContable {
 protected:
  void SetUp() override {
    PruebaContable::SetUp();
    // A skip or fatal failure in the base only returns from the base's SetUp, so it is checked
    // again here before the scratch company is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, Concepto) VALUES "
              "('A-1', 'NC', '1', '2024-03-05', '2403', 1, 'Ventas ''marzo'' {X}'), "
              "('A-0', 'NC', '0', '2024-02-05', '2402', 1, 'Ventas febrero'), "
              "('B-1', 'NC', '2', '2024-03-05', '2403', 2, 'Otra sucursal')",
              "INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Debito, Credito) VALUES "
              "('A-1-1', 'A-1', 1, '110505', 2000, 0), ('A-1-2', 'A-1', 2, '510506', 3000, 0), "
              "('A-1-3', 'A-1', 3, '413536', 0, 5000), ('A-0-1', 'A-0', 1, '110505', 700, 0), "
              "('A-0-2', 'A-0', 2, '413536', 0, 700), ('B-1-1', 'B-1', 1, '110505', 90, 0), "
              "('B-1-2', 'B-1', 2, '413536', 0, 90)"});
  }

  // Replaces the whole model and empties estresper, so a stored amount a test needs must be
  // inserted after this call. It needs at least one line, since an empty list would leave the
  // INSERT without values.
  void Modelo(const std::vector<Linea>& lineas) {
    QStringList filas;
    // The five values go in through a single arg call, which replaces the markers in one pass, so
    // text inside a value is not taken for a marker. The description carries a quote, a line
    // break, a comment mark and braces to try the handling of text.
    for (const Linea& l : lineas)
      filas << QStringLiteral("(%1, %2, %3, %4, %5)")
                   .arg(zbt::ado::ValorSQL(QString::fromUtf8(l.item)), QString::number(qstrlen(l.item)),
                        zbt::ado::ValorSQL(QStringLiteral("Linea '%1'\n-- {X} [X];").arg(QString::fromUtf8(l.item))),
                        zbt::ado::ValorSQL(QString::fromUtf8(l.funcion)), zbt::ado::ValorSQL(QString::fromUtf8(l.codigo)));
    Preparar({"DELETE FROM estres", "DELETE FROM estresper",
              "INSERT INTO estres (Item, Nivel, Descripcion, Funcion, Codigo) VALUES " + filas.join(", ")});
  }
  // The four amounts of a line of the period, as the test reads them.
  QString Fila(const QString& item) {
    // CONCAT_WS skips NULLs, so a NULL amount shows up as a missing field and fails the comparison
    // instead of passing for zero.
    return sql_->scalar(QStringLiteral("SELECT CONCAT_WS('|', Valor1, Valor2, Valor3, Valor4) FROM estresper WHERE IdPer = %1 "
                                       "AND Item = %2")
                            .arg(zbt::ado::ValorSQL(kPeriodo), zbt::ado::ValorSQL(item)))
        .value_or(QStringLiteral("<sin fila>"));
  }
  // Reads the rows of every IdPer, not just kPeriodo, so a row written under a wrong key is seen
  // too. The order makes two snapshots comparable.
  QStringList Periodo() { return sql_->rows(QStringLiteral("SELECT Item, IdPer, Valor1, Valor2, Valor3, Valor4 FROM estresper ORDER BY Item")); }
  bool Calcular(const QString& tipo = QStringLiteral("mensual")) {
    return CalcularPeriodoPyG(ed_, SesionActual(), kPeriodo, tipo);
  }
};

TEST_F(EstadoResultados, AnEmptyPeriodGetsEveryLineWithItsAmountInItsLevelsColumn) {
  Modelo({{"4", "GRP", "4"}, {"41", "CTA", "413536"}, {"42", "cta", "510506"}, {"4301", "=41-42", ""}, {"5", "Titulo", ""}});
  ASSERT_TRUE(Calcular());
  EXPECT_EQ(Fila("4"), "5000.0000|0.0000|0.0000|0.0000");
  EXPECT_EQ(Fila("41"), "0.0000|5000.0000|0.0000|0.0000");
  EXPECT_EQ(Fila("42"), "0.0000|3000.0000|0.0000|0.0000");
  EXPECT_EQ(Fila("4301"), "0.0000|0.0000|0.0000|2000.0000");
  EXPECT_EQ(Fila("5"), "0.0000|0.0000|0.0000|0.0000");
  // Any kind but monthly reads the year's balances up to the month.
  ASSERT_TRUE(Calcular(QStringLiteral("ANUAL")));
  // March's 5000 plus February's 700. The second run goes over a period already filled, and the
  // count below shows that it adds no rows.
  EXPECT_EQ(Fila("4"), "5700.0000|0.0000|0.0000|0.0000");
  EXPECT_EQ(Periodo().size(), 5);
}

// Lines 2 (cash 2000), 41 (sales 5000), 4105 (sales again), 42 (salaries
// 3000) and 43 (cash), in code order, then line 7 with the rule of each case
// over a stored 123.
TEST_F(EstadoResultados, EachRuleGivesItsAmountInCodeOrder) {
  const struct {
    const char* funcion;
    const char* codigo;
    const char* valor;
    // One notice per missing line: 98 and 99 are each told and add nothing, which leaves 5000.
    QStringList avisos;
  } casos[] = {
      {"=41+42*43", "", "16000000.0000", {}},
      {"=-41+42", "", "-2000.0000", {}},
      {"=41*2", "", "10000000.0000", {}},
      {"=41050", "", "5000.0000", {}},
      {"=41/42", "", "1.6667", {}},
      {"=41+ 98 - 99", "", "5000.0000", {"Hay un error en la Formula", "Hay un error en la Formula"}},
      {"=SUMA(41:43)", "", "15000.0000", {}},
      {"=suma(4105:4105)", "", "5000.0000", {}},
      {"=SUMA(99:43)", "", "0.0000", {"El rango de la suma esta mal definido desde 99 hasta 43"}},
      {"=SUMA(41 :43)", "", "0.0000", {"El rango de la suma esta mal definido desde 41  hasta 43"}},
      {"=SUMA(42:99)", "", "0.0000", {"El rango de la suma esta mal definido desde 42 hasta 99"}},
      {"cta", "413536", "5000.0000", {}},
      {"GRP", "4135", "5000.0000", {}},
      {"CTA", "999999", "0.0000", {}},
      {"0", "", "0.0000", {}},
      {"", "", "123.0000", {}},
      {"Subtotal", "", "123.0000", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.funcion);
    Modelo({{"2", "CTA", "110505"}, {"41", "CTA", "413536"}, {"4105", "GRP", "413536"}, {"42", "CTA", "510506"},
            {"43", "CTA", "110505"}, {"7", c.funcion, c.codigo}});
    // The 123 tells a rule that writes zero, such as "0" or an account without entries, from one
    // that leaves the amount alone, such as an empty rule or a title.
    Preparar({"INSERT INTO estresper (Item, IdPer, Valor1) VALUES ('7', " + zbt::ado::ValorSQL(kPeriodo) + ", 123)"});
    dialogos().reset();
    for (const QString& a : c.avisos) dialogos().answer(Answer::Ok, a);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Fila("7"), QString::fromUtf8(c.valor) + "|0.0000|0.0000|0.0000");
    // An answer still queued means that an expected notice never came up.
    EXPECT_FALSE(dialogos().pending());
  }
}

TEST_F(EstadoResultados, MoreThanTenTermsStopTheRunWithTheErrorAndWriteNothing) {
  Modelo({{"1", "CTA", "413536"}, {"2", "=1+1+1+1+1+1+1+1+1+1+1", ""}});
  dialogos().answer(Answer::Ok, "Ocurrió el error # :5: La formula tiene mas de 10 terminos");
  EXPECT_FALSE(Calcular());
  EXPECT_EQ(Periodo(), QStringList());
}

TEST_F(EstadoResultados, TheFinalInventoryIsTypedBeforeThePassOrTheRunStopsWithThePeriodUnchanged) {
  Modelo({{"1", "CTA", "413536"}, {"2", "=VALORIZAR inventario", ""}, {"3", "=1+2", ""}});
  dialogos().type("1500", "Si desea puede digitar el Valor de su Inventario FINAL");
  ASSERT_TRUE(Calcular());
  EXPECT_EQ(dialogos().prompts().last().title, "Inventario Final");
  EXPECT_EQ(dialogos().prompts().last().defaultValue, "0");
  EXPECT_EQ(Fila("2"), "1500.0000|0.0000|0.0000|0.0000");
  EXPECT_EQ(Fila("3"), "6500.0000|0.0000|0.0000|0.0000");
  const QStringList calculado = Periodo();

  // Sales become 5010 after the snapshot; without this change, a cancelled run that still wrote
  // would leave the same figures and go unnoticed.
  Preparar({"INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Debito, Credito) VALUES "
            "('A-1-4', 'A-1', 4, '110505', 10, 0), ('A-1-5', 'A-1', 5, '413536', 0, 10)"});
  for (const char* respuesta : {"-1", ""}) {
    dialogos().type(respuesta).answer(Answer::Ok, "Procedimento cancelado");
    EXPECT_FALSE(Calcular());
    EXPECT_EQ(Periodo(), calculado);
  }
  // Text that is not a number also stops the run, but with its own message instead of the
  // cancellation one.
  dialogos().type("mil").answer(Answer::Ok, "no es un valor valido");
  EXPECT_FALSE(Calcular());
  EXPECT_EQ(Periodo(), calculado);
}

// The branch's inventory comes from its valuing view through the session's
// catalogue: stock of the branch's points up to the month, at cost, with the
// products in stock and without a cost told; nothing is asked.
TEST_F(EstadoResultados, TheBranchInventoryIsValuedByItsViewWithoutAsking) {
  InstalarGeneradorVistas([](zbt::ado::ZbtADO& ed, const PeticionVista& p) -> std::optional<QString> {
    if (!p.sesion) return std::nullopt;
    return SqlDeVistaDelCatalogo(ed, *p.sesion, p);
  });
  // Only point 77 in 2402 and 2403 counts for product A: 10 - 4 + 2.5 = 8.5 units, at 1000.1234567
  // each, give 8501.0494. Point 78 belongs to branch 2, and the 50 units of 2312 are left out as
  // well. B has stock but no cost, hence the one product told.
  Preparar({"INSERT INTO puestos (IdPuesto, Nombre, Sucursal) VALUES (77, 'Bodega ''77'' {X}', 1), (78, 'Otra', 2)",
            "INSERT INTO existencias (Puesto, Mes, CodProducto, EntraPAP, SalidPAP) VALUES (77, '2402', 'A', 10, 4), "
            "(77, '2403', 'A', 2.5, 0), (77, '2403', 'B', 3, 0), (78, '2403', 'A', 100, 0), (77, '2312', 'A', 50, 0)",
            "INSERT INTO costos (CodProducto, CostoVal) VALUES ('A', 1000.1234567)"});
  Modelo({{"1", "CTA", "413536"}, {"2", "=VALORIZAR inventario", ""}, {"3", "=1+2", ""}});
  dialogos().answer(Answer::Ok, "Hay 1 Productos con Existencia y sin Costo");
  const bool calculado = Calcular();
  // The generator is installed outside the fixture, so it is removed before the first assertion: a
  // failing ASSERT_TRUE leaves the function and would keep it for later tests.
  InstalarGeneradorVistas({});
  ASSERT_TRUE(calculado);
  EXPECT_EQ(Fila("2"), "8501.0494|0.0000|0.0000|0.0000");
  EXPECT_EQ(Fila("3"), "13501.0494|0.0000|0.0000|0.0000");
}

TEST_F(EstadoResultados, AMissingModelOrBalanceViewIsTold) {
  Preparar({"DELETE FROM estres"});
  dialogos().answer(Answer::Ok, "No se ha definido el PyG Modelo");
  // An empty model is told but still counts as success; only the table that cannot be opened,
  // below, returns false.
  EXPECT_TRUE(Calcular());
  Quitar("estres");
  dialogos().answer(Answer::Ok, "Ocurrio un error abriendo [Parametros de P y G]");
  EXPECT_FALSE(Calcular());
}

// The period written whole or not at all: the connection is killed before
// each statement of the write, and a failing row rolls back the rest.
TEST_F(EstadoResultados, AWriteCutAtAnyStatementLeavesThePeriodAsItWas) {
  Modelo({{"1", "CTA", "413536"}, {"2", "CTA", "510506"}, {"3", "=1-2", ""}});
  // Each run starts from an emptied period. The cut is armed on ed_ before the calculation, and
  // the notice is queued only when k is above zero, as the run with k at 0 is expected to finish
  // without one.
  zbt::test::TodoONada(*sql_, {.inicio = [&] { Preparar({"DELETE FROM estresper"}); },
                               .estado = [&] { return Periodo(); },
                               .correr = [&](int k, const zbt::test::Cortar& cortar) {
                                 cortar(ed_);
                                 if (k > 0) dialogos().answer(Answer::Ok, "No se guardo el P y G del periodo");
                                 Calcular();
                               }});
  Preparar({"DELETE FROM estresper",
            "CREATE TRIGGER tri_estresper_falla BEFORE INSERT ON estresper FOR EACH ROW "
            "IF NEW.Item = '3' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'linea 3 rechazada'; END IF"});
  dialogos().answer(Answer::Ok, "linea 3 rechazada");
  EXPECT_FALSE(Calcular());
  EXPECT_EQ(Periodo(), QStringList());
}

// Checks the reader alone, without a database. The first term gets a plus unless a sign precedes
// it; spaces, parentheses and stray letters are dropped, so "4 1" reads as 41; a fifth digit is
// lost; and a trailing operator stays as a term with an empty item.
TEST(FormulaPyG, ReadsEveryNumberAsALineOfAtMostFourDigits) {
  const struct {
    const char* regla;
    const char* terminos;
  } casos[] = {
      {"=41+42*43", "+41 +42 *43"}, {"= -41 + 42", "-41 +42"}, {"=4 1", "+41"},      {"=41050", "+4105"},
      {"=(41+42)/2", "+41 +42 /2"}, {"=41+", "+41 +"},         {"=x41", "+41"},      {"=", ""},
  };
  for (const auto& c : casos) {
    QStringList t;
    // Each term is written as its operator followed by its item, so "+41 +" stands for two terms,
    // the second without a line.
    for (const TerminoPyG& x : LeerFormulaPyG(QString::fromUtf8(c.regla))) t << QString(x.operador) + x.item;
    EXPECT_EQ(t.join(' '), QString::fromUtf8(c.terminos)) << c.regla;
  }
}

}  // namespace
