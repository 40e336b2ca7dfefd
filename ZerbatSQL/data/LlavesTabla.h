#pragma once
// The keys a table holds, read once per copy so that a row copied into it
// is matched by key without asking the server each time. Keys are compared
// as the server compares them in a text key: letter case and trailing
// blanks do not tell two keys apart. Each key keeps how many rows carry it,
// since a table whose key column is not unique must be told from one that is.
//
// The table and key names must already be checked against the schema (the
// caller writes them as the schema does); they enter the statement quoted.
#include <QHash>
#include <QString>
#include <QVariant>

namespace zbt::ado {
class ZbtADO;
}

class LlavesTabla {
 public:
  // The key as the server compares it.
  static QString Clave(const QVariant& valor);

  // Reads the key column of every row; false (and empty) when the table
  // cannot be read, the reason left in the data environment.
  bool Leer(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& llave);
  // Rows of the table carrying the key.
  int Filas(const QVariant& valor) const { return filas_.value(Clave(valor)); }
  bool Contiene(const QVariant& valor) const { return filas_.contains(Clave(valor)); }
  // A row written with the key now counts as one of the table's.
  void Agregar(const QVariant& valor);
  bool Vacia() const { return filas_.isEmpty(); }

 private:
  QHash<QString, int> filas_;
};
