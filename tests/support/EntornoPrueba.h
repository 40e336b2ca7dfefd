#pragma once
// Data-environment tests: a ZbtADO connected to a scratch database of the
// test server. Header only; the test program links zbt_ZbtAdoDB.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::test {

inline bool Conectar(ado::ZbtADO& ed, const ServerConfig& s, const QString& base) {
  ado::ConexionPtr cn;
  return ed.AbrirCN(cn, ado::kMySQL50, s.host, base, s.user, s.password, QString::number(s.port));
}

// Runs each statement on the environment and fails the test when one fails.
inline void Preparar(ado::ZbtADO& ed, const QStringList& sentencias) {
  for (const QString& sql : sentencias)
    ASSERT_TRUE(ed.ExecuteSQL(sql)) << sql.toStdString() << ": " << ed.LastErrorDesc().toStdString();
}

// No transaction open for the environment: the server, asked from the
// test's own connection, holds none for the environment's connection (a save
// that failed must leave none, whatever the environment believes of itself;
// one the server is undoing after its connection was killed is no longer
// open), and the environment does not believe one open either (its next
// BEGIN would be refused).
inline ::testing::AssertionResult SinTransaccionAbierta(TestConnection& sql, const ado::ZbtADO& ed) {
  QStringList abiertas;
  const ado::ConexionPtr cn = ed.CN();
  if (cn && cn->Abierta()) {
    const QString consulta =
        QStringLiteral("SELECT CONCAT_WS(' ', trx_state, trx_started, trx_rows_modified, IFNULL(trx_query, '')) "
                       "FROM information_schema.INNODB_TRX WHERE trx_mysql_thread_id = %1 AND trx_state <> 'ROLLING BACK'")
            .arg(cn->IdServidor());
    abiertas = sql.rows(consulta);
    // InnoDB serves INNODB_TRX from a snapshot it refreshes only when it is
    // older than a tenth of a second: a transaction the server has just
    // ended (a deadlock's victim) can still be listed. Only one still there
    // once the snapshot has been renewed is open.
    // A killed connection's transaction is listed as running until the
    // server starts undoing it, which on a loaded machine can take longer:
    // it is asked again for up to two seconds.
    for (int intento = 0; !abiertas.isEmpty() && intento < 10; ++intento) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      abiertas = sql.rows(consulta);
    }
  }
  if (abiertas.isEmpty() && !ed.TransaccionIniciada()) return ::testing::AssertionSuccess();
  auto falla = ::testing::AssertionFailure();
  if (!abiertas.isEmpty())
    falla << "the server holds a transaction open for connection " << cn->IdServidor() << ": "
          << abiertas.join(QStringLiteral("; ")).toStdString() << ". ";
  if (ed.TransaccionIniciada()) falla << "The environment believes a transaction open.";
  return falla;
}
inline ::testing::AssertionResult SinTransaccionAbierta(const ServerConfig& servidor, const ado::ZbtADO& ed) {
  TestConnection sql(servidor);
  return SinTransaccionAbierta(sql, ed);
}

// A fixture whose ed_ is connected to its own scratch database (none when
// conBase() is false); it skips without a server (fails where a server is required) and checks
// that no queued dialog answer was left over.
class PruebaConEntorno : public ::testing::Test {
 protected:
  virtual bool conBase() const { return true; }
  void SetUp() override {
    scriptedDialogs().reset();
    server_ = serverConfig();
    if (!server_) {
      if (serverRequired()) FAIL() << "no test server";
      GTEST_SKIP() << "no test server";
    }
    if (conBase()) db_ = std::make_unique<ScratchDatabase>(*server_, QStringLiteral("ed"));
    ASSERT_TRUE(Conectar(ed_, *server_, db_ ? db_->name() : QString())) << ed_.LastErrorDesc().toStdString();
  }
  void TearDown() override { EXPECT_FALSE(scriptedDialogs().pending()); }

  std::optional<ServerConfig> server_;
  std::unique_ptr<ScratchDatabase> db_;
  ado::ZbtADO ed_;
};

}  // namespace zbt::test
