#pragma once
// What names what among a company's tables: every column that holds a row of
// another table (a master) by its key, or by the name the definitions store
// in its place, one line per column. Every such column without a foreign key
// is here; one the server guards with a foreign key is here too where a
// master window deletes what it names, so the refusal comes before the
// question. The delete of a master is refused while a row of these columns names
// it, and a record saved naming a master checks, inside its transaction,
// that the master is still there: both read this table only
// (forms/ReferenciasEsquema.cpp registers them for the toolbar).
//
// A column the schema text gains that names a master gets a line here, or
// the test that reads the schema against this table fails.
#include <QString>
#include <vector>

// A table other rows name.
struct MaestroReferido {
  const char* tabla;
  const char* llave;
  const char* nombre;  // what the user is told it is ("La unidad")
  // A role of another master with the same key (a seller is a third party):
  // that master's delete is refused by what names its roles too.
  const char* de = nullptr;
};

// A column of tabla that names a row of maestro.
struct ColumnaReferencia {
  const char* tabla;
  const char* columna;
  const char* maestro;
  // The master's column the value is of; its key when not given (a product
  // keeps its brand's name, not its code).
  const char* columnaMaestro = nullptr;
  // Only rows meeting this condition on tabla's own columns depend on the
  // master (a balance left at zero names no account).
  const char* condicion = nullptr;
  // A save does not ask for the master, only its delete reads the column:
  // the definitions let the value be typed freely (a brand not yet in the
  // list), or the window fills it from the session (a document's
  // workstation, the one the login found).
  bool libre = false;
  // The value that names no row (a user without a cash box has 0).
  const char* ninguno = nullptr;
};

const std::vector<MaestroReferido>& MaestrosReferidos();
const std::vector<ColumnaReferencia>& ColumnasReferencia();
// The master of that name; null when no column names it.
const MaestroReferido* MaestroReferidoDe(const QString& tabla);
