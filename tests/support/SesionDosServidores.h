#pragma once
// A session on a scratch company (first server) beside a scratch company on
// the second server (ZBT_DB2_*: 127.0.0.2 at the session's port, as the
// session reaches another server): the fixture of the suites that exchange
// data between two servers (the nodes, the configuration server). Accounts a
// suite makes on the second server are dropped when its test ends.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "tests/support/SesionEmpresa.h"

namespace zbt::test {

class SesionDosServidores : public SesionEmpresa {
 protected:
  // Reads the second server and makes a scratch company there with its own
  // plain connection. Without a second server the test skips (fails where a
  // server is required); SetUp goes on only when neither happened. `papel`
  // names what the second server plays, for the port check's message.
  void AbrirOtroServidor(const char* papel, const QString& etiqueta, std::unique_ptr<CompanyDatabase>& base,
                         std::unique_ptr<TestConnection>& sql) {
    otro_ = serverConfig("ZBT_DB2");
    if (!otro_) {
      if (serverRequired()) FAIL() << "no second server";
      GTEST_SKIP() << "no second server";
    }
    ASSERT_EQ(otro_->port, server_->port) << papel << " answers at the session's port";
    base = std::make_unique<CompanyDatabase>(*otro_, etiqueta);
    ASSERT_TRUE(base->ok()) << base->error().toStdString();
    sql = std::make_unique<TestConnection>(*otro_, base->name());
  }

  // An account of the second server reached from any host, with the password
  // as SQL writes it (quotes doubled) and the privileges given on one
  // database of it.
  void CuentaRemota(TestConnection& sql, const QString& cuenta, const QString& claveSql, const QString& privilegios,
                    const QString& base) {
    cuentas_.emplace_back(&sql, cuenta);
    for (const QString& s :
         {QStringLiteral("CREATE OR REPLACE USER '") + cuenta + QStringLiteral("'@'%' IDENTIFIED BY '") + claveSql +
              QStringLiteral("'"),
          QStringLiteral("GRANT ") + privilegios + QStringLiteral(" ON `") + base + QStringLiteral("`.* TO '") + cuenta +
              QStringLiteral("'@'%'")})
      ASSERT_TRUE(sql.exec(s)) << sql.error().toStdString();
  }

  void TearDown() override {
    for (const auto& [sql, cuenta] : cuentas_) sql->exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(cuenta));
    cuentas_.clear();
    SesionEmpresa::TearDown();
  }

  std::optional<ServerConfig> otro_;

 private:
  std::vector<std::pair<TestConnection*, QString>> cuentas_;
};

}  // namespace zbt::test
