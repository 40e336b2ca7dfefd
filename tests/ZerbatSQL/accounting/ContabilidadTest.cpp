// Posting one document end to end, through the posting views, on a scratch
// company with the seed chart of accounts and rules.
#include "PruebaContable.h"

namespace {

using zbt::ui::Answer;
using zbt::ui::PromptKind;

class Contabilidad : public zbt::test::PruebaContable {
 protected:
  // 2 x 50000 at 19 % and 1 x 20000 without tax: subtotal 120000, tax 19000.
  const QList<zbt::test::Item> kItems{{"2", "50000", "0.19"}, {"1", "20000", "0"}};
};

TEST_F(Contabilidad, ASalePostsABalancedLinkedVoucherAndLogsIt) {
  Venta("V1", "101", 1, kItems);
  Resultado r;
  const QString log = ContabilizarConLog("V1", &r);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.errorNum, 0);

  const QString id = Vinculo("V1");
  EXPECT_TRUE(id.startsWith("A-")) << id.toStdString();
  EXPECT_EQ(sql_->rows("SELECT TipoComprobante, NumeroComp, NumeroRef, DATE(Fecha), Concepto, Modulo, Mes, Documento, "
                       "Auto, Ok, Sucursal FROM transacciones"),
            QStringList{"FV|101|R-;{X}--101|2024-03-15| FormaPago: CONTADO|3|2403|V1|-1|-1|1"});
  EXPECT_EQ(sql_->rows("SELECT Cuenta, Concepto, Debito, Credito, Cambio, Tercero, Puesto, Plazo, Revisado, "
                       "VariableIC, ConceptoGrp, EsPrincipal FROM diario ORDER BY Orden"),
            (QStringList{"110505|VENTA|139000.0000|0.0000|1.000000|C'1|0|30|-1|TOTAL|VENTA|0",
                         "413536|VENTA|0.0000|120000.0000|1.000000|C'1|0|30|-1|SUBTOTAL|VENTA|0",
                         "240801|IVA VENTA|0.0000|19000.0000|1.000000|C'1|0|30|-1|IVA|IVA VENTA|0"}));
  EXPECT_EQ(Saldo(id), "0.0000000000");
  // Every line is named by its voucher and its own number.
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM diario WHERE Asiento = CONCAT(CodTransaccion, '-', Orden)"), "3");

  EXPECT_TRUE(log.contains("Usuario: CONTADOR")) << log.toStdString();
  EXPECT_TRUE(log.contains("***** Contabilizando SALIDAS IdDocumento: V1 - FV No. 101 ****"));
  EXPECT_TRUE(log.contains("La transaccion " + id + " ( FV No. 101)  Se Contabilizó  correctamente."));
}

TEST_F(Contabilidad, ARepostKeepsConfirmedLinesAndDeletesTheRest) {
  Venta("V1", "101", 1, kItems);
  ASSERT_TRUE(Contabilizar("V1").ok);
  const QString id = Vinculo("V1");
  const auto antes = sql_->rows("SELECT Cuenta, Asiento FROM diario WHERE Cuenta <> '240801' ORDER BY Cuenta");
  // The taxed item loses its tax: the tax line has no rule amount any more.
  Preparar({"UPDATE itemssalidas SET IVA = 0 WHERE DocRelacionado = 'V1'"});
  const auto r = Contabilizar("V1");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.errorNum, 0);
  EXPECT_EQ(Vinculo("V1"), id);
  EXPECT_EQ(sql_->rows("SELECT Cuenta, Asiento FROM diario ORDER BY Cuenta"), antes);
  EXPECT_EQ(sql_->rows("SELECT Cuenta, Debito, Credito FROM diario ORDER BY Cuenta"),
            (QStringList{"110505|120000.0000|0.0000", "413536|0.0000|120000.0000"}));
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM transacciones"), "1");
}

TEST_F(Contabilidad, AnUnbalancedRepostRollsBackAndKeepsTheEarlierVoucher) {
  Venta("V1", "101", 1, kItems);
  ASSERT_TRUE(Contabilizar("V1").ok);
  const QStringList antes = Estado();
  // The tax rule now carries the subtotal: credits exceed debits.
  Preparar({"UPDATE interface SET Campo = 'SUBTOTAL' WHERE TD = 'FV' AND IdItem = 3"});
  const auto r = Contabilizar("V1");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.errorNum, 1);
  EXPECT_TRUE(r.errorDes.startsWith("No fué posible CONTABILIZAR/REPROCESAR porque la transacción quedaría descuadrada"))
      << r.errorDes.toStdString();
  EXPECT_TRUE(r.errorDes.contains("Debitos: 139,000.00")) << r.errorDes.toStdString();
  EXPECT_EQ(Estado(), antes);
}

