#pragma once
// The indexes of a table of the model, read from the key lines of its
// definition ("PRIMARY KEY (...)", "UNIQUE KEY name (...)", "KEY name (...)").
#include <QString>
#include <QStringList>
#include <memory>

#include "ColeccionModelo.h"

class Indice {
 public:
  QString NameIndex;
  int Tipo = 0;  // 0 primary key, 1 unique key, 2 plain key

  void AddFieldIndex(const QString& nombre);
  // The indexed columns in index order.
  const QStringList& CamposIdx() const { return campos_; }
  // The column names joined by "," without blanks.
  QString Strcampos() const { return campos_.join(QLatin1Char(',')); }
  // "PRIMARY KEY", "UNIQUE KEY" or "KEY"; setting another text changes nothing.
  QString StrTipo() const;
  void setStrTipo(const QString& tipo);
  // True with the field when a primary or unique key has exactly one column.
  bool LlaveUnica(QString& campo) const;
  // A column indexed over its first characters keeps that length here (0: the
  // whole column), so the key's line can be written again.
  int Prefijo(int posicion) const { return prefijos_.value(posicion - 1); }
  // What followed the column list (USING BTREE, COMMENT '...').
  QString Resto;

 private:
  friend class Indices;
  QStringList campos_;
  QList<int> prefijos_;
};

using IndicePtr = std::shared_ptr<Indice>;

class Indices : public ColeccionConClaves<Indice> {
 public:
  // kind: "PRIMARY KEY", "UNIQUE KEY" or "KEY". A line without "(" raises 5.
  IndicePtr AddDef(const QString& tipo, const QString& linea);
  // A new index named nombre, held under clave (empty: without a key).
  IndicePtr Add(const QString& nombre, const QString& clave = {});
};

using IndicesPtr = std::shared_ptr<Indices>;
