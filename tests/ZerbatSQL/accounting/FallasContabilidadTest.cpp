// A posting that fails at any of its statements, or loses its connection,
// leaves the ledger, the link and the payment split as they were; several
// workstations posting at once get their own vouchers.
#include <QThread>
#include <thread>
#include <vector>

#include "PruebaContable.h"

namespace {

// A lost connection makes the posting tell the user why it stopped: these
// boxes are answered and kept for the test to look at.
struct AvisosAceptados : zbt::test::ScriptedDialogs {
  zbt::ui::Answer message(const zbt::ui::MessageRequest& r) override {
    textos << r.text;
    return zbt::ui::Answer::Ok;
  }
  QStringList textos;
};

class FallasContabilidad : public zbt::test::PruebaContable {
 protected:
  void SetUp() override {
    PruebaContable::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"INSERT INTO formaspago (IdFormaPago, FormaPago, VariableFP, CuentaPUC, PermitirEn) VALUES "
              "(4, 'TARJETA', 'TARJETA', '111005', 'ventas')"});
    // A split sale: the posting reads the split, deletes nothing of it, and
    // writes the voucher, its lines and the link.
    Venta("V1", "101", 3, {{"2", "50000", "0.19"}, {"1", "20000", "0"}});
    Medios("V1", {{1, "100000"}, {4, "39000"}});
    // A cash sale that had a split once: its posting deletes the split rows.
    Venta("V2", "102", 1, {{"1", "1000", "0"}});
    Medios("V2", {{1, "400"}, {4, "600"}});
  }

  // Every write to the tables a posting touches counts on the session; the
  // k-th one is refused by the server.
  void ArmarDisparadores() {
    QStringList sql;
    for (const char* tabla : {"transacciones", "diario", "documentossalida", "documentossal_fp"})
      for (const char* evento : {"INSERT", "UPDATE", "DELETE"})
        sql << QStringLiteral("CREATE TRIGGER falla_%1_%2 BEFORE %2 ON %1 FOR EACH ROW BEGIN "
                              "SET @escrituras = IFNULL(@escrituras, 0) + 1; "
                              "IF @escrituras = @fallar THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla "
                              "provocada'; END IF; END")
                   .arg(QLatin1String(tabla), QLatin1String(evento));
    Preparar(sql);
  }

  // Posts the document failing its k-th write, for every k until a posting
  // goes through; each failure must leave the state as it was.
  void FallarCadaEscritura(const QString& id) {
    for (int k = 1;; ++k) {
      ASSERT_LT(k, 60) << "the posting never went through";
      const QStringList antes = Estado();
      auto ed = OtroEntorno();
      ASSERT_TRUE(ed->ExecuteSQL(QStringLiteral("SET @escrituras = 0, @fallar = %1").arg(k)));
      const auto r = Contabilizar(*ed, id);
      if (ed->Formula("@escrituras").toInt() < k) {  // no k-th write: the posting went through
        EXPECT_EQ(r.errorNum, 0);
        EXPECT_EQ(Saldo(Vinculo(id)), "0.0000000000");
        return;
      }
      EXPECT_EQ(Estado(), antes) << "write " << k;
      EXPECT_TRUE(SinTransaccionAbierta(*sql_, *ed));
    }
  }
};

TEST_F(FallasContabilidad, FailingAnyWriteOfAPostingLeavesEverythingAsItWas) {
  ArmarDisparadores();
  for (const QString id : {"V1", "V2"}) {
    FallarCadaEscritura(id);  // the first posting
    Preparar({"UPDATE itemssalidas SET Cant = Cant + 1 WHERE DocRelacionado = '" + id + "'"});
    if (id == "V1") Medios(id, {{1, "179500"}, {4, "39000"}});
    FallarCadaEscritura(id);  // a re-post over the voucher just made
  }
}