TEST_F(Contabilidad, BothTotalsZeroRollBackWithTheError) {
  Venta("V1", "101", 1, kItems);
  // Rules whose amounts the document does not carry write no line.
  Preparar({"UPDATE interface SET Campo = 'FLETE' WHERE TD = 'FV'"});
  const QStringList antes = Estado();
  const auto r = Contabilizar("V1");
  EXPECT_EQ(r.errorNum, 1);
  EXPECT_EQ(Estado(), antes);
}

TEST_F(Contabilidad, AnApprovedVoucherIsNotChanged) {
  Venta("V1", "101", 1, kItems);
  ASSERT_TRUE(Contabilizar("V1").ok);
  Preparar({"UPDATE transacciones SET Aprobado = -1", "UPDATE itemssalidas SET Cant = 9"});
  const QStringList antes = Estado();
  dialogos().answer(Answer::Ok, "ya fué abrobada y no admite modifiaciones");
  EXPECT_FALSE(Contabilizar("V1", false).ok);
  EXPECT_EQ(Estado(), antes);
}

TEST_F(Contabilidad, WithoutRulesNothingIsWritten) {
  // Returns to a supplier are posted, and the seed has no rules for them.
  Venta("R1", "7", 1, kItems, "DP");
  const QStringList antes = Estado();
  dialogos().answer(Answer::Ok, "No se ha definido Interface para este documento");
  const auto r = Contabilizar("R1", false);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(Estado(), antes);
}

TEST_F(Contabilidad, RulesThatNameNoAccountOrSideWriteNoLineAndAreLogged) {
  Venta("V1", "101", 1, kItems);
  // Two rules on one account (the sale split in two credits), one without an
  // account of its own, one whose side is neither debit nor credit.
  Preparar({"UPDATE interface SET Cuenta = '413536', Campo = 'IVA' WHERE TD = 'FV' AND IdItem = 3",
            "INSERT INTO interface (TD, IdItem, Partida, Cuenta, Concepto, Campo) VALUES "
            "('FV', 4, 'CREDITO', 'CAJAPUESTO', 'SIN CUENTA', 'TOTAL'), ('FV', 5, 'HABER', '240801', 'X', 'TOTAL')"});
  Resultado r;
  const QString log = ContabilizarConLog("V1", &r);
  EXPECT_EQ(r.errorNum, 0) << r.errorDes.toStdString();
  const QString id = Vinculo("V1");
  EXPECT_EQ(sql_->rows("SELECT Cuenta, Debito, Credito FROM diario ORDER BY Orden"),
            (QStringList{"110505|139000.0000|0.0000", "413536|0.0000|120000.0000", "413536|0.0000|19000.0000"}));
  EXPECT_EQ(Saldo(id), "0.0000000000");
  EXPECT_TRUE(log.contains("La regla 4 (CREDITO CAJAPUESTO TOTAL) no tiene cuenta")) << log.toStdString();
  EXPECT_TRUE(log.contains("La regla 5 (HABER 240801 TOTAL) no es DEBITO ni CREDITO")) << log.toStdString();

  // The re-post rewrites both lines of the shared account in place.
  const auto asientos = sql_->rows("SELECT Asiento FROM diario ORDER BY Asiento");
  EXPECT_EQ(Contabilizar("V1").errorNum, 0);
  EXPECT_EQ(sql_->rows("SELECT Asiento FROM diario ORDER BY Asiento"), asientos);
}

