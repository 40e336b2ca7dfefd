#pragma once
// The test server and scratch databases. The server is named by the
// variables ZBT_DB_HOST, ZBT_DB_PORT, ZBT_DB_USER and ZBT_DB_PASSWORD that
// the test command exports. Without them a database test skips, except under
// CI=true or ZBT_DB_REQUIRED=1 (set by the test command), where it fails: the
// tests must really run there.
#include <QString>
#include <QStringList>
#include <optional>

struct st_mysql;

namespace zbt::test {

struct ServerConfig {
  QString host;
  int port = 3306;
  QString user;
  QString password;
};

// Reads the server from the environment; prefix "ZBT_DB" or "ZBT_DB2" (a
// second server for the tests that need two).
std::optional<ServerConfig> serverConfig(const char* prefix = "ZBT_DB");

// A plain client connection for fixtures and checks, independent of the
// program's own data environment.
class TestConnection {
 public:
  explicit TestConnection(const ServerConfig& server, const QString& database = {});
  ~TestConnection();
  TestConnection(const TestConnection&) = delete;
  TestConnection& operator=(const TestConnection&) = delete;

  bool ok() const { return mysql_ != nullptr; }
  QString error() const { return error_; }
  // Runs one statement (or several separated by ";"), draining every result.
  bool exec(const QString& sql);
  // The first column of the first row, or an empty optional when there is no row
  // or the statement failed; NULL reads as an empty optional too.
  std::optional<QString> scalar(const QString& sql);
  // Every row, columns joined by "|" (NULL written as "NULL").
  QStringList rows(const QString& sql);

 private:
  st_mysql* mysql_ = nullptr;
  QString error_;
};

// A database with a unique name, created empty on construction and dropped on
// destruction.
class ScratchDatabase {
 public:
  explicit ScratchDatabase(const ServerConfig& server, const QString& tag = QStringLiteral("t"));
  ~ScratchDatabase();
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  const QString& name() const { return name_; }
  const ServerConfig& server() const { return server_; }
  bool ok() const { return ok_; }
  QString error() const { return error_; }

 private:
  ServerConfig server_;
  QString name_;
  bool ok_ = false;
  QString error_;
};

QString uniqueName(const QString& tag);
// True where a database test must not skip: under CI, or run by the test command.
bool serverRequired();

}  // namespace zbt::test

// Inside a TEST body: the server from the environment, or skip (fail where a server is required).
#define ZBT_REQUIRE_SERVER(var)                                                        \
  auto var##_opt = ::zbt::test::serverConfig();                                        \
  if (!var##_opt) {                                                                    \
    if (::zbt::test::serverRequired()) FAIL() << "ZBT_DB_* not set: no test server";      \
    GTEST_SKIP() << "no test server (ZBT_DB_* not set)";                               \
  }                                                                                    \
  const ::zbt::test::ServerConfig& var = *var##_opt
