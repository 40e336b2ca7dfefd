#pragma once
// The mariadb command-line tools run on a test server as a person would run
// them: a text or a file loaded by the client, the schema of a database as
// `mariadb-dump --no-data --routines --triggers` prints it, the base tables
// in the form two databases are compared in, any other dump into a file.
// The password goes to the tools in their environment, never on the command
// line, where every process listing would show it.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "TestDatabase.h"
#include "libs/ZbtAdoDB/Conexion.h"

namespace zbt::test {

inline QStringList argumentosCliente(const ServerConfig& s) {
  return {QStringLiteral("--no-defaults"), QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("-h") + s.host,
          QStringLiteral("-P") + QString::number(s.port), QStringLiteral("-u") + s.user};
}

// Where a tool reads and writes; all optional.
struct FlujosHerramienta {
  QByteArray entrada;         // written to its input when entradaArchivo is empty
  QString entradaArchivo;
  QString salidaArchivo;      // its output goes there instead of salida
  int esperaMs = 180000;      // a loaded machine can take a while
};

struct ResultadoHerramienta {
  bool ok = false;  // ended by itself with exit code 0
  QByteArray salida;
  QString error;    // its error output; why it failed when it did
};

// The server's number of the first refusal the mariadb client printed
// ("ERROR 1142 (42000) at line 1: ..."); 0 when it printed none: a run that
// failed for another reason (the client did not start, a lost connection
// before any statement) is no refusal.
inline int NumeroRechazo(const ResultadoHerramienta& r) {
  static const QRegularExpression numero(QStringLiteral("^ERROR (\\d+) \\("), QRegularExpression::MultilineOption);
  const auto m = numero.match(r.error);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

inline ResultadoHerramienta correrHerramienta(const ServerConfig& s, const QString& programa, const QStringList& opciones,
                                              const FlujosHerramienta& c = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("MYSQL_PWD"), s.password);
  p.setProcessEnvironment(env);
  if (!c.entradaArchivo.isEmpty()) p.setStandardInputFile(c.entradaArchivo);
  if (!c.salidaArchivo.isEmpty()) p.setStandardOutputFile(c.salidaArchivo);
  p.start(programa, argumentosCliente(s) + opciones);
  ResultadoHerramienta r;
  if (!p.waitForStarted()) {
    r.error = programa + QStringLiteral(" did not start");
    return r;
  }
  if (c.entradaArchivo.isEmpty()) {
    p.write(c.entrada);
    p.closeWriteChannel();
  }
  const bool termino = p.waitForFinished(c.esperaMs);
  r.salida = p.readAllStandardOutput();
  r.error = QString::fromUtf8(p.readAllStandardError());
  r.ok = termino && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (!termino) r.error += programa + QStringLiteral(" did not finish");
  else if (!r.ok) r.error += QStringLiteral(" (exit %1)").arg(p.exitCode());
  return r;
}

// Loads a text into a database with the mariadb client in the program's
// session mode, which routines keep as part of their definition; the error
// output, or empty when it loaded.
inline QString cargarConCliente(const ServerConfig& s, const QString& base, const QString& texto, int esperaMs = 60000) {
  FlujosHerramienta f;
  f.entrada = texto.toUtf8();
  f.esperaMs = esperaMs;
  const auto r = correrHerramienta(
      s, QStringLiteral("mariadb"),
      {QStringLiteral("--init-command=SET sql_mode = '%1'").arg(QLatin1String(zbt::ado::kModoSesion)), base}, f);
  return r.ok ? QString() : r.error;
}

// Loads a file as it is, in the server's own mode: what the file needs it
// sets itself. Its error output (warnings too), empty when it loaded cleanly.
inline QString cargarArchivoConCliente(const ServerConfig& s, const QString& base, const QString& archivo) {
  FlujosHerramienta f;
  f.entradaArchivo = archivo;
  return correrHerramienta(s, QStringLiteral("mariadb"), {base}, f).error;
}

// The database's schema with its name written "<base>", routine bodies with LF line ends.
inline QString volcarEsquema(const ServerConfig& s, const QString& base) {
  const auto r = correrHerramienta(s, QStringLiteral("mariadb-dump"),
                                   {QStringLiteral("--no-data"), QStringLiteral("--routines"), QStringLiteral("--triggers"),
                                    QStringLiteral("--skip-comments"), QStringLiteral("--skip-dump-date"), base});
  // A dump that fails says why in place of the schema.
  if (!r.ok) return QStringLiteral("mariadb-dump fallo: ") + r.error;
  QString volcado = QString::fromUtf8(r.salida);
  // Routine bodies keep the line ends the loader sent: the client sends LF,
  // the data environment CR LF.
  volcado.remove(QLatin1Char('\r'));
  return volcado.replace(base, QStringLiteral("<base>"));
}

// The rows and structure of base tables in the form two databases are
// compared in (errors included, so a failed dump never compares equal to a
// good one).
inline QByteArray volcadoComparable(const ServerConfig& s, const QString& base, const QStringList& tablas) {
  const auto r = correrHerramienta(s, QStringLiteral("mariadb-dump"),
                                   QStringList{QStringLiteral("--skip-comments"), QStringLiteral("--skip-dump-date"),
                                               QStringLiteral("--order-by-primary"), QStringLiteral("--compact"),
                                               QStringLiteral("--skip-triggers"), base} + tablas);
  return r.salida + r.error.toUtf8();
}

// Any mariadb-dump run, its output written to a file; true when it ran whole.
inline bool volcarConHerramienta(const ServerConfig& s, const QStringList& opciones, const QString& archivo) {
  FlujosHerramienta f;
  f.salidaArchivo = archivo;
  return correrHerramienta(s, QStringLiteral("mariadb-dump"), opciones, f).ok;
}

}  // namespace zbt::test
