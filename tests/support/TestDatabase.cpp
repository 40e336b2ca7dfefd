#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <mysql.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <atomic>
#include <iostream>

namespace zbt::test {

bool serverRequired() {
  const QByteArray ci = qgetenv("CI");
  return ci == "true" || ci == "1" || qgetenv("ZBT_DB_REQUIRED") == "1";
}

QByteArray assignedServer() {
  // ctest names the server it gave the test as "id:<n>,slots:<k>".
  for (const QByteArray& part : qgetenv("CTEST_RESOURCE_GROUP_0_SERVIDORES").split(','))
    if (part.startsWith("id:")) return part.mid(3);
  return {};
}

namespace {

std::optional<ServerConfig> serverOf(const QByteArray& p) {
  const QByteArray host = qgetenv(p + "_HOST");
  if (host.isEmpty()) return std::nullopt;
  ServerConfig c;
  c.host = QString::fromUtf8(host);
  c.port = qEnvironmentVariableIntValue(p + "_PORT");
  if (c.port == 0) c.port = 3306;
  c.user = QString::fromUtf8(qgetenv(p + "_USER"));
  c.password = QString::fromUtf8(qgetenv(p + "_PASSWORD"));
  return c;
}

}  // namespace

std::optional<ServerConfig> serverConfig(const char* prefix) {
  QByteArray p(prefix);
  if (const QByteArray id = assignedServer(); !id.isEmpty()) p += "_S" + id;
  return serverOf(p);
}

std::optional<ServerConfig> servidorConMayusculas() { return serverOf("ZBT_DB_MAYUSCULAS"); }

void holdSharedServerAlone() {
  if (!assignedServer().isEmpty()) return;
  const auto server = serverConfig();
  if (!server) return;
  // Kept open until the program ends: the server releases the lock with the connection.
  static TestConnection* alone = new TestConnection(*server);
  if (!alone->ok() || alone->attemptScalar(QStringLiteral("SELECT GET_LOCK('zt_servidor_propio', 86400)")) != QStringLiteral("1"))
    std::cerr << "the shared server's lock for programs that change server accounts was not taken: "
              << alone->error().toStdString() << "\n";
}

// Of one length in every run for a tag: the process, the count and the
// random number each written in as many digits as they can take. A name
// shows on screens and goes into longer names and texts; a length that
// changed with the process number made a caption fit on one run and not
// on the next.
QString uniqueName(const QString& tag) {
  static std::atomic<int> counter{0};
  return QStringLiteral("zt_%1_%2_%3_%4")
      .arg(tag)
      .arg(QCoreApplication::applicationPid(), 7, 10, QLatin1Char('0'))
      .arg(counter++, 4, 10, QLatin1Char('0'))
      .arg(QRandomGenerator::global()->bounded(100000), 5, 10, QLatin1Char('0'));
}

TestConnection::TestConnection(const ServerConfig& s, const QString& database) {
  mysql_ = mysql_init(nullptr);
  const QByteArray host = s.host.toUtf8(), user = s.user.toUtf8(), pw = s.password.toUtf8(), db = database.toUtf8();
  if (!mysql_real_connect(mysql_, host.constData(), user.constData(), pw.constData(),
                          database.isEmpty() ? nullptr : db.constData(), s.port, nullptr, CLIENT_MULTI_STATEMENTS)) {
    error_ = QString::fromUtf8(mysql_error(mysql_));
    mysql_close(mysql_);
    mysql_ = nullptr;
    return;
  }
  mysql_set_character_set(mysql_, "utf8mb4");
  // The tests' statements are written for the lax mode the test command's
  // servers run; the connection sets it for itself, as the program's do, so
  // a server started with its own (MariaDB's strict one) runs them alike.
  const QByteArray modo = QByteArrayLiteral("SET SESSION sql_mode = '") + kModoPruebas + '\'';
  if (mysql_real_query(mysql_, modo.constData(), modo.size()) != 0) {
    error_ = QString::fromUtf8(mysql_error(mysql_));
    mysql_close(mysql_);
    mysql_ = nullptr;
  }
}

TestConnection::~TestConnection() {
  if (mysql_) mysql_close(mysql_);
}

unsigned long TestConnection::id() const { return mysql_ ? mysql_thread_id(mysql_) : 0; }

bool TestConnection::run(const QString& sql, const std::function<void(MYSQL_RES*)>& reader) {
  if (!mysql_) return false;
  error_.clear();
  errorNumber_ = 0;
  const auto fallo = [this] {
    error_ = QString::fromUtf8(mysql_error(mysql_));
    errorNumber_ = mysql_errno(mysql_);
    return false;
  };
  const QByteArray q = sql.toUtf8();
  if (mysql_real_query(mysql_, q.constData(), q.size()) != 0) return fallo();
  // Every result is drained, also after a failure inside a multi-statement
  // text; a statement can fail while its rows are read (a routine that
  // raises an error, for one), which counts as a failure too.
  bool read = false;
  for (;;) {
    MYSQL_RES* res = mysql_store_result(mysql_);
    if (!res && mysql_field_count(mysql_) != 0) return fallo();
    if (res) {
      if (reader && !read) reader(res);
      read = true;
      mysql_free_result(res);
    }
    const int more = mysql_next_result(mysql_);
    if (more > 0) return fallo();
    if (more < 0) return true;
  }
}

bool TestConnection::report(bool ran, const QString& sql, const std::source_location& at) {
  if (!ran) {
    ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
        << "the test's own statement failed: " << sql.toStdString() << "\n  "
        << (mysql_ ? error_ : QStringLiteral("no connection: ") + error_).toStdString();
  }
  return ran;
}

bool TestConnection::exec(const QString& sql, std::source_location at) { return report(run(sql, {}), sql, at); }

bool TestConnection::attempt(const QString& sql) { return run(sql, {}); }

QStringList TestConnection::rows(const QString& sql, std::source_location at) {
  QStringList out;
  const bool ran = run(sql, [&out](MYSQL_RES* res) {
    const unsigned n = mysql_num_fields(res);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
      const unsigned long* lengths = mysql_fetch_lengths(res);
      QStringList cols;
      for (unsigned i = 0; i < n; ++i)
        cols << (row[i] ? QString::fromUtf8(row[i], static_cast<int>(lengths[i])) : QStringLiteral("NULL"));
      out << cols.join('|');
    }
  });
  report(ran, sql, at);
  return ran ? out : QStringList();
}

