#pragma once
// Whether the server still lists a connection the program has closed. The
// server ends a closed connection's thread after the client has gone, so
// right after the close the connection may still be listed for a moment:
// it is asked again, a bounded number of times, until the list drops it.
#include <QString>
#include <chrono>
#include <thread>

#include "TestDatabase.h"

inline bool ConexionCerrada(zbt::test::TestConnection& sql, const QString& id) {
  const QString consulta = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ") + id;
  for (int intento = 0; intento < 100; ++intento) {
    if (sql.scalar(consulta).value_or(QStringLiteral("?")) == QLatin1String("0")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}
