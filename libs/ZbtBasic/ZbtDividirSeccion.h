#pragma once
// A reader of the "Key = value" lines of one section of sectioned text.
// Keys match in any letter case; the first line of a key counts. A field
// table names its "¬"-separated columns in the line of the key "DefCmp".
#include <QHash>
#include <QString>
#include <QStringList>

namespace zbt::basic {

class ZbtDividirSeccion {
 public:
  // The section body to read; replaces what was read before.
  void ConfigSeccion(const QString& body);
  int Count() const { return int(keys_.size()); }

  // The value of Key, or ValDef when the key is missing or its value blank.
  QString ValorClave(const QString& Key, const QString& ValDef = QString()) const;
  // The column NomCol (named in the DefCmp line) of Key's value, trimmed; ValDef
  // when the key, the column or that column of the line is missing.
  QString ValorCol(const QString& Key, const QString& NomCol, const QString& ValDef = QString()) const;

  // The keys in the order of the lines.
  QStringList Claves() const { return keys_; }
  // The first key that stood twice in the body ("" when none): definition
  // readers refuse such a section.
  const QString& ClaveRepetida() const { return repeated_; }

 private:
  QStringList keys_;
  QHash<QString, QString> values_;  // by key in lower case
  QStringList columns_;             // of DefCmp, in lower case
  QString repeated_;
};

// The separator of the sub-fields of a value ("¬", byte 0xAC of the code page).
inline const QChar kSeparadorCampos(0x00AC);

}  // namespace zbt::basic
