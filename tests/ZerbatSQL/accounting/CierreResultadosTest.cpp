// The closing of results on a scratch company whose month 2403 of branch 1
// holds cash, an income and an expense account and an account whose
// movements cancel out: the voucher "CR" for profit, loss, an even result and
// the inventory moving either way, checked to balance by the test's own SQL;
// a question answered No, a statement refused or a connection lost at any
// point leaving nothing; and two workstations closing the same month at once.
#include <QThread>
#include <atomic>
#include <thread>

#include "CerrojoPrueba.h"
#include "CorteServidor.h"
#include "DialogosConAccion.h"
#include "PruebaContable.h"
#include "ZerbatSQL/accounting/CierreResultados.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "../../support/TodoONada.h"

namespace {

using zbt::ui::Answer;
using zbt::vb::Currency;

const QString kPregunta = QStringLiteral("Ya hay un Cierre de Resultados en este Mes. ¿Desea continuar de todas maneras?");
const QString kTerminado = QStringLiteral("Proceso terminado, Busque la transaccion < CR > en Transacciones");

Currency C(const char* v) { return Currency::fromString(QString::fromUtf8(v)); }

class CierreResultados : public zbt::test::PruebaContable {
 protected:
  // Income and expenses of the month, cash the difference; an account whose
  // two lines cancel; a voucher of another branch that must not count.
  void Saldos(const QString& ingreso, const QString& gasto) {
    Preparar({"DELETE FROM diario", "DELETE FROM transacciones",
              "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, Concepto) VALUES "
              "('X-1', 'NC', '1', '2024-03-05', '2403', 1, 'Ventas ''marzo'' -- {X}'), "
              "('X-2', 'NC', '2', '2024-03-05', '2403', 2, 'Otra sucursal')",
              QStringLiteral("INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Debito, Credito) VALUES "
                             "('X-1-1', 'X-1', 1, '110505', %1 - %2, 0), ('X-1-2', 'X-1', 2, '510506', %2, 0), "
                             "('X-1-3', 'X-1', 3, '413536', 0, %1), ('X-1-4', 'X-1', 4, '620550', 100, 0), "
                             "('X-1-5', 'X-1', 5, '620550', 0, 100), ('X-2-1', 'X-2', 1, '110505', 70, 0), "
                             "('X-2-2', 'X-2', 2, '413536', 0, 70)")
                  .arg(ingreso, gasto)});
  }
  // The closing's lines: account, debit, credit, in the order they were numbered.
  QStringList Lineas() {
    return sql_->rows("SELECT CONCAT_WS(' ', d.Cuenta, d.Debito, d.Credito, d.Tercero, d.Concepto) FROM diario d JOIN transacciones "
                      "t ON t.IdTransaccion = d.CodTransaccion WHERE t.TipoComprobante = 'CR' ORDER BY d.Orden");
  }
  QStringList Todo() {
    return sql_->rows("SELECT CONCAT_WS(' ', TipoComprobante, Mes, Sucursal, Concepto, Modulo) FROM transacciones ORDER BY 1") +
           sql_->rows("SELECT CONCAT_WS(' ', CodTransaccion, Cuenta, Debito, Credito) FROM diario ORDER BY 1");
  }
  bool Cerrar(const InventariosCierre& inv = {}, zbt::ado::ZbtADO* ed = nullptr) {
    return CerrarResultados(ed ? *ed : ed_, SesionActual(), inv);
  }
};

TEST_F(CierreResultados, TheVoucherTakesEveryResultAccountToZeroAndCarriesTheResult) {
  const struct {
    const char *ingreso, *gasto, *inicial, *final_;
    QStringList lineas;
  } casos[] = {
      {"5000", "3000", "0", "0",
       {"413536 5000.0000 0.0000 CV Cierre de Resultados", "510506 0.0000 3000.0000 CV Cierre de Resultados",
        "360505 0.0000 2000.0000 CV Cierre de Resultados"}},
      {"3000", "5000.25", "0", "0",
       {"413536 3000.0000 0.0000 CV Cierre de Resultados", "510506 0.0000 5000.2500 CV Cierre de Resultados",
        "361005 2000.2500 0.0000 CV Cierre de Resultados"}},
      {"4000", "4000", "0", "0",
       {"413536 4000.0000 0.0000 CV Cierre de Resultados", "510506 0.0000 4000.0000 CV Cierre de Resultados",
        "361005 0.0000 0.0000 CV Cierre de Resultados"}},
      {"5000", "3000", "1000", "1200",
       {"413536 5000.0000 0.0000 CV Cierre de Resultados", "510506 0.0000 3000.0000 CV Cierre de Resultados",
        "143505 200.0000 0.0000 CV Cierre de Resultados", "360505 0.0000 2200.0000 CV Cierre de Resultados"}},
      {"5000", "3000", "1000", "800",
       {"413536 5000.0000 0.0000 CV Cierre de Resultados", "510506 0.0000 3000.0000 CV Cierre de Resultados",
        "143505 0.0000 200.0000 CV Cierre de Resultados", "360505 0.0000 1800.0000 CV Cierre de Resultados"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.ingreso, c.gasto, c.inicial, c.final_).toStdString());
    Saldos(c.ingreso, c.gasto);
    dialogos().answer(Answer::Ok, kTerminado);
    ASSERT_TRUE(Cerrar({C(c.inicial), C(c.final_)}));
    // The date and month the voucher took are named: a date fixed on the
    // server may have set them.
    EXPECT_TRUE(dialogos().prompts().last().text.endsWith(QString::fromUtf8("Quedó con la fecha 15/03/2024, mes 2403.")))
        << dialogos().prompts().last().text.toStdString();
    EXPECT_EQ(Lineas(), c.lineas);
    EXPECT_EQ(sql_->scalar("SELECT SUM(d.Debito - d.Credito) FROM diario d JOIN transacciones t ON t.IdTransaccion = "
                           "d.CodTransaccion WHERE t.TipoComprobante = 'CR'"),
              "0.0000");
    EXPECT_EQ(sql_->rows("SELECT CONCAT_WS(' ', IdTransaccion LIKE 'A-%', NumeroComp <> '', DATE(Fecha), Concepto, Documento, "
                         "Modulo, Mes, Auto, Orden = SUBSTRING(IdTransaccion, 3), Sucursal) FROM transacciones WHERE "
                         "TipoComprobante = 'CR'"),
              QStringList{"1 1 2024-03-15 Cierre de Resultados 0 4 2403 0 1 1"});
    // Every line is named after its voucher and its own number.
    EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM diario WHERE CodTransaccion LIKE 'A-%' AND Asiento <> CONCAT(CodTransaccion, "
                           "'-', Orden)"),
              "0");
  }
}

