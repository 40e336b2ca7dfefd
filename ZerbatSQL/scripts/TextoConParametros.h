#pragma once
// What a named script and a query view share: an identifier set once, the
// placeholder delimiters and the typed parameters callers give values to.
#include <QString>
#include <memory>
#include <optional>

#include "libs/ZbtBasic/ZbtParametros.h"

class TextoConParametros {
 public:
  std::shared_ptr<zbt::basic::ZbtParametros> Parametros;
  QString SepIni;
  QString SepFin;

  const QString& ID() const { return id_; }
  // Only the first assignment counts.
  void setID(const QString& id);

  QString SepVariable() const { return SepIni; }
  // "{", "[" or "" (a blank); anything else is refused with a message and
  // changes nothing.
  void setSepVariable(const QString& sep);

  // "Name = value" sets a declared parameter and marks it given.
  void setParametro(const QString& DefParam);
  // The parameter of that name, or nullptr.
  zbt::basic::ZbtParametro* ObtenerParametro(const QString& Nombre) const;

  // The values into one text, in one pass (SustituirParametros). Without
  // parameters, or with a delimiter substitution does not know, the text as
  // it is; nothing when a value cannot stand where its placeholder is.
  std::optional<QString> Sustituir(const QString& texto) const;

 protected:
  // How the messages name the object ("El Script", "La Vista").
  explicit TextoConParametros(QString nombreClase) : nombreClase_(std::move(nombreClase)) {}

 private:
  QString nombreClase_;
  QString id_;
  bool idAsignado_ = false;
};
