#pragma once
// Replaying what a program sent: the statements of a run are taken from the
// server's general log (every connection but the reader's own) into a file,
// and the mariadb client runs that file in one session, timed.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <functional>

#include "bench/support/ServidorBench.h"

namespace zbt::bench {

// Runs corrida with the general log on and writes the statements it sent to
// ruta, in the order the server took them; answers how many. With conexion
// (a connection id) only that connection's statements are taken.
inline long RegistrarSentencias(ado::ZbtADO& registro, const QString& ruta, const std::function<void()>& corrida,
                                const QString& conexion = {}) {
  registro.ExecuteSQL(QStringLiteral("SET GLOBAL log_output = 'TABLE'"));
  registro.ExecuteSQL(QStringLiteral("TRUNCATE mysql.general_log"));
  registro.ExecuteSQL(QStringLiteral("SET GLOBAL general_log = 1"));
  corrida();
  registro.ExecuteSQL(QStringLiteral("SET GLOBAL general_log = 0"));
  auto log = registro.OpenRS(QStringLiteral("SELECT CONVERT(argument USING utf8mb4) a FROM mysql.general_log WHERE "
                                            "command_type = 'Query' AND ") +
                            (conexion.isEmpty() ? QStringLiteral("thread_id <> CONNECTION_ID()")
                                                : QStringLiteral("thread_id = ") + QString::number(conexion.toLongLong())) +
                            QStringLiteral(" ORDER BY event_time"));
  QFile f(ruta);
  f.open(QIODevice::WriteOnly);
  f.write("SET sql_mode = 'NO_ENGINE_SUBSTITUTION,NO_BACKSLASH_ESCAPES';\n");
  long sentencias = 0;
  for (log->moveFirst(); !log->eof(); log->moveNext()) {
    QString sql = log->value(u"a").toString().trimmed();
    if (sql.endsWith(u';')) sql.chop(1);
    if (sql.startsWith(QLatin1String("SET GLOBAL"), Qt::CaseInsensitive)) continue;
    f.write((sql + QStringLiteral(";\n")).toUtf8());
    ++sentencias;
  }
  registro.ExecuteSQL(QStringLiteral("TRUNCATE mysql.general_log"));
  return sentencias;
}

// Milliseconds the mariadb client takes to run the file on base in one session.
inline double ClienteArchivo(const QString& base, const QString& ruta) {
  QProcess cliente;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("MYSQL_PWD"), Env("ZBT_DB_PASSWORD"));
  cliente.setProcessEnvironment(env);
  cliente.setStandardInputFile(ruta);
  cliente.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer t;
  t.start();
  cliente.start(QStringLiteral("mariadb"),
                {QStringLiteral("--no-defaults"), QStringLiteral("-h") + Env("ZBT_DB_HOST", "127.0.0.1"),
                 QStringLiteral("-P") + Env("ZBT_DB_PORT", "3306"), QStringLiteral("-u") + Env("ZBT_DB_USER", "root"),
                 QStringLiteral("--batch"), QStringLiteral("--force"), base});
  cliente.waitForFinished(-1);
  return t.nsecsElapsed() / 1e6;
}

}  // namespace zbt::bench
