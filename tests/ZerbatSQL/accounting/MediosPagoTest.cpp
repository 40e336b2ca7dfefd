// The split of a sale's payment through the parameter dialog (scripted), and
// its posting.
#include "ZerbatSQL/accounting/MediosPago.h"

#include "PruebaContable.h"

namespace {

using zbt::ui::Answer;
using zbt::vb::Currency;

class MediosPago : public zbt::test::PruebaContable {
 protected:
  void SetUp() override {
    PruebaContable::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"INSERT INTO formaspago (IdFormaPago, FormaPago, VariableFP, CuentaPUC, PermitirEn) VALUES "
              "(4, 'TARJETA', 'TARJETA', '111005', 'ventas'), (5, 'BONO', 'BONO', '111005', 'compras')"});
    Venta("V'1", "101", 3, {{"2", "50000", "0.19"}, {"1", "20000", "0"}});
  }
  // One pass of the dialog: the three means allowed for sales, in order, then accept.
  void Escribir(const QString& contado, const QString& credito, const QString& tarjeta, Answer aceptar = Answer::Yes) {
    dialogos().type(contado, "CONTADO").type(credito, "CREDITO").type(tarjeta, "TARJETA").answer(aceptar, "¿Acepta");
  }
  QStringList Filas() { return sql_->rows("SELECT ID, IdDoc, FormaPago, Valor FROM documentossal_fp ORDER BY ID"); }
  const Currency kValor = Currency::fromString("139000");
};

TEST_F(MediosPago, TheAmountsMustAddUpAndAreKeptPerMeans) {
  Escribir("60000", "0", "40000");
  dialogos().answer(Answer::Ok, "Faltan: ");
  Escribir("100000", "0", "49000");
  dialogos().answer(Answer::Ok, "Sobran: ");
  Escribir("100000", "0", "39000");
  EXPECT_TRUE(CapturarMediosPago(ed_, "V'1", kValor, "Multiple"));
  EXPECT_EQ(Filas(), (QStringList{"V'1-1|V'1|1|100000.0000", "V'1-4|V'1|4|39000.0000"}));
  const QStringList textos = Textos();
  EXPECT_TRUE(textos.contains("El valor de este documento es: $ 139,000.00\r\nLa Sumatoria de los Medios de pago es: "
                              "$ 100,000.00\r\n\r\nFaltan: $ 39,000.00"))
      << textos.join("\n").toStdString();

  // Opened again it offers what was kept; a means set to 0 loses its row.
  Escribir("0", "139000", "0");
  EXPECT_TRUE(CapturarMediosPago(ed_, "V'1", kValor, "MULTIPLE"));
  EXPECT_EQ(dialogos().prompts()[dialogos().prompts().size() - 4].defaultValue.toDouble(), 100000.0);
  EXPECT_EQ(Filas(), QStringList{"V'1-2|V'1|2|139000.0000"});

  // Cancelled: nothing changes and the answer is still yes.
  Escribir("1", "2", "3", Answer::No);
  EXPECT_TRUE(CapturarMediosPago(ed_, "V'1", kValor, "MULTIPLE"));
  EXPECT_EQ(Filas(), QStringList{"V'1-2|V'1|2|139000.0000"});

  // Not a split payment: nothing asked.
  EXPECT_TRUE(CapturarMediosPago(ed_, "V'1", kValor, "CONTADO"));
}

TEST_F(MediosPago, AFailedSaveKeepsTheEarlierSplitAndSaysSo) {
  Escribir("100000", "0", "39000");
  ASSERT_TRUE(CapturarMediosPago(ed_, "V'1", kValor, "MULTIPLE"));
  const QStringList antes = Filas();
  // The second row written is refused by the server.
  Preparar({"CREATE TRIGGER medio_falla BEFORE INSERT ON documentossal_fp FOR EACH ROW "
            "IF NEW.FormaPago = 4 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'medio rechazado'; END IF"});
  Escribir("39000", "60000", "40000");
  dialogos().answer(Answer::Ok, "No se guardaron los medios de pago del documento: ");
  EXPECT_FALSE(CapturarMediosPago(ed_, "V'1", kValor, "MULTIPLE"));
  EXPECT_TRUE(SinTransaccionAbierta(*sql_, ed_));
  EXPECT_EQ(Filas(), antes);
}

TEST_F(MediosPago, ASplitTakenThroughTheDialogPostsOneDebitPerMeans) {
  Escribir("100000", "0", "39000");
  ASSERT_TRUE(CapturarMediosPago(ed_, "V'1", kValor, "MULTIPLE"));
  const auto r = Contabilizar("V'1");
  EXPECT_EQ(r.errorNum, 0) << r.errorDes.toStdString();
  EXPECT_EQ(sql_->rows("SELECT Cuenta, Concepto, Debito FROM diario WHERE Debito <> 0 ORDER BY Orden"),
            (QStringList{"110505|CONTADO|100000.0000", "111005|TARJETA|39000.0000"}));
  EXPECT_EQ(Saldo(Vinculo("V'1")), "0.0000000000");
}

}  // namespace
