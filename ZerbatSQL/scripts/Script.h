#pragma once
// One named SQL script as loaded: its [CONFIG] values, its [SCRIPT] body
// with placeholders, its typed parameters and the text to run.
#include <QString>
#include <memory>

#include "ZerbatSQL/scripts/TextoConParametros.h"

class Script : public TextoConParametros {
 public:
  Script() : TextoConParametros(QStringLiteral("El Script")) {
    Parametros = std::make_shared<zbt::basic::ZbtParametros>();
  }

  QString ModoExecute = QStringLiteral("Transaccion");
  QString ParametrosStr;  // the declaration as written
  QString StrSqlBrt;      // the body as loaded
  QString StrSQL;         // the text to run
  bool pasoApaso = false;
  bool Ok = false;  // loaded, and the last substitution completed

  // The values into the body, giving StrSQL.
  void ReemplazarParametros(bool Errores = false);

  // True when ModoExecute asks for all statements in one transaction.
  bool EnTransaccion() const { return ModoExecute.compare(QLatin1String("Transaccion"), Qt::CaseInsensitive) == 0; }
};

using ScriptPtr = std::shared_ptr<Script>;
