// "Ajustar CPE": the balancing lines of the foreign-currency payables of the
// first quarter of 2010, through the real window for root (the forced
// authorisation answered in its dialog) and for another user, and run on
// its own against a refused line and a connection killed at every step.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "PruebaBalances.h"
#include "TodoONada.h"
#include "VentanaModal.h"
#include "ZerbatSQL/accounting/AjusteCuentasPorPagar.h"
#include "ZerbatSQL/login/dlgAutorizar.h"

using zbt::ui::Answer;

namespace {

class AjusteCPE : public zbt::test::PruebaBalances {
 protected:
  void Inicio() {
    Preparar({
        "UPDATE usuarios SET Password = PASSWORD('clave') WHERE IdUsuario = 'root'",
        "DELETE FROM diario", "DELETE FROM transacciones",
        "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Orden) VALUES "
        "('A''1', 'NC', 1, '2010-01-01 00:00:00', 1), ('B;--', 'NC', 2, '2010-03-31 18:30:00', 2), ('C{X}', 'NC', 3, '2010-02-10', 3), "
        "('D', 'IN', 4, '2010-02-10', 4), ('E', 'NC', 5, '2009-12-31 23:59:59', 5), ('F', 'NC', 6, '2010-04-01', 6), "
        "('G', 'NC', 7, '2010-02-11', 7), ('H[X]', 'NC', 8, '2010-02-12', 8)",
        "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito, Credito, Cambio, Tercero, Orden) VALUES "
        // debits exceed credits by 150.00: a credit line for the third party of 221005
        "('A''1', 'A1', '221005', 1000, 0, 1, 'T''9', 1), ('A''1', 'A2', '110505', 0, 850, 1, 'OTRO', 2), "
        "('A''1', 'A3', '221005', 0, 0, 1, 'T''1', 3), "
        // credits exceed debits at a rate: a debit line of the exact difference
        "('B;--', 'B1', '221005', 10, 0, 3999.123456, 'Z', 1), ('B;--', 'B2', '110505', 0, 40000, 1, '', 2), "
        // a longer code containing 221005: a candidate with no third party
        "('C{X}', 'C1', '22100501', 0, 75.5, 1, 'X', 1), "
        // initial balances, out of the period, balanced, or without the account: never touched
        "('D', 'D1', '221005', 0, 10, 1, '', 1), ('E', 'E1', '221005', 0, 10, 1, '', 1), ('F', 'F1', '221005', 0, 10, 1, '', 1), "
        "('G', 'G1', '221005', 5, 0, 1, '', 1), ('G', 'G2', '110505', 0, 5, 1, '', 2), ('H[X]', 'H1', '110505', 0, 9, 1, '', 1)",
    });
  }
  std::string Lineas() {
    return Filas("SELECT CONCAT_WS('|', CodTransaccion, Debito, Credito, Cambio, Tercero, Asiento = CONCAT(CodTransaccion, '-', Orden)) "
                      "FROM diario WHERE Cuenta = '421020' ORDER BY CodTransaccion");
  }
  std::string Filas(const QString& sql) { return sql_->rows(sql).join(QStringLiteral("  ")).toStdString(); }
  std::string Descuadres() {
    return Filas("SELECT CONCAT(CodTransaccion, ':', SUM((Debito - Credito) * Cambio)) FROM diario GROUP BY CodTransaccion "
                      "HAVING SUM((Debito - Credito) * Cambio) <> 0 ORDER BY CodTransaccion");
  }
  const std::string kAjuste = "A'1|0.0000|150.0000|1.000000|T'9|1  B;--|8.7654|0.0000|1.000000|Z|1  C{X}|75.5000|0.0000|1.000000||1";
};

// Each unbalanced candidate gets one line on 421020 and balances; a second
// run adds nothing; other users get nothing, not even a prompt.
TEST_F(AjusteCPE, BalancesEachCandidateOnceForRootOnly) {
  Inicio();
  auto v = Pantalla("C0620");
  ASSERT_TRUE(v && !v->Cancelado);
  Clic(*v, "cmdACPE");
  EXPECT_EQ(Lineas(), "") << "GERENTE is not root";
  EXPECT_TRUE(dialogos().prompts().isEmpty());

  SesionActual().UsuarioActivo = "root";
  bool visto = false;
  {
    zbt::test::AlMostrarse<dlgAutorizar> cancela([&](dlgAutorizar& d) {
      visto = d.lblMsg ? d.lblMsg->text().contains("Cuenta por Pagar en moneda extrangera") : true;
      QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    Clic(*v, "cmdACPE");
    EXPECT_TRUE(cancela.mostrada()) << "forced also for root";
  }
  EXPECT_TRUE(visto);
  EXPECT_EQ(Lineas(), "");

  for (int vez = 0; vez < 2; ++vez) {
    zbt::test::AlMostrarse<dlgAutorizar> autoriza([](dlgAutorizar& d) {
      d.txtUserName->setText("root");
      d.txtPassword->setText("clave");
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    Clic(*v, "cmdACPE");
    EXPECT_TRUE(autoriza.mostrada());
    EXPECT_EQ(Lineas(), kAjuste) << "run " << vez;
  }
  // The rate's difference holds more decimals than an amount: what is left
  // below the amount's last digit is not a difference to post.
  EXPECT_EQ(Descuadres(), "B;--:-0.0000400000  D:-10.0000000000  E:-10.0000000000  F:-10.0000000000  H[X]:-9.0000000000")
      << "only the candidates are balanced";
}

// A line the server refuses leaves none of the run and is told; so does a
// connection killed before any statement of the run.
TEST_F(AjusteCPE, AllOrNothing) {
  Inicio();
  Preparar({"CREATE TRIGGER rechaza_ajuste BEFORE INSERT ON diario FOR EACH ROW BEGIN IF NEW.CodTransaccion = 'B;--' THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'linea rechazada'; END IF; END"});
  dialogos().answer(Answer::Ok, "linea rechazada");
  EXPECT_FALSE(AjustarCuentasPorPagar(ed_));
  EXPECT_EQ(Lineas(), "") << "the first candidate's line went back too";
  Preparar({"DROP TRIGGER rechaza_ajuste"});

  zbt::test::TodoONada(*sql_, {.inicio = [&] { Inicio(); },
                               .estado = [&] { return QStringList{QString::fromStdString(Lineas())}; },
                               .correr = [&](int k, const zbt::test::Cortar& cortar) {
                                 cortar(ed_);
                                 // A cut run is told as an error and answers false.
                                 const auto desde = dialogos().prompts().size();
                                 if (k > 0) dialogos().answer(Answer::Ok, "Ocurrio el error ");
                                 EXPECT_EQ(AjustarCuentasPorPagar(ed_), k == 0);
                                 if (k > 0 && dialogos().prompts().size() > desde) {
                                   EXPECT_EQ(dialogos().prompts().last().title, "Ajustar CPE");
                                 }
                               }});
}

}  // namespace
