#pragma once
// One named SQL script as loaded: its [CONFIG] values, its [SCRIPT] body
// with placeholders, its typed parameters and the text to run.
#include <QString>
#include <memory>

#include "libs/ZbtBasic/ZbtParametros.h"

class Script {
 public:
  QString ModoExecute = QStringLiteral("Transaccion");
  QString ParametrosStr;  // the declaration as written
  QString StrSqlBrt;      // the body as loaded
  QString StrSQL;         // the text to run
  std::shared_ptr<zbt::basic::ZbtParametros> Parametros = std::make_shared<zbt::basic::ZbtParametros>();
  QString SepIni;
  QString SepFin;
  bool pasoApaso = false;
  bool Ok = false;  // loaded, and the last substitution completed

  // The identifier; only the first assignment counts.
  const QString& ID() const { return id_; }
  void setID(const QString& id);

  // "{", "[" or "" (a blank) choose the placeholder delimiters; anything else
  // is refused with a message and changes nothing.
  QString SepVariable() const { return SepIni; }
  void setSepVariable(const QString& sep);

  // "Name = value": sets a declared parameter and marks it given.
  void setParametro(const QString& DefParam);
  // The parameter of that name, or nullptr.
  zbt::basic::ZbtParametro* ObtenerParametro(const QString& Nombre) const;
  // The values into the body, giving StrSQL.
  void ReemplazarParametros(bool Errores = false);

  // True when ModoExecute asks for all statements in one transaction.
  bool EnTransaccion() const { return ModoExecute.compare(QLatin1String("Transaccion"), Qt::CaseInsensitive) == 0; }

 private:
  QString id_;
  bool idAsignado_ = false;
};

using ScriptPtr = std::shared_ptr<Script>;
