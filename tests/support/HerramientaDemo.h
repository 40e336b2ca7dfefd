// The run command's demo tool (CrearEmpresaDemo) run as a process against a
// test server, the way scripts/run.sh runs it: the server from ZBT_DB_*, the
// per-user settings in a folder of the run's own, so nothing the developer's
// settings hold reaches it. A test source that includes this names the
// tool's folder with ZBT_BIN_DIR (set_source_files_properties).
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include "TestDatabase.h"

namespace zbt::test {

struct SalidaHerramientaDemo {
  int codigo = -1;  // the exit code; -1 when the tool did not end by itself
  QString texto;    // what it printed, both streams
};

class HerramientaDemo {
 public:
  // `host` in place of the server's own (a host that is not this machine's
  // loopback, to see the tool refuse it).
  explicit HerramientaDemo(const ServerConfig& server, const QString& host = {})
      : entorno_(QProcessEnvironment::systemEnvironment()) {
    entorno_.insert("ZBT_DB_HOST", host.isEmpty() ? server.host : host);
    entorno_.insert("ZBT_DB_PORT", QString::number(server.port));
    entorno_.insert("ZBT_DB_USER", server.user);
    entorno_.insert("ZBT_DB_PASSWORD", server.password);
    entorno_.remove("ZBT_DEMO_CLAVE_GERENTE");
    entorno_.remove("ZBT_DEMO_CLAVE_CONTADOR");
    entorno_.insert("XDG_CONFIG_HOME", ajustes_.path());
  }

  SalidaHerramientaDemo Correr(const QString& base, int milisegundos = 300000) const {
    QProcess p;
    p.setProcessEnvironment(entorno_);
    p.start(QStringLiteral(ZBT_BIN_DIR "/CrearEmpresaDemo"), {base});
    const bool termino = p.waitForFinished(milisegundos);
    SalidaHerramientaDemo s;
    s.texto = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    if (termino && p.exitStatus() == QProcess::NormalExit) s.codigo = p.exitCode();
    return s;
  }

 private:
  QTemporaryDir ajustes_;
  QProcessEnvironment entorno_;
};

}  // namespace zbt::test
