#pragma once
// Where the keys of one section of a definition come from: a section of a
// definition file, or the body of a section held as text. The typed readers
// convert the value (or the default, written as text) and raise the
// conversion errors of the model.
#include <QString>

namespace zbt::report {

class LectorClaves {
 public:
  virtual ~LectorClaves() = default;

  // The key's value as text; `porDefecto` when the key is missing.
  virtual QString Valor(const QString& clave, const QString& porDefecto) const = 0;

  QString texto(const QString& clave, const QString& porDefecto = {}) const { return Valor(clave, porDefecto); }
  quint8 byte(const QString& clave, int porDefecto) const;
  qint16 entero(const QString& clave, int porDefecto) const;
  float simple(const QString& clave, double porDefecto) const;
  bool booleano(const QString& clave, bool porDefecto) const;
  // A length in millimetres, stored in twips.
  float milimetros(const QString& clave, double porDefecto = 0) const;
};

}  // namespace zbt::report