TEST_F(Contabilidad, ASplitSalePostsOneDebitPerMeans) {
  Preparar({"INSERT INTO formaspago (IdFormaPago, FormaPago, VariableFP, CuentaPUC, PermitirEn) VALUES "
            "(4, 'TARJETA', 'TARJETA', '111005', 'ventas')"});
  Venta("V1", "101", 3, kItems);
  Medios("V1", {{1, "100000"}, {4, "39000"}});
  const auto r = Contabilizar("V1");
  EXPECT_EQ(r.errorNum, 0) << r.errorDes.toStdString();
  EXPECT_EQ(sql_->rows("SELECT Cuenta, Concepto, Debito, Credito FROM diario WHERE Debito <> 0 ORDER BY Orden"),
            (QStringList{"110505|CONTADO|100000.0000|0.0000", "111005|TARJETA|39000.0000|0.0000"}));
  EXPECT_EQ(Saldo(Vinculo("V1")), "0.0000000000");

  // Paid in cash after all: the split rows go with the re-post.
  Preparar({"UPDATE documentossalida SET FormaPago = 1"});
  EXPECT_EQ(Contabilizar("V1").errorNum, 0);
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM documentossal_fp"), "0");
  EXPECT_EQ(sql_->rows("SELECT Cuenta, Debito FROM diario WHERE Debito <> 0"), QStringList{"110505|139000.0000"});
}

// Entries and exits are numbered apart, so an entry may carry a sale's
// identifier: posting the entry (paid in cash) keeps the sale's split rows,
// and the sale still posts one debit per means.
TEST_F(Contabilidad, AnEntryKeepsTheSplitOfTheSaleSharingItsIdentifier) {
  Preparar({"INSERT INTO formaspago (IdFormaPago, FormaPago, VariableFP, CuentaPUC, PermitirEn) VALUES "
            "(4, 'TARJETA', 'TARJETA', '111005', 'ventas')"});
  Venta("D'1;--", "101", 3, kItems);
  Medios("D'1;--", {{1, "100000"}, {4, "39000"}});
  Preparar({"INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto, CodTercero, FormaPago, "
            "Plazo) VALUES ('D''1;--', 'FC', '7', '2024-03-15 09:00:00', '2403', 0, 'P''1', 1, 0)",
            "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, Cant, ValorUnit, IVA) VALUES "
            "('D''1;---1', 'D''1;--', 1, 3, 1000, 0.19)"});
  const QStringList split = sql_->rows("SELECT ID, IdDoc, FormaPago, Valor FROM documentossal_fp ORDER BY ID");
  ASSERT_EQ(split.size(), 2);

  const auto r = Contabilizar(ed_, "D'1;--", true, {}, "ENTRADAS");
  EXPECT_EQ(r.errorNum, 0) << r.errorDes.toStdString();
  const QString entrada =
      sql_->scalar("SELECT Transaccion FROM documentosentrada WHERE IdDocEnt = 'D''1;--'").value_or("<sin comprobante>");
  EXPECT_EQ(sql_->rows("SELECT Cuenta, Debito, Credito FROM diario WHERE CodTransaccion = " + zbt::ado::ValorSQL(entrada) +
                       " ORDER BY Orden"),
            (QStringList{"143501|3000.0000|0.0000", "240802|570.0000|0.0000", "110505|0.0000|3570.0000"}));
  EXPECT_EQ(sql_->rows("SELECT ID, IdDoc, FormaPago, Valor FROM documentossal_fp ORDER BY ID"), split);

  EXPECT_EQ(Contabilizar("D'1;--").errorNum, 0);
  EXPECT_EQ(sql_->rows("SELECT Cuenta, Debito FROM diario WHERE CodTransaccion = " + zbt::ado::ValorSQL(Vinculo("D'1;--")) +
                       " AND Debito <> 0 ORDER BY Orden"),
            (QStringList{"110505|100000.0000", "111005|39000.0000"}));
}

TEST_F(Contabilidad, AForeignCurrencyAccountConverts) {
  // The cash rule posts to a dollar account; the sale comes at 4000 a dollar.
  Preparar({"UPDATE subcuentas SET Moneda = 2 WHERE IdSubcuenta = '111005'",
            "UPDATE interface SET Cuenta = '111005' WHERE TD = 'FV' AND IdItem = 1"});
  Venta("V1", "101", 1, {{"1", "8000000", "0"}}, "FV", "C1",
        "UPDATE documentossalida SET TasaCambio = 4000 WHERE IdDocSal = 'V1'");
  const auto r = Contabilizar("V1");
  EXPECT_EQ(r.errorNum, 0) << r.errorDes.toStdString();
  EXPECT_EQ(sql_->rows("SELECT Cuenta, Debito, Credito, Cambio FROM diario ORDER BY Orden"),
            (QStringList{"111005|2000.0000|0.0000|4000.000000", "413536|0.0000|8000000.0000|1.000000"}));
  EXPECT_EQ(Saldo(Vinculo("V1")), "0.0000000000");

  // A rate of 1 for a currency that is not worth 1 is refused, nothing written.
  Venta("V2", "102", 1, {{"1", "10", "0"}});
  const QStringList antes = Estado();
  dialogos().answer(Answer::Ok, "tiene Tasa de Cambio = 1 (Uno)");
  Contabilizar("V2");
  EXPECT_EQ(Estado(), antes);
}

