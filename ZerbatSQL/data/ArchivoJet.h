#pragma once
// A Jet database file (.mdb) read through mdbtools, read only. A query is a
// plain "SELECT <columns or *> FROM <table> [WHERE <criterion>]
// [ORDER BY <columns>]"; the criterion and the order are applied by the
// recordset (its criteria syntax covers the simple comparisons these files
// are read with).
#include "platform/recordset/Recordset.h"

#include <QString>

#include <memory>

class ArchivoJet {
 public:
  ArchivoJet();
  ~ArchivoJet();
  ArchivoJet(const ArchivoJet&) = delete;
  ArchivoJet& operator=(const ArchivoJet&) = delete;

  bool Abrir(const QString& ruta, QString& error);
  void Cerrar();
  bool Abierto() const;
  // nullptr with the reason in error when the query cannot be read.
  zbt::recordset::RecordsetPtr Consultar(const QString& sql, QString& error);

 private:
  struct Datos;
  std::unique_ptr<Datos> d_;
};
