#pragma once
// The test server and scratch databases. The server is named by the
// variables ZBT_DB_HOST, ZBT_DB_PORT, ZBT_DB_USER and ZBT_DB_PASSWORD that
// the test command exports. Without them a database test skips, except under
// CI=true or ZBT_DB_REQUIRED=1 (set by the test command), where it fails: the
// tests must really run there.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <source_location>

struct st_mysql;
struct st_mysql_res;

namespace zbt::test {

struct ServerConfig {
  QString host;
  int port = 3306;
  QString user;
  QString password;
};

// Reads the server from the environment; prefix "ZBT_DB" or "ZBT_DB2" (a
// second server for the tests that need two). A test program that changes
// what a whole server shares (the server accounts) is handed a pair of
// servers of its own by ctest (RESOURCE_GROUPS "servidores:1"): its
// "ZBT_DB" and "ZBT_DB2" are then the pair's, ZBT_DB_S<id>_* and
// ZBT_DB2_S<id>_*, which the test command exports for each pair.
std::optional<ServerConfig> serverConfig(const char* prefix = "ZBT_DB");
// The server that keeps letter case in table names (lower_case_table_names
// = 0, MariaDB's own value on Linux), which the program refuses: ZBT_DB_MAYUSCULAS_*,
// beside the shared pair on 127.0.0.3 at its port, whatever pair ctest
// handed the test. Nothing is made on it but what a test makes and drops.
std::optional<ServerConfig> servidorConMayusculas();
// The id of the pair of servers ctest handed this test; empty when none.
QByteArray assignedServer();
// For such a program run without ctest's servers (a test program or ctest
// started by hand): holds a named lock on the shared server until the
// program ends, so two of them never overlap. Does nothing otherwise.
void holdSharedServerAlone();

// The session mode of the tests' own connections and client runs: the lax
// one the test servers are started with, whatever mode a server has.
inline constexpr const char* kModoPruebas = "NO_ENGINE_SUBSTITUTION";

// A plain client connection for fixtures and checks, independent of the
// program's own data environment. A statement the server refuses fails the
// running test at the caller's line with the statement and the server's
// message, so a broken check never reads as "no rows" or "nothing written";
// attempt() is for the statements a test expects, or allows, to be refused.
class TestConnection {
 public:
  explicit TestConnection(const ServerConfig& server, const QString& database = {});
  ~TestConnection();
  TestConnection(const TestConnection&) = delete;
  TestConnection& operator=(const TestConnection&) = delete;

  bool ok() const { return mysql_ != nullptr; }
  QString error() const { return error_; }
  // The server's error number of the last statement (0 when it ran).
  unsigned errorNumber() const { return errorNumber_; }
  // The server's number of this connection (its CONNECTION_ID()).
  unsigned long id() const;
  // Runs one statement (or several separated by ";"), draining every result.
  bool exec(const QString& sql, std::source_location at = std::source_location::current());
  // The same without failing the test: whether the server ran it all.
  bool attempt(const QString& sql);
  // scalar() without failing the test: empty also when the server refused
  // the statement (error() says why).
  std::optional<QString> attemptScalar(const QString& sql);
  // The first column of the first row, or an empty optional when there is no
  // row; NULL reads as an empty optional too.
  std::optional<QString> scalar(const QString& sql, std::source_location at = std::source_location::current());
  // Every row, columns joined by "|" (NULL written as "NULL").
  QStringList rows(const QString& sql, std::source_location at = std::source_location::current());
  // Every row as its list of columns (NULL as an empty text), for texts that
  // may hold "|"; false, without failing the test, when the server refused it.
  bool table(const QString& sql, QList<QStringList>& out);

 private:
  // Runs the text; the first result set that has columns goes to the reader.
  bool run(const QString& sql, const std::function<void(st_mysql_res*)>& reader);
  bool report(bool ran, const QString& sql, const std::source_location& at);
  std::optional<QString> firstValue(const QString& sql, bool& ran);

  st_mysql* mysql_ = nullptr;
  QString error_;
  unsigned errorNumber_ = 0;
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

// "zt_<tag>_<process>_<count>_<random>", of the same length in every run
// (tag length + 20): the last 5 characters are the random number alone.
QString uniqueName(const QString& tag);
// Drops a scratch database at the end of a test; a failure fails the test,
// except a folder the server could not empty (a trigger file's backup that
// MariaDB sometimes leaves behind under load), which is only told: the
// test's work is done and the server is a throw-away one.
void dropScratchDatabase(const ServerConfig& server, const QString& name);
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

// The same for the second server (ZBT_DB2_*), which the tests of "another
// server" need: they fail, not skip, where a server is required.
#define ZBT_REQUIRE_SECOND_SERVER(var)                                                 \
  auto var##_opt = ::zbt::test::serverConfig("ZBT_DB2");                               \
  if (!var##_opt) {                                                                    \
    if (::zbt::test::serverRequired()) FAIL() << "ZBT_DB2_* not set: no second server";  \
    GTEST_SKIP() << "no second server (ZBT_DB2_* not set)";                            \
  }                                                                                    \
  const ::zbt::test::ServerConfig& var = *var##_opt

// The same for the server that keeps letter case in table names.
#define ZBT_REQUIRE_SERVIDOR_MAYUSCULAS(var)                                                          \
  auto var##_opt = ::zbt::test::servidorConMayusculas();                                              \
  if (!var##_opt) {                                                                                   \
    if (::zbt::test::serverRequired()) FAIL() << "ZBT_DB_MAYUSCULAS_* not set: no server that keeps case"; \
    GTEST_SKIP() << "no server that keeps case (ZBT_DB_MAYUSCULAS_* not set)";                        \
  }                                                                                                   \
  const ::zbt::test::ServerConfig& var = *var##_opt
