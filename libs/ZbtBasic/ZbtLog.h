#pragma once
// The log object of the data environment and of the session (LogApp): a
// process log of its own, opened by IniciarLog, one line per RegistrarLog.
// It never prompts: a log that cannot be opened leaves the run without one.
#include <QString>

#include "libs/ZbtBasic/ProcessLog.h"

namespace zbt::basic {

class ZbtLog {
 public:
  // Who and where, for the header of the next log.
  QString Usuario;
  QString Computador;

  // Opens a new log named after NombreArchivo ("" gives the session log "LogSesion").
  bool IniciarLog(const QString& NombreArchivo = QString());
  // Opens the log of a maintenance command: a new "SESION_" file named after
  // the moment in the folder LogPRG of the program folder, which the command
  // shows the user with FinalizarLog(true) when it is done.
  bool IniciarLogPRG();
  void RegistrarLog(const QString& Texto);
  void FinalizarLog(bool MostrarLog = false);
  bool LogOk() const { return log_.Ok(); }
  const QString& RutaLog() const { return log_.Ruta(); }

 private:
  ProcessLog log_;
};

}  // namespace zbt::basic
