#pragma once
// A data environment connected to a scratch database of the test server.
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "TestDatabase.h"

#include <memory>

namespace zbt::test {

inline bool Conectar(ado::ZbtADO& ed, const ServerConfig& s, const QString& base) {
  ado::ConexionPtr cn;
  return ed.AbrirCN(cn, ado::kMySQL50, s.host, base, s.user, s.password, QString::number(s.port));
}

// Runs each statement on the environment and fails the test when one fails.
inline void Preparar(ado::ZbtADO& ed, const QStringList& sentencias) {
  for (const QString& sql : sentencias) ASSERT_TRUE(ed.ExecuteSQL(sql)) << sql.toStdString() << ": " << ed.LastErrorDesc().toStdString();
}

}  // namespace zbt::test