TEST_F(CierreResultados, APreviousClosingIsAskedAboutAndNoWritesNothing) {
  Saldos("5000", "3000");
  dialogos().answer(Answer::Ok, kTerminado);
  ASSERT_TRUE(Cerrar());
  // The first closing took the accounts to zero: a second one only has the
  // even result line to write.
  const QStringList cerrado = Todo();
  dialogos().answer(Answer::No, kPregunta);
  EXPECT_FALSE(Cerrar());
  EXPECT_EQ(dialogos().prompts().last().title, "Cierre de Resultados");
  EXPECT_EQ(Todo(), cerrado);
  dialogos().answer(Answer::Yes, kPregunta).answer(Answer::Ok, kTerminado);
  EXPECT_TRUE(Cerrar());
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM transacciones WHERE TipoComprobante = 'CR'"), "2");
}

TEST_F(CierreResultados, NothingToCloseOrNoVoucherNumberWritesNothing) {
  Preparar({"DELETE FROM diario WHERE Cuenta LIKE '4%' OR Cuenta LIKE '5%' OR Cuenta LIKE '6%'"});
  dialogos().answer(Answer::Ok, "No hay cuentas de resultados");
  EXPECT_FALSE(Cerrar());
  Saldos("5000", "3000");
  // A voucher type whose numbering answers nothing is refused, not written as a number.
  Preparar({"DROP FUNCTION IF EXISTS fnnuevoidtd",
            "CREATE FUNCTION fnnuevoidtd(t VARCHAR(10), c INT) RETURNS VARCHAR(20) RETURN 'ERROR'"});
  dialogos().answer(Answer::Ok, "No se pudo obtener el numero del comprobante < CR >");
  EXPECT_FALSE(Cerrar());
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM transacciones WHERE TipoComprobante = 'CR'"), "0");
}

