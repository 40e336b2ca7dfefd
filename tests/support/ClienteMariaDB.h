#pragma once
// The mariadb command-line tools run on a test server: a text loaded by the
// client as a person would load it, and the schema of a database as
// `mariadb-dump --no-data --routines --triggers` prints it.
#include <QProcess>
#include <QString>
#include <QStringList>

#include "TestDatabase.h"
#include "libs/ZbtAdoDB/Conexion.h"

namespace zbt::test {

inline QStringList argumentosCliente(const ServerConfig& s) {
  return {QStringLiteral("--no-defaults"), QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("-h") + s.host,
          QStringLiteral("-P") + QString::number(s.port), QStringLiteral("-u") + s.user, QStringLiteral("-p") + s.password};
}

// Loads a text into a database with the mariadb client; the error output, or
// empty when it loaded.
inline QString cargarConCliente(const ServerConfig& s, const QString& base, const QString& texto, int esperaMs = 60000) {
  QProcess p;
  // The client in the program's session mode, which routines keep as part of
  // their definition.
  p.start(QStringLiteral("mariadb"),
          argumentosCliente(s) << QStringLiteral("--init-command=SET sql_mode = '%1'").arg(QLatin1String(zbt::ado::kModoSesion))
                               << base);
  if (!p.waitForStarted()) return QStringLiteral("mariadb did not start");
  p.write(texto.toUtf8());
  p.closeWriteChannel();
  p.waitForFinished(esperaMs);
  if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
  return QString::fromUtf8(p.readAllStandardError()) + QStringLiteral(" (exit %1)").arg(p.exitCode());
}

// The database's schema with its name written "<base>", routine bodies with LF line ends.
inline QString volcarEsquema(const ServerConfig& s, const QString& base) {
  QProcess p;
  p.start(QStringLiteral("mariadb-dump"), argumentosCliente(s) << QStringLiteral("--no-data") << QStringLiteral("--routines")
                                                               << QStringLiteral("--triggers") << QStringLiteral("--skip-comments")
                                                               << QStringLiteral("--skip-dump-date") << base);
  // A loaded machine can take a while; a dump that fails says why in place of the schema.
  if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QStringLiteral("mariadb-dump fallo: ") + QString::fromUtf8(p.readAllStandardError());
  QString volcado = QString::fromUtf8(p.readAllStandardOutput());
  // Routine bodies keep the line ends the loader sent: the client sends LF,
  // the data environment CR LF.
  volcado.remove(QLatin1Char('\r'));
  return volcado.replace(base, QStringLiteral("<base>"));
}

}  // namespace zbt::test
