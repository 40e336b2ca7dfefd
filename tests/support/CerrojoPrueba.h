#pragma once
// A named lock the test's own connection holds, so that a statement of the
// code under test that asks for it (GET_LOCK in the statement, a trigger or a
// routine) waits on the server for exactly as long as the test wants: the
// test lets it go once what it watches has happened, however slow the
// machine. In place of a sleep racing the statement. A row lock another
// transaction of the test holds is watched the same way (EsperaFila).
#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <optional>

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

  // Waits until the transaction of the server connection with that number
  // waits for a row lock another transaction holds, or until fin is set.
  // Answers what the server tells of the waiting transaction (its statement
  // and the lock it waits for, with the table), or nothing when fin came
  // first: a test that holds the row asserts so that the code under test
  // really met its lock, where two saves could otherwise simply follow one
  // another. Read from the engine's status, made when asked: the server's
  // table of transactions is a copy renewed only once nobody has read it for
  // a tenth of a second, which tests polling side by side can keep old.
  // Asked on a connection of its own, so it may run on another thread than
  // the holder.
  static std::optional<QString> EsperaFila(const ServerConfig& servidor, unsigned long conexion, const std::atomic<bool>& fin) {
    TestConnection c(servidor);
    const QString hilo = QStringLiteral(" thread id %1,").arg(conexion);
    while (!fin) {
      QList<QStringList> estado;
      EXPECT_TRUE(c.table(QStringLiteral("SHOW ENGINE INNODB STATUS"), estado)) << c.error().toStdString();
      // One block per transaction, from its "---TRANSACTION" line on.
      for (const QString& bloque : estado.value(0).value(2).split(QStringLiteral("---TRANSACTION ")))
        if (bloque.contains(hilo) && bloque.contains(QLatin1String("FOR THIS LOCK TO BE GRANTED")))
          return bloque.section(QStringLiteral("\nRecord lock"), 0, 0);  // without the row's bytes
      QThread::msleep(10);
    }
    return std::nullopt;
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