// The chart is read once a pass for every account the rules name: an
// account the server knows under another spelling still brings its currency,
// and one the chart lacks refuses the posting with nothing written.
TEST_F(Contabilidad, EachRuleTakesItsAccountFromTheChart) {
  Preparar({"UPDATE subcuentas SET Moneda = 2 WHERE IdSubcuenta = '111005'"});
  struct Caso {
    const char* cuenta;
    QStringList lineas;
    const char* aviso;
  };
  const Caso casos[] = {
      {"111005 ", {"111005 |2000.0000|0.0000|4000.000000", "413536|0.0000|8000000.0000|1.000000"}, nullptr},
      {"999999", {}, "La Cuenta: 999999. No esta definida en el PUC."},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cuenta);
    const QString id = QStringLiteral("V%1").arg(++n);
    Preparar({QStringLiteral("UPDATE interface SET Cuenta = %1 WHERE TD = 'FV' AND IdItem = 1")
                  .arg(zbt::ado::ValorSQL(QString::fromUtf8(c.cuenta)))});
    Venta(id, QString::number(100 + n), 1, {{"1", "8000000", "0"}}, "FV", "C1",
          "UPDATE documentossalida SET TasaCambio = 4000 WHERE IdDocSal = " + zbt::ado::ValorSQL(id));
    const QStringList antes = Estado();
    if (c.aviso) dialogos().answer(Answer::Ok, c.aviso);
    Contabilizar(id);
    if (c.aviso) {
      EXPECT_EQ(Estado(), antes);
      continue;
    }
    EXPECT_EQ(sql_->rows("SELECT Cuenta, Debito, Credito, Cambio FROM diario WHERE CodTransaccion = " +
                         zbt::ado::ValorSQL(Vinculo(id)) + " ORDER BY Orden"),
              c.lineas);
    EXPECT_EQ(Saldo(Vinculo(id)), "0.0000000000");
  }
}

TEST_F(Contabilidad, AVoucherFoundByTypeAndNumberIsRelinked) {
  Venta("V1", "101", 1, kItems);
  Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Orden) VALUES ('FAC-17', 'FV', "
            "'101', 17)",
            "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito, Revisado) VALUES ('FAC-17', 'FAC-17-900', "
            "'510506', 5, -1)"});
  Resultado r;
  const QString log = ContabilizarConLog("V1", &r);
  EXPECT_EQ(r.errorNum, 0);
  EXPECT_TRUE(log.contains("La transaccion FAC-17 ( FV No. 101)  Se Reprocesó  correctamente.")) << log.toStdString();
  EXPECT_EQ(Vinculo("V1"), "FAC-17");
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM transacciones"), "1");
  // The old line no rule gives is gone; the voucher balances.
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM diario WHERE Cuenta = '510506'"), "0");
  EXPECT_EQ(Saldo("FAC-17"), "0.0000000000");
}

TEST_F(Contabilidad, AVoucherWithoutIdentifierIsRepaired) {
  Venta("V1", "101", 1, kItems);
  Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Orden) VALUES ('', 'FV', '101', "
            "17)"});
  EXPECT_EQ(Contabilizar("V1").errorNum, 0);
  EXPECT_EQ(Vinculo("V1"), "A-17");
  EXPECT_EQ(sql_->rows("SELECT IdTransaccion, Ok FROM transacciones"), QStringList{"A-17|-1"});
}

