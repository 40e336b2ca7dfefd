#pragma once
// A named lock the test's own connection holds, so that a statement of the
// code under test that asks for it (GET_LOCK in the statement, a trigger or a
// routine) waits on the server for exactly as long as the test wants: the
// test lets it go once what it watches has happened, however slow the
// machine. In place of a sleep racing the statement.
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>

#include "TestDatabase.h"

namespace zbt::test {

class CerrojoPrueba {
 public:
  // Takes a lock of a name no other test uses; the connection must stay
  // with the test (and on its thread) until the lock is let go.
  explicit CerrojoPrueba(TestConnection& sql) : sql_(sql), nombre_(uniqueName(QStringLiteral("cerrojo"))) {
    EXPECT_EQ(sql_.scalar(QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(literal())).value_or(QString()), "1");
  }
  ~CerrojoPrueba() { Soltar(); }
  CerrojoPrueba(const CerrojoPrueba&) = delete;
  CerrojoPrueba& operator=(const CerrojoPrueba&) = delete;

  // The lock's name as an SQL literal.
  QString literal() const { return QLatin1Char('\'') + nombre_ + QLatin1Char('\''); }
  // What a statement of the code under test runs to wait on the lock and let
  // it go at once: its value is 2 once it went through.
  QString Esperar() const { return QStringLiteral("(GET_LOCK(%1, 120) + RELEASE_LOCK(%1))").arg(literal()); }

  void Soltar() {
    if (tomado_) sql_.exec(QStringLiteral("DO RELEASE_LOCK(%1)").arg(literal()));
    tomado_ = false;
  }

  // Whether the server connection with that number waits on a lock now.
  bool Retiene(unsigned long conexion) { return Retiene(sql_, conexion); }

  // Waits until the server connection with that number waits on a lock
  // (true), or until fin is set (false). Asked on a connection of its own, so
  // it may run on another thread than the holder.
  static bool EsperaEn(const ServerConfig& servidor, unsigned long conexion, const std::atomic<bool>& fin) {
    TestConnection c(servidor);
    while (!fin) {
      if (Retiene(c, conexion)) return true;
      QThread::msleep(5);
    }
    return false;
  }

  // Waits until the server connection with that number is inside a
  // statement (true), or until fin is set (false): a statement the test
  // knows cannot end yet (it asks for a row another transaction of the test
  // holds) is then waiting on the server.
  static bool EsperaSentencia(const ServerConfig& servidor, unsigned long conexion, const std::atomic<bool>& fin) {
    TestConnection c(servidor);
    const QString consulta =
        QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1 AND COMMAND = 'Query'").arg(conexion);
    while (!fin) {
      if (c.scalar(consulta).value_or(QString()) == QLatin1String("1")) return true;
      QThread::msleep(5);
    }
    return false;
  }

 private:
  static bool Retiene(TestConnection& c, unsigned long conexion) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1 AND "
                                   "STATE = 'User lock'")
                        .arg(conexion))
               .value_or(QString()) == QLatin1String("1");
  }

  TestConnection& sql_;
  QString nombre_;
  bool tomado_ = true;
};

}  // namespace zbt::test
