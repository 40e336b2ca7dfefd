// The pre-approval of a posted day and its reversal from the posting screen:
// the flags and the pre-approved sums the day script leaves, the texts told,
// and a run that fails at any statement, is cut off or whose question is
// cancelled leaving everything as it was.
#include <chrono>
#include <thread>

#include "PruebaDia.h"
#include "ZerbatSQL/accounting/PreAprobacionDia.h"
#include "platform/ui/StatusBar.h"

namespace {

using zbt::ui::Answer;

const char* kMarcas =
    "SELECT GROUP_CONCAT(m ORDER BY m SEPARATOR ' ') FROM ("
    " SELECT CONCAT(IdDocEnt, '=', PreAprobado, '/', Aprobado) m FROM documentosentrada"
    " UNION ALL SELECT CONCAT(IdDocSal, '=', PreAprobado, '/', Aprobado) FROM documentossalida"
    " UNION ALL SELECT CONCAT('T', Documento, '=', PreAprobado, '/', Aprobado) FROM transacciones) x";

// The pre-approved account sums of branch 1 in 2403, as the journal gives them.
const char* kSaldosEsperados =
    "SELECT d.Cuenta, CAST(SUM(d.Debito) AS DECIMAL(19,4)), CAST(SUM(d.Credito) AS DECIMAL(19,4)), "
    "CAST(SUM(d.Debito * d.Cambio) AS DECIMAL(19,4)), CAST(SUM(d.Credito * d.Cambio) AS DECIMAL(19,4)) "
    "FROM diario d JOIN transacciones t ON t.IdTransaccion = d.CodTransaccion "
    "WHERE t.Sucursal = 1 AND t.Mes = '2403' AND t.PreAprobado <> 0 AND t.Anulado = 0 "
    "GROUP BY d.Cuenta HAVING SUM(ABS(d.Debito)) + SUM(ABS(d.Credito)) <> 0 ORDER BY 1";
const char* kSaldos =
    "SELECT Cuenta, DebitoPAP, CreditoPAP, DebitosPAP, CreditosPAP FROM saldos WHERE Sucursal = 1 AND Mes = '2403' "
    "ORDER BY 1";

class PreAprobacionDia : public zbt::test::PruebaDia {
 protected:
  void SetUp() override {
    PruebaDia::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ContabilizarElDia();
    zbt::ui::setStatusSink([this](const QString& t, int panel) { estado_ << QString::number(panel) + ":" + t; });
  }
  void TearDown() override {
    zbt::ui::setStatusSink({});
    PruebaDia::TearDown();
  }

  // The run with TodoElMes answered (or the parameter dialog refused).
  bool Accion(AccionDia accion, const QString& todoElMes = QStringLiteral("0"), bool acepta = true) {
    dialogos().type(todoElMes, "TodoElMes");
    dialogos().answer(acepta ? Answer::Yes : Answer::No, "¿Acepta estos valores?");
    if (acepta) dialogos().answer(Answer::Ok);
    return EjecutarAccionDia(SesionActual(), accion);
  }
  QStringList Todo() {
    return QStringList{sql_->scalar(kMarcas).value_or(QString())} + sql_->rows("SELECT * FROM saldos ORDER BY 1, 2, 3") +
           sql_->rows("SELECT * FROM existencias ORDER BY 1, 2, 3");
  }

