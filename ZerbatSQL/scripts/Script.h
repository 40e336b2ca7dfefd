#pragma once
// One named SQL script as loaded: its [CONFIG] values, its [SCRIPT] body
// with placeholders, its typed parameters and the statements to run.
#include <QString>
#include <memory>
#include <vector>

#include "ZerbatSQL/scripts/TextoConParametros.h"
#include "libs/ZbtAdoDB/GuionSQL.h"

namespace zbt::ado {
class ZbtADO;
}

class Script : public TextoConParametros {
 public:
  Script() : TextoConParametros(QStringLiteral("El Script")) {
    Parametros = std::make_shared<zbt::basic::ZbtParametros>();
  }

  QString ModoExecute = QStringLiteral("Transaccion");
  QString ParametrosStr;  // the declaration as written
  QString StrSqlBrt;      // the body as loaded
  // The body with its values, as one text: what the log and the screens
  // show. It is not what runs: cutting it again would let the values take
  // part in the cut.
  QString StrSQL;
  // The statements to run: cut from the body before the values went in, each
  // with its values (GuionSQL.h).
  std::vector<zbt::ado::SentenciaGuion> Sentencias;
  bool pasoApaso = false;
  bool Ok = false;  // loaded

  // The values into the body, giving StrSQL and Sentencias. False (both
  // emptied) when a value cannot stand where its placeholder is
  // (SustituirParametros); the script stays loaded and asks again next time.
  bool ReemplazarParametros(bool Errores = false);

  // Runs Sentencias on the data environment, all or nothing when ModoExecute
  // asks for it; the report and FinalizadoOk of ZbtADO::ExecuteScript.
  QString Ejecutar(zbt::ado::ZbtADO& ed, bool& FinalizadoOk) const;

  // True when ModoExecute asks for all statements in one transaction.
  bool EnTransaccion() const { return ModoExecute.compare(QLatin1String("Transaccion"), Qt::CaseInsensitive) == 0; }
};

using ScriptPtr = std::shared_ptr<Script>;
