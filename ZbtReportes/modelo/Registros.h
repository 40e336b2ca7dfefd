#pragma once
// What the report library needs of a host recordset: the company data set
// (RsVariablesPrg) and the report's data rows. The host hands in an adapter
// over its own recordset; the library never creates one.
#include <QString>
#include <QVariant>

namespace zbt::report {

class Registros {
 public:
  virtual ~Registros() = default;

  // Number of records; may raise when the recordset cannot tell.
  virtual int RecordCount() const = 0;
  // Before the first record / after the last one (no current record).
  virtual bool bof() const = 0;
  virtual bool eof() const = 0;
  // Moves to the record at `posicion`, counted from 1.
  virtual void moverA(int posicion) = 0;

  virtual int cantidadCampos() const = 0;
  virtual QString nombreCampo(int indice) const = 0;  // indice from 0
  // Values of the current record; a null QVariant is a Null value. Raise
  // when there is no current record or no such field.
  virtual QVariant valor(int indice) const = 0;
  virtual QVariant valor(const QString& nombreCampo) const = 0;
};

}  // namespace zbt::report
