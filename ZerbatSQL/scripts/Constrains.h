#pragma once
// The foreign keys of a table of the model, read from the CONSTRAINT lines of
// its definition.
#include <QString>
#include <memory>

#include "ColeccionModelo.h"

class Constrain {
 public:
  QString Key;
  QString ForeignKey;      // the referencing columns, joined by ","
  QString ReferenceTable;
  QString ReferenceField;  // the referenced columns, joined by ","
  QString OnUPDATE = QStringLiteral("RESTRICT");
  QString OnDELETE = QStringLiteral("RESTRICT");

  // ReferenceTable + "." + ReferenceField; setting it reads "table (columns)".
  QString References() const { return ReferenceTable + QLatin1Char('.') + ReferenceField; }
  void setReferences(const QString& texto);
  // Members by the names of the definition's words: CONSTRAINT or KEY,
  // FOREIGN KEY, REFERENCES, REFERENCETABLE, REFERENCEFIELD, ON UPDATE and ON
  // DELETE (read back as ONUPDATE and ONDELETE). An empty name takes
  // "NAME = value" from the value itself.
  QString Propiedad(const QString& nombre) const;
  void setPropiedad(const QString& nombre, const QString& valor);

 private:
  QString referencias_;
};

using ConstrainPtr = std::shared_ptr<Constrain>;

class Constrains : public ColeccionConClaves<Constrain> {
 public:
  ConstrainPtr AddDef(const QString& linea);
  ConstrainPtr Add(const QString& nombre, const QString& clave = {});
};

using ConstrainsPtr = std::shared_ptr<Constrains>;
