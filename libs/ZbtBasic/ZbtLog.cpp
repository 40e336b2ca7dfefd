/*
 * Wraps a single ProcessLog. Both openers pass it Usuario and Computador as they stand at that
 * moment, so set them first; its result comes back as plain true or false.
 */
#include "libs/ZbtBasic/ZbtLog.h"


namespace zbt::basic {

bool ZbtLog::IniciarLog(const QString& NombreArchivo) {
  const QString name = NombreArchivo.trimmed().isEmpty() ? QStringLiteral("LogSesion") : NombreArchivo.trimmed();
  return log_.Iniciar(name, Usuario, Computador) == ProcessLog::Result::Ok;
}

bool ZbtLog::IniciarLogPRG() {
  return log_.Iniciar(QStringLiteral("SESION"), Usuario, Computador, QString(), {}, QStringLiteral("LogPRG")) ==
         ProcessLog::Result::Ok;
}

void ZbtLog::RegistrarLog(const QString& Texto) { log_.Registrar(Texto); }

void ZbtLog::FinalizarLog(bool MostrarLog) { log_.Finalizar(MostrarLog); }

}  // namespace zbt::basic
