#pragma once
// Another workstation's change caught in the middle: its statements run on
// the test's own connection inside a transaction left open, so the rows
// they touched stay taken, while the code under test works on its own
// connection. Once the server shows that connection waiting for one of
// those rows, the other workstation commits, and the code under test goes
// on with what was committed. No sleep races the statement: the commit
// comes from the window's own event loop (a running statement keeps it
// turning), as soon as the wait is seen.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTimer>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include "CerrojoPrueba.h"
#include "TestDatabase.h"

namespace zbt::test {

// Runs cambio (the other workstation's statements) in a transaction on sql,
// then accion; commits the transaction as soon as the server connection
// numbered `conexion` waits for one of its rows, or after accion when it
// never did. Answers what the server told of that wait (its statement and
// the lock, with the table), nothing when there was none.
inline std::optional<QString> MientrasOtroPuestoRetiene(TestConnection& sql, const ServerConfig& servidor, unsigned long conexion,
                                                        const QStringList& cambio, const std::function<void()>& accion) {
  EXPECT_TRUE(sql.exec(QStringLiteral("START TRANSACTION")));
  for (const QString& s : cambio) EXPECT_TRUE(sql.exec(s)) << s.toStdString();
  std::atomic<bool> fin{false}, vista{false};
  std::optional<QString> espera;
  std::thread vigia([&] {
    espera = CerrojoPrueba::EsperaFila(servidor, conexion, fin);
    vista = espera.has_value();
  });
  bool confirmado = false;
  const auto confirmar = [&] {
    if (confirmado) return;
    confirmado = true;
    EXPECT_TRUE(sql.exec(QStringLiteral("COMMIT")));
  };
  QTimer reloj;
  reloj.setInterval(5);
  QObject::connect(&reloj, &QTimer::timeout, [&] {
    if (vista) confirmar();
  });
  reloj.start();
  accion();
  reloj.stop();
  fin = true;
  vigia.join();
  confirmar();
  return espera;
}

}  // namespace zbt::test