TEST_F(CierreResultados, AStatementRefusedOrAConnectionLostAtAnyPointLeavesNoTrace) {
  Saldos("5000", "3000");
  // The voucher's number too: a closing not written gives it back.
  const auto todo = [&] {
    return Todo() + sql_->rows("SELECT CONCAT('CR ', Sucursal, ' ', ValorActual) FROM comprobantes_consec WHERE "
                               "Comprobante = 'CR' ORDER BY Sucursal");
  };
  const QStringList antes = todo();
  Preparar({"CREATE TRIGGER tri_diario_falla BEFORE INSERT ON diario FOR EACH ROW "
            "IF NEW.Cuenta = '510506' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cuenta 510506 rechazada'; END IF"});
  dialogos().answer(Answer::Ok, "cuenta 510506 rechazada");
  EXPECT_FALSE(Cerrar());
  EXPECT_EQ(todo(), antes);
  Preparar({"DROP TRIGGER tri_diario_falla"});
  // A cut run tells the loss (the number's own look-up first, when the cut
  // falls on it); every box is acknowledged and the last says nothing stayed.
  struct Cortes : zbt::test::ScriptedDialogs {
    QStringList textos;
    Answer message(const zbt::ui::MessageRequest& r) override {
      textos << r.text;
      return Answer::Ok;
    }
  } cortes;
  zbt::ui::installDialogs(&cortes);
  const std::shared_ptr<void> devolver(nullptr, [](void*) { zbt::ui::installDialogs(&zbt::test::scriptedDialogs()); });
  zbt::test::TodoONada(*sql_, {.inicio = [&] {
                                 Saldos("5000", "3000");
                                 Preparar({"UPDATE comprobantes_consec SET ValorActual = 0 WHERE Comprobante = 'CR'"});
                               },
                               .estado = todo,
                               .correr = [&](int k, const zbt::test::Cortar& cortar) {
                                 cortar(ed_);
                                 cortes.textos.clear();
                                 Cerrar();
                                 ASSERT_FALSE(cortes.textos.isEmpty());
                                 EXPECT_TRUE(cortes.textos.last().contains(k > 0 ? QStringLiteral("no quedo nada escrito")
                                                                                 : kTerminado))
                                     << cortes.textos.join(" | ").toStdString();
                               }});
}

// While another workstation holds the month's lock and writes its closing,
// this one waits; once that closing is committed it is asked the question.
TEST_F(CierreResultados, TwoWorkstationsAtOnceOneClosesTheOtherIsAsked) {
  Saldos("5000", "3000");
  std::atomic<bool> tomado{false}, soltar{false}, cerrado{false};
  std::thread otro([&] {
    zbt::test::TestConnection c(*server_, db_->name());
    c.exec("SELECT GET_LOCK(CONCAT('zbt.cr.', MD5(CONCAT(DATABASE(), '/', 1, '/', '2403'))), 10)");
    c.exec("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes, Sucursal) VALUES ('Z-9', 'CR', '9', "
           "'2403', 1)");
    tomado = true;
    while (!soltar) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    c.exec("DO RELEASE_LOCK(CONCAT('zbt.cr.', MD5(CONCAT(DATABASE(), '/', 1, '/', '2403'))))");
  });
  while (!tomado) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The other workstation lets go once this one's connection waits on the
  // lock, or once its closing came back without waiting.
  const unsigned long conexion = ed_.CN()->IdServidor();
  std::thread vigia([&] {
    zbt::test::CerrojoPrueba::EsperaEn(*server_, conexion, cerrado);
    soltar = true;
  });
  dialogos().answer(Answer::No, kPregunta);
  EXPECT_FALSE(Cerrar());
  cerrado = true;
  vigia.join();
  otro.join();
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM transacciones WHERE TipoComprobante = 'CR'"), "1");
  EXPECT_EQ(Lineas(), QStringList());
}