bool TestConnection::table(const QString& sql, QList<QStringList>& out) {
  out.clear();
  return run(sql, [&out](MYSQL_RES* res) {
    const unsigned n = mysql_num_fields(res);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
      const unsigned long* lengths = mysql_fetch_lengths(res);
      QStringList cols;
      for (unsigned i = 0; i < n; ++i) cols << QString::fromUtf8(row[i], row[i] ? static_cast<int>(lengths[i]) : 0);
      out << cols;
    }
  });
}

std::optional<QString> TestConnection::firstValue(const QString& sql, bool& ran) {
  std::optional<QString> value;
  ran = run(sql, [&value](MYSQL_RES* res) {
    if (MYSQL_ROW row = mysql_fetch_row(res); row && mysql_num_fields(res) > 0 && row[0])
      value = QString::fromUtf8(row[0], static_cast<int>(mysql_fetch_lengths(res)[0]));
  });
  return ran ? value : std::nullopt;
}

std::optional<QString> TestConnection::attemptScalar(const QString& sql) {
  bool ran = false;
  return firstValue(sql, ran);
}

std::optional<QString> TestConnection::scalar(const QString& sql, std::source_location at) {
  bool ran = false;
  auto value = firstValue(sql, ran);
  report(ran, sql, at);
  return value;
}

ScratchDatabase::ScratchDatabase(const ServerConfig& server, const QString& tag)
    : server_(server), name_(uniqueName(tag)) {
  TestConnection c(server_);
  if (!c.ok()) {
    error_ = c.error();
    return;
  }
  ok_ = c.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(name_));
  if (!ok_) error_ = c.error();
}

ScratchDatabase::~ScratchDatabase() {
  if (ok_) dropScratchDatabase(server_, name_);
}

// The rights server accounts were given on a database stay when the
// database is dropped. A run makes hundreds of companies whose accounts get
// rights table by table, and every GRANT and REVOKE of the server costs in
// proportion to all the rights it holds: left there, they slowed the account
// tests of a run a hundredfold by its end. A dropped scratch database takes
// its rights with it.
static void dropRights(TestConnection& c, const QString& name) {
  QString escaped = name;
  escaped.replace(QStringLiteral("_"), QStringLiteral("\\_"));
  const QString which = QStringLiteral("WHERE LOWER(Db) IN (LOWER('%1'), LOWER('%2'))").arg(name, escaped);
  const auto count = c.attemptScalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM mysql.db %1) + (SELECT COUNT(*) FROM "
                                                    "mysql.tables_priv %1) + (SELECT COUNT(*) FROM mysql.procs_priv %1)")
                                         .arg(which));
  if (!count || *count == QLatin1String("0")) return;
  for (const char* table : {"db", "tables_priv", "columns_priv", "procs_priv"})
    c.attempt(QStringLiteral("DELETE FROM mysql.%1 %2").arg(QLatin1String(table), which));
  c.attempt(QStringLiteral("FLUSH PRIVILEGES"));
}

void dropScratchDatabase(const ServerConfig& server, const QString& name) {
  TestConnection c(server);
  const QString sql = QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name);
  const bool dropped = c.attempt(sql);
  // The drop's own error, before the rights' statements clear it.
  const QString error = c.error();
  const unsigned errorNumber = c.errorNumber();
  dropRights(c, name);
  if (dropped) return;
  constexpr unsigned kNoSeVacioLaCarpeta = 1010;  // ER_DB_DROP_RMDIR
  if (errorNumber == kNoSeVacioLaCarpeta) {
    std::cerr << "scratch database left behind: " << error.toStdString() << "\n";
    return;
  }
  ADD_FAILURE() << "the scratch database was not dropped: " << sql.toStdString() << "\n  " << error.toStdString();
}

}  // namespace zbt::test
