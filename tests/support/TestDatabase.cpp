#include "TestDatabase.h"

#include <mysql.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <atomic>

namespace zbt::test {

bool serverRequired() {
  const QByteArray ci = qgetenv("CI");
  return ci == "true" || ci == "1" || qgetenv("ZBT_DB_REQUIRED") == "1";
}

std::optional<ServerConfig> serverConfig(const char* prefix) {
  const QByteArray p(prefix);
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

QString uniqueName(const QString& tag) {
  static std::atomic<int> counter{0};
  return QStringLiteral("zt_%1_%2_%3_%4")
      .arg(tag)
      .arg(QCoreApplication::applicationPid())
      .arg(counter++)
      .arg(QRandomGenerator::global()->bounded(100000));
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
}

TestConnection::~TestConnection() {
  if (mysql_) mysql_close(mysql_);
}

bool TestConnection::exec(const QString& sql) {
  if (!mysql_) return false;
  const QByteArray q = sql.toUtf8();
  bool ok = mysql_real_query(mysql_, q.constData(), q.size()) == 0;
  if (!ok) error_ = QString::fromUtf8(mysql_error(mysql_));
  // Drain every result, also after a failure inside a multi-statement text.
  for (;;) {
    if (MYSQL_RES* r = mysql_store_result(mysql_)) mysql_free_result(r);
    const int more = mysql_next_result(mysql_);
    if (more > 0) {
      error_ = QString::fromUtf8(mysql_error(mysql_));
      ok = false;
      break;
    }
    if (more < 0) break;
  }
  return ok;
}

QStringList TestConnection::rows(const QString& sql) {
  QStringList out;
  if (!mysql_) return out;
  const QByteArray q = sql.toUtf8();
  if (mysql_real_query(mysql_, q.constData(), q.size()) != 0) {
    error_ = QString::fromUtf8(mysql_error(mysql_));
    return out;
  }
  MYSQL_RES* res = mysql_store_result(mysql_);
  if (!res) return out;
  const unsigned n = mysql_num_fields(res);
  while (MYSQL_ROW row = mysql_fetch_row(res)) {
    unsigned long* lengths = mysql_fetch_lengths(res);
    QStringList cols;
    for (unsigned i = 0; i < n; ++i)
      cols << (row[i] ? QString::fromUtf8(row[i], static_cast<int>(lengths[i])) : QStringLiteral("NULL"));
    out << cols.join('|');
  }
  mysql_free_result(res);
  while (mysql_next_result(mysql_) == 0) {
    if (MYSQL_RES* r = mysql_store_result(mysql_)) mysql_free_result(r);
  }
  return out;
}

std::optional<QString> TestConnection::scalar(const QString& sql) {
  if (!mysql_) return std::nullopt;
  const QByteArray q = sql.toUtf8();
  if (mysql_real_query(mysql_, q.constData(), q.size()) != 0) {
    error_ = QString::fromUtf8(mysql_error(mysql_));
    return std::nullopt;
  }
  MYSQL_RES* res = mysql_store_result(mysql_);
  std::optional<QString> value;
  // A statement can also fail while its rows are read (a routine that raises
  // an error, for one): keep that error too.
  if (!res && mysql_errno(mysql_) != 0) error_ = QString::fromUtf8(mysql_error(mysql_));
  if (res) {
    if (MYSQL_ROW row = mysql_fetch_row(res); row && mysql_num_fields(res) > 0 && row[0]) {
      value = QString::fromUtf8(row[0], static_cast<int>(mysql_fetch_lengths(res)[0]));
    }
    mysql_free_result(res);
  }
  while (mysql_next_result(mysql_) == 0) {
    if (MYSQL_RES* r = mysql_store_result(mysql_)) mysql_free_result(r);
  }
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
  if (!ok_) return;
  TestConnection c(server_);
  c.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name_));
}

}  // namespace zbt::test
