#pragma once
// What the benchmarks on a database share: the server that scripts/bench.sh
// names in the ZBT_DB_* variables, a scratch database built from the
// statements a benchmark gives, and the mariadb client timed on one statement
// (its password in its environment, never on its command line).
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>

#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::bench {

inline QString Env(const char* nombre, const char* defecto = "") {
  const QByteArray v = qgetenv(nombre);
  return QString::fromUtf8(v.isEmpty() ? QByteArray(defecto) : v);
}

// Runs the statements on ed; false (and the failing statement on stderr) at
// the first failure.
inline bool Ejecutar(ado::ZbtADO& ed, const QStringList& sentencias) {
  for (const QString& sql : sentencias)
    if (!ed.ExecuteSQL(sql)) {
      std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(ed.LastErrorDesc()));
      return false;
    }
  return true;
}

// Connects ed to the server, creates the database base if missing, makes it
// the current one and runs the statements; false (and the failing statement
// on stderr) at the first failure.
inline bool Preparar(ado::ZbtADO& ed, ado::ConexionPtr& cn, const QString& base, const QStringList& sentencias) {
  if (!ed.AbrirCN(cn, 3, Env("ZBT_DB_HOST", "127.0.0.1"), {}, Env("ZBT_DB_USER", "root"), Env("ZBT_DB_PASSWORD"),
                  Env("ZBT_DB_PORT", "3306")))
    return false;
  return Ejecutar(ed, QStringList{QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1`").arg(base),
                                  QStringLiteral("USE `%1`").arg(base)} +
                          sentencias);
}

// Milliseconds the mariadb client takes to run sql on base (output thrown
// away), its start included. With guion the statements are read from that
// file instead (a batch too long for a command line). extra: more options.
inline double Cliente(const QString& base, const QString& sql, const QString& guion = {}, const QStringList& extra = {}) {
  QProcess cliente;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("MYSQL_PWD"), Env("ZBT_DB_PASSWORD"));
  cliente.setProcessEnvironment(env);
  cliente.setStandardOutputFile(QProcess::nullDevice());
  QStringList argumentos = {QStringLiteral("--no-defaults"), QStringLiteral("-h") + Env("ZBT_DB_HOST", "127.0.0.1"),
                            QStringLiteral("-P") + Env("ZBT_DB_PORT", "3306"), QStringLiteral("-u") + Env("ZBT_DB_USER", "root"),
                            QStringLiteral("--batch"), QStringLiteral("--quick")};
  argumentos << extra << base;
  if (guion.isEmpty()) {
    argumentos << QStringLiteral("-e") << sql;
  } else {
    cliente.setStandardInputFile(guion);
  }
  QElapsedTimer t;
  t.start();
  cliente.start(QStringLiteral("mariadb"), argumentos);
  cliente.waitForFinished(-1);
  return t.nsecsElapsed() / 1e6;
}

}  // namespace zbt::bench
