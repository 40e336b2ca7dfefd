#pragma once
// Typed parameters of scripts, views and the parameter dialog: a collection
// keyed by name (any letter case), kept in the order they were added.
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "libs/ZbtAdoDB/ValoresCampo.h"

namespace zbt::basic {

class ZbtParametro {
 public:
  QString Nombre;
  QString Formato;
  QString Origen;
  QString CampoLlave;  // the column the parameter filters in CLAUSULA
  QString TAG;
  QString VarDefault;  // kept as given
  QString Variable;
  bool Locked = false;
  bool Ok = false;  // true once a value was accepted through setValor

  const QString& Tipo() const { return tipo_; }
  // The type, read once when it is set: what the code asks instead of the word.
  ado::TipoValor Clase() const { return clase_; }
  // Upper-cased; "TEXTO", "TEXTOSL", "TEXTOML" and "FECHA" quote their values with "'".
  void setTipo(const QString& tipo);
  const QString& Separador() const { return separador_; }
  void setSeparador(const QString& s) { separador_ = s; }

  const QVariant& Valor() const { return valor_; }
  // Stores the value converted to the type and marks the parameter Ok; a value
  // that does not fit the type is replaced (0, today, False) after a message.
  void setValor(const QVariant& value);

  const QVariant& ValorPred() const { return valorPred_; }
  // Converts by type without a message, and makes it the value too (not Ok).
  void setValorPred(const QVariant& value);
  const QVariant& Default() const { return valorPred_; }
  void setDefault(const QVariant& value) { setValorPred(value); }

 private:
  QVariant convert(const QVariant& value, bool* fits) const;

  QString tipo_;
  ado::TipoValor clase_ = ado::TipoValor::Otro;
  QString separador_;
  QVariant valor_;
  QVariant valorPred_;
};

class ZbtParametros {
 public:
  // Finds the parameter of that name or adds it; see the rules of each argument in the source.
  ZbtParametro& Add(const QString& Nombre, const QString& Tipo, const QString& Formato = {},
                    const QVariant& ValorPred = {}, const QString& Origen = {}, const QVariant& Valor = {},
                    bool Locked = false, const QString& TAG = {}, const QString& StrCampoLlave = {});
  // By position from 1, or by name; a missing one raises error 5.
  ZbtParametro& Item(int index);
  ZbtParametro& Item(const QString& name);
  bool Existe(const QString& name) const;
  int Count() const { return int(items_.size()); }

  // The parameters that filter a column, as one condition: "Col = 'v' AND Col2 = 3".
  QString CLAUSULA() const;

  // An editor calls Editar when it starts and Guardar when the user accepts;
  // Editar notes the values so that the editor's writes can be told apart
  // from what was there (Modificado), Guardar makes them the accepted ones.
  void Editar();
  void Guardar();
  bool Modificado() const;

 private:
  ZbtParametro* find(const QString& name) const;

  std::vector<std::unique_ptr<ZbtParametro>> items_;
  std::vector<QVariant> snapshot_;
};

// A value as SQL text for a parameter of that type ('texto', 'YYYY/MM/DD', 12.5, -1).
QString valorSQL(const ZbtParametro& p);

}  // namespace zbt::basic