  QStringList estado_;
};

TEST_F(PreAprobacionDia, PreAprobarYRevertirDejanLasMarcasYLasSumasDelDia) {
  const struct {
    const char* caso;
    AccionDia accion;
    const char* todoElMes;
    const char* marcas;
    QStringList textos;
  } pasos[] = {
      // The day after (E9, V9) stays out until the whole month is asked.
      {"pre-approve the day", AccionDia::PreAprobar, "0",
       "E1=-1/0 E2=-1/0 E9=0/0 TE1=-1/0 TE2=-1/0 TV1=-1/0 TV2=-1/0 V1=-1/0 V2=-1/0 V9=0/0",
       {"1:PreAprobando Documentos del dia 15/03/2024",
        "1:Se han PreAprobado correctamente los Documentos del dia 15/03/2024"}},
      {"pre-approve the whole month", AccionDia::PreAprobar, "-1",
       "E1=-1/0 E2=-1/0 E9=-1/0 TE1=-1/0 TE2=-1/0 TV1=-1/0 TV2=-1/0 V1=-1/0 V2=-1/0 V9=-1/0",
       {"1:PreAprobando Documentos del dia 15/03/2024",
        "1:Se han PreAprobado correctamente los Documentos del dia 15/03/2024"}},
      {"revert the day", AccionDia::Revertir, "0",
       "E1=0/0 E2=0/0 E9=-1/0 TE1=0/0 TE2=0/0 TV1=0/0 TV2=0/0 V1=0/0 V2=0/0 V9=-1/0",
       {"1:Revirtiendo PreAprobado en Documentos del dia 15/03/2024",
        "1:Se han Revertido PreAprobado correctamente los Documentos del dia 15/03/2024"}},
  };
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.caso);
    dialogos().reset();
    estado_.clear();
    EXPECT_TRUE(Accion(p.accion, p.todoElMes));
    EXPECT_EQ(sql_->scalar(kMarcas), p.marcas);
    EXPECT_EQ(sql_->rows(kSaldos), sql_->rows(kSaldosEsperados));
    EXPECT_EQ(estado_, p.textos);
    EXPECT_EQ(Textos().last(), p.textos.last().mid(2));
    // The day's vouchers carry every sum; the other day's documents were never posted.
    EXPECT_EQ(sql_->rows(kSaldos).isEmpty(), p.accion == AccionDia::Revertir);
  }
}

// A statement failing anywhere in the run, the connection cut while the run
// waits on the server, or the question refused: nothing changes; a failure
// is told as such, a cancel only as a cancel.
TEST_F(PreAprobacionDia, UnaCorridaQueNoTerminaDejaTodoComoEstaba) {
  const QString fallo = "No se pudo PreAprobar el dia 15/03/2024. Consulte a Soporte Tecnico";
  const char* disparadores[] = {
      "CREATE TRIGGER falla BEFORE UPDATE ON documentossalida FOR EACH ROW SIGNAL SQLSTATE '45000'",
      "CREATE TRIGGER falla BEFORE UPDATE ON transacciones FOR EACH ROW SIGNAL SQLSTATE '45000'",
      "CREATE TRIGGER falla BEFORE INSERT ON saldos FOR EACH ROW SIGNAL SQLSTATE '45000'",
  };
  const QStringList antes = Todo();
  for (const char* d : disparadores) {
    SCOPED_TRACE(d);
    dialogos().reset();
    ASSERT_TRUE(sql_->exec(d)) << sql_->error().toStdString();
    EXPECT_FALSE(Accion(AccionDia::PreAprobar));
    EXPECT_EQ(Todo(), antes);
    EXPECT_EQ(Textos().last(), fallo);
    ASSERT_TRUE(sql_->exec("DROP TRIGGER falla"));
  }

  SCOPED_TRACE("question refused");
  dialogos().reset();
  estado_.clear();
  EXPECT_FALSE(Accion(AccionDia::PreAprobar, "0", false));
  EXPECT_EQ(Todo(), antes);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_FALSE(Textos().join(" | ").contains("No se pudo")) << Textos().join(" | ").toStdString();
  EXPECT_EQ(estado_.last(), "1:Operacion cancelada");
}

TEST_F(PreAprobacionDia, UnaConexionCortadaAMitadNoDejaNada) {
  // The run waits on a lock the test holds, from its flags of the
  // transactions on; the test then cuts its connection.
  ASSERT_EQ(sql_->scalar("SELECT GET_LOCK('acb.corte', 0)"), "1");
  ASSERT_TRUE(sql_->exec("CREATE TRIGGER espera BEFORE UPDATE ON transacciones FOR EACH ROW "
                         "SET @espera = GET_LOCK('acb.corte', 120)"));
  const QStringList antes = Todo();
  const QString id = ed_.ConectionID();
  std::thread corte([&] {
    zbt::test::TestConnection k(*server_, db_->name());
    const QString esperando = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + id +
                              " AND STATE = 'User lock'";
    while (k.scalar(esperando) != "1") std::this_thread::sleep_for(std::chrono::milliseconds(20));
    k.exec("KILL CONNECTION " + id);
  });
  EXPECT_FALSE(Accion(AccionDia::PreAprobar));
  corte.join();
  ASSERT_TRUE(sql_->exec("DO RELEASE_LOCK('acb.corte')"));
  ASSERT_TRUE(sql_->exec("DROP TRIGGER espera"));
  EXPECT_EQ(Todo(), antes);
  EXPECT_EQ(Textos().last(), "No se pudo PreAprobar el dia 15/03/2024. Consulte a Soporte Tecnico");
}

}  // namespace