// The connection is killed right before the k-th statement of a re-post:
// the server undoes the transaction and the earlier voucher stays whole.
TEST_F(FallasContabilidad, ALostConnectionAtAnyStatementLeavesTheEarlierVoucher) {
  ASSERT_EQ(Contabilizar("V1").errorNum, 0);
  AvisosAceptados avisos;
  zbt::ui::installDialogs(&avisos);
  struct Reponer {
    ~Reponer() { zbt::ui::installDialogs(&zbt::test::scriptedDialogs()); }
  } reponer;
  Preparar({"UPDATE itemssalidas SET Cant = 3 WHERE IdSalida = 'V1-1'"});
  Medios("V1", {{1, "159500"}, {4, "39000"}});
  for (int k = 1;; ++k) {
    ASSERT_LT(k, 80);
    const QStringList antes = Estado();
    auto ed = OtroEntorno();
    const auto fila = Fila(*ed, "V1");
    int sentencias = 0;
    QObject::connect(ed.get(), &zbt::ado::ZbtADO::BeforeExecute, ed.get(), [&](const QDateTime&, const QString&) {
      if (++sentencias == k) sql_->exec("KILL CONNECTION " + ed->ConectionID());
    }, Qt::DirectConnection);
    cContabilidad c(*ed, SesionCompartida());
    bool ok = true;
    c.ContabDoc(fila, "SALIDAS", ok, true);
    EXPECT_TRUE(SinTransaccionAbierta(*sql_, *ed)) << "statement " << k;
    if (sentencias < k) {
      EXPECT_EQ(c.ErrorNum(), 0);
      EXPECT_EQ(Saldo(Vinculo("V1")), "0.0000000000");
      EXPECT_EQ(sql_->scalar("SELECT SUM(Debito) FROM diario"), "198500.0000");
      return;
    }
    for (const QString& t : avisos.textos)
      EXPECT_TRUE(t.startsWith("No fué posible consultar la Cuenta") || t.startsWith("ocurrio un Error buscando") ||
                  t.startsWith("Ocurrio un error Buscando la Caja") || t.startsWith("Ocurrio un error abriendo"))
          << t.toStdString();
    avisos.textos.clear();
    const QStringList despues = Estado();
    // Killed before or after the commit: all of the re-post or none of it.
    if (despues != antes) {
      EXPECT_EQ(Saldo(Vinculo("V1")), "0.0000000000") << "statement " << k;
      EXPECT_EQ(sql_->scalar("SELECT SUM(Debito) FROM diario"), "198500.0000") << "statement " << k;
    }
  }
}

TEST_F(FallasContabilidad, FourWorkstationsPostAtOnce) {
  constexpr int kPuestos = 4, kPorPuesto = 8;
  QStringList ventas;
  for (int p = 0; p < kPuestos; ++p)
    for (int n = 0; n < kPorPuesto; ++n) {
      const QString id = QStringLiteral("P%1-%2").arg(p).arg(n);
      Venta(id, QString::number(1000 + p * 100 + n), 1, {{"1", QString::number(100 + n), "0.19"}});
      ventas << id;
    }
  std::vector<std::unique_ptr<zbt::ado::ZbtADO>> entornos;
  std::vector<std::vector<zbt::recordset::RecordsetPtr>> filas(kPuestos);
  for (int p = 0; p < kPuestos; ++p) {
    entornos.push_back(OtroEntorno());
    for (int n = 0; n < kPorPuesto; ++n) filas[p].push_back(Fila(*entornos[p], ventas[p * kPorPuesto + n]));
  }
  std::vector<int> errores(kPuestos, 0);
  std::vector<std::thread> hilos;
  for (int p = 0; p < kPuestos; ++p)
    hilos.emplace_back([&, p] {
      cContabilidad c(*entornos[p], SesionCompartida());
      for (auto& fila : filas[p]) {
        bool ok = true;
        c.ContabDoc(fila, "SALIDAS", ok, true);
        if (!ok || c.ErrorNum() != 0 || entornos[p]->TransaccionIniciada()) ++errores[p];
      }
    });
  for (auto& h : hilos) h.join();
  for (int p = 0; p < kPuestos; ++p) EXPECT_EQ(errores[p], 0) << "workstation " << p;
  EXPECT_EQ(sql_->scalar("SELECT COUNT(DISTINCT Transaccion) FROM documentossalida WHERE IdDocSal LIKE 'P%'"),
            QString::number(kPuestos * kPorPuesto));
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM transacciones t JOIN documentossalida d ON d.Transaccion = "
                         "t.IdTransaccion AND d.IdDocSal = t.Documento WHERE t.Ok = -1"),
            QString::number(kPuestos * kPorPuesto));
  EXPECT_EQ(sql_->rows("SELECT CodTransaccion FROM diario GROUP BY CodTransaccion HAVING SUM((Debito - Credito) * "
                       "Cambio) <> 0"),
            QStringList());
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM diario"), QString::number(kPuestos * kPorPuesto * 3));
}

TEST_F(FallasContabilidad, TwoWorkstationsPostingOneDocumentMakeOneVoucher) {
  for (int vez = 0; vez < 3; ++vez) {
    auto a = OtroEntorno(), b = OtroEntorno();
    auto filaA = Fila(*a, "V2"), filaB = Fila(*b, "V2");
    std::vector<int> errores(2, 0);
    std::thread ha([&] {
      cContabilidad c(*a, SesionCompartida());
      bool ok = true;
      c.ContabDoc(filaA, "SALIDAS", ok, true);
      errores[0] = !ok || c.ErrorNum() != 0 || a->TransaccionIniciada();
    });
    std::thread hb([&] {
      cContabilidad c(*b, SesionCompartida());
      bool ok = true;
      c.ContabDoc(filaB, "SALIDAS", ok, true);
      errores[1] = !ok || c.ErrorNum() != 0 || b->TransaccionIniciada();
    });
    ha.join();
    hb.join();
    EXPECT_EQ(errores, (std::vector<int>{0, 0}));
    EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM transacciones"), "1");
    EXPECT_EQ(sql_->rows("SELECT Cuenta FROM diario ORDER BY Cuenta"), (QStringList{"110505", "413536"}))
        << "pass " << vez;
    EXPECT_EQ(Saldo(Vinculo("V2")), "0.0000000000");
  }
}

}  // namespace