TEST_F(Contabilidad, AVoucherOfAnotherTypeIsUnlinkedOnlyWhenTheUserAgrees) {
  Venta("V1", "101", 1, kItems);
  ASSERT_EQ(Contabilizar("V1").errorNum, 0);
  const QString fv = Vinculo("V1");
  const QString destino = ", 'FC' TipoDocDestino";
  // No: nothing changes.
  const QStringList antes = Estado();
  dialogos().answer(Answer::No, "no concuerda con el Tipo de Comprobante Destino:  [FC]");
  Contabilizar(ed_, "V1", true, destino);
  EXPECT_EQ(Estado(), antes);
  // Yes: unlinked, and a voucher of the destination type is made.
  dialogos().answer(Answer::Yes, "¿Desea desvincular este documento del interface contable?");
  EXPECT_EQ(Contabilizar(ed_, "V1", true, destino).errorNum, 0);
  const QString fc = Vinculo("V1");
  EXPECT_NE(fc, fv);
  EXPECT_EQ(sql_->scalar("SELECT TipoComprobante FROM transacciones WHERE IdTransaccion = '" + fc + "'"), "FC");
  EXPECT_EQ(Saldo(fc), "0.0000000000");
  // Posted again with the same destination: the linked voucher is rewritten.
  EXPECT_EQ(Contabilizar(ed_, "V1", true, destino).errorNum, 0);
  EXPECT_EQ(Vinculo("V1"), fc);
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM transacciones"), "2");
}

TEST_F(Contabilidad, ADuplicateVoucherNumberEndsWhateverTheAnswer) {
  Venta("V1", "101", 1, kItems);
  // A voucher of the destination type and the same number belongs to another
  // document: the header collides on the type and number.
  Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Orden) VALUES ('X-9', 'FC', "
            "'101', 9)"});
  const QStringList antes = Estado();
  dialogos().answer(Answer::No, "Hay una inconsistencia en el Interface Contable.");
  EXPECT_FALSE(Contabilizar(ed_, "V1", true, ", 'FC' TipoDocDestino").ok);
  EXPECT_EQ(Estado(), antes);
  // Yes every time: the repair cannot help, and the posting still ends.
  for (int i = 0; i < cContabilidad::kMaxPases; ++i) dialogos().answer(Answer::Yes, "¿Desea que ZerbatSQL intente corregirla?");
  Contabilizar(ed_, "V1", true, ", 'FC' TipoDocDestino");
  EXPECT_EQ(Estado(), antes);
}

TEST_F(Contabilidad, ANewNumberThatCannotBeDrawnRefusesThePosting) {
  // "*" asks the numbering for the voucher's number; the type has no counter.
  Venta("V1", "*", 1, kItems);
  Preparar({"DELETE FROM comprobantes_consec WHERE Comprobante = 'FV'"});
  const QStringList antes = Estado();
  const QString log = ContabilizarConLog("V1");
  EXPECT_EQ(Estado(), antes);
  EXPECT_TRUE(log.contains("No fué posible numerar el comprobante (FV No. *)")) << log.toStdString();
}

TEST_F(Contabilidad, TheViewsGiveEveryColumnThePostingReads) {
  Venta("V1", "101", 1, kItems);
  const QStringList columnas{"IdDoc", "TipoDocumento", "NumeroDoc", "Fecha", "Transaccion", "VariableFP", "SubTotal",
                             "StIva", "StDtoFin", "ReteIVA", "ReteFuente", "ReteICA", "Total", "Plazo", "NumeroRef",
                             "CREE", "Origen", "TasaCambio", "Puesto", "CodTercero", "CuentaPuc", "CtaCartera",
                             "Contenedor"};
  for (const QString vista : {"06ContabDS", "06ContabDE", "06ContabDS_IND", "06ContabDE_IND"}) {
    auto v = vistas_.IdSql(ed_, vista, "VISTA");
    ASSERT_TRUE(v) << vista.toStdString();
    if (vista.endsWith("_IND")) v->setParametro("IdDoc = V1");
    v->setParametro("INCLUIR = NORMAL");
    ASSERT_TRUE(vistas_.ABRIR(ed_, v)) << vista.toStdString() << ed_.LastErrorDesc().toStdString();
    for (const QString& c : columnas) EXPECT_GE(v->Rs1->fieldIndex(c), 0) << vista.toStdString() << " " << c.toStdString();
  }
  // The day's view lists the sale of the working date, the approved one only
  // when asked for all.
  Venta("V2", "102", 1, kItems, "FV", "C2", "UPDATE documentossalida SET Aprobado = -1 WHERE IdDocSal = 'V2'");
  for (const auto& [incluir, filas] : {std::pair{"NORMAL", 1}, std::pair{"TODOS", 2}}) {
    auto v = vistas_.IdSql(ed_, "06ContabDS", "VISTA");
    v->setParametro(QString("INCLUIR = ") + incluir);
    ASSERT_TRUE(vistas_.ABRIR(ed_, v));
    EXPECT_EQ(v->Rs1->recordCount(), filas) << incluir;
  }
}

}  // namespace