// Whoever may open the window closes, so the month's lock has a name any
// account may take, even one with no right on the company (as a shared
// level account, whose password every copy of the program has, is one):
// held by it, the closing waits, writes nothing, and tells which connection
// of which account holds the month.
TEST_F(CierreResultados, TheClosingHeldByAnyAccountTellsWhoHoldsTheMonth) {
  Saldos("5000", "3000");
  Preparar({"CREATE USER IF NOT EXISTS 'zt_cierre_ajeno'@'%' IDENTIFIED BY 'ajena'"});
  const std::shared_ptr<void> quitar(nullptr, [this](void*) { sql_->exec("DROP USER IF EXISTS 'zt_cierre_ajeno'@'%'"); });
  zbt::test::ServerConfig ajena = *server_;
  ajena.user = QStringLiteral("zt_cierre_ajeno");
  ajena.password = QStringLiteral("ajena");
  zbt::test::TestConnection atacante(ajena);
  ASSERT_TRUE(atacante.ok()) << atacante.error().toStdString();
  ASSERT_EQ(atacante.scalar(QStringLiteral("SELECT GET_LOCK(CONCAT('zbt.cr.', MD5(CONCAT(%1, '/', 1, '/', '2403'))), 0)")
                                .arg(zbt::ado::ValorSQL(db_->name()))),
            "1");
  dialogos().answer(Answer::Ok, QStringLiteral("La tiene tomada la conexión %1 de la cuenta [zt_cierre_ajeno] desde [").arg(atacante.id()));
  EXPECT_FALSE(Cerrar());
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM transacciones WHERE TipoComprobante = 'CR'"), "0");
}

// The server goes away and comes back while this workstation's question is
// up: its lock went with its connection, and another workstation closes the
// month meanwhile. This one's answer then writes nothing (no quiet new
// connection without the lock) and it is told so: one closing of the month.
TEST_F(CierreResultados, ALockLostWhileTheQuestionIsUpWritesNothingAndIsTold) {
  Saldos("5000", "3000");
  Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Mes, Sucursal) VALUES ('Z-1', 'CR', '900', "
            "'2403', 1)"});
  zbt::test::CorteServidor corte(server_->host, server_->port);
  ASSERT_NE(corte.Puerto(), 0u);
  const std::unique_ptr<zbt::ado::ZbtADO> relevo = EntornoPorRelevo(corte.Puerto());
  zbt::ado::ZbtADO& a = *relevo;
  const std::unique_ptr<zbt::ado::ZbtADO> b = OtroEntorno();
  zbt::test::DialogosConAccion conAccion;
  bool otroCerro = false;
  conAccion.durante = [&](const zbt::ui::MessageRequest& r) {
    if (otroCerro || !r.text.startsWith(kPregunta)) return;
    otroCerro = true;
    corte.Cortar();
    corte.Reanudar();
    EXPECT_TRUE(Cerrar({}, b.get())) << "the other workstation takes the month's lock once this one's is gone";
  };
  dialogos()
      .answer(Answer::Yes, kPregunta)
      .answer(Answer::Ok, kTerminado)
      .answer(Answer::Yes, kPregunta)
      .answer(Answer::Ok, "no quedo nada escrito");
  EXPECT_FALSE(Cerrar({}, &a));
  EXPECT_TRUE(otroCerro);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(Textos().last().contains(zbt::ado::ZbtADO::MensajeCerrojoPerdido())) << Textos().last().toStdString();
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM transacciones WHERE TipoComprobante = 'CR'"), "2") << "the seeded one and the other's";
  EXPECT_EQ(sql_->scalar("SELECT COUNT(DISTINCT d.CodTransaccion) FROM diario d JOIN transacciones t ON t.IdTransaccion = "
                         "d.CodTransaccion WHERE t.TipoComprobante = 'CR'"),
            "1");
  // The lock given back, the environment works again as before.
  EXPECT_FALSE(a.CerrojoPerdido());
  EXPECT_EQ(a.Formula(QStringLiteral("1")).toString(), "1") << a.LastErrorDesc().toStdString();
}

TEST(LineasCierre, RowsBeforeTheFirstIncomeAccountAreLeftAloneAndNatureIsCaseSensitive) {
  const std::vector<SaldoCuentaCierre> saldos = {
      {"110505", "DEBITO", C("10"), C("-10")},
      {"413536", "CREDITO", C("-50"), C("50")},
      {"417501", "debito", C("5"), C("-5")},
      {"510506", "DEBITO", C("0"), C("0")},
      {"710505", "DEBITO", C("7"), C("-7")},
  };
  QStringList t;
  for (const LineaCierre& l : LineasCierre(saldos, {})) t << l.cuenta + ' ' + l.debito.toString() + ' ' + l.credito.toString();
  EXPECT_EQ(t, (QStringList{"413536 50 0", "417501 -5 0", "710505 0 7", "360505 0 38"}));
  EXPECT_TRUE(LineasCierre({saldos[0]}, {}).empty());
}

}  // namespace
