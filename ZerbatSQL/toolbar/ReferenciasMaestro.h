#pragma once
// What a record points at and what points at it, checked when it is saved
// or deleted, for the definitions whose area names those tables: a master
// that other rows name is not deleted from under them, and a record that
// names a master saves only while that master still exists. The toolbar
// knows no business table; the areas hand over the tables below when they
// register their definitions' behaviour (forms/Comportamientos.h).
#include <QString>
#include <functional>
#include <vector>

#include "ZerbatSQL/toolbar/ComandosBarra.h"

class BotonesStandard;
class cScriptSQL;

// Rows of tabla whose columna holds the record's key depend on it (only those
// meeting condicion, an SQL condition on tabla's own columns, when given).
// campo names the record's field whose value they hold when it is not the
// key (a brand named by its description).
struct Dependiente {
  const char* tabla;
  const char* columna;
  const char* condicion = nullptr;
  const char* campo = nullptr;
};

// The dependency check of a delete: refused, naming the first table with
// rows that depend on the shown record (as the server names one it guards
// with a foreign key), or when they could not be read. Passed, it puts the
// same reads, locking, into the delete's batch (cSentencia::Revisar), so a
// row written meanwhile by another workstation still undoes the delete.
// Other commands pass.
std::function<bool(BotonesStandard&, ComandoBarra, cScriptSQL&)> SinDependientes(std::vector<Dependiente> dependientes);

// A field of the record that names a row of another table by its key.
struct Referencia {
  const char* campo;   // the field of the form, as the definition names it
  const char* tabla;   // the table it names a row of
  const char* llave;   // that table's key column
  const char* nombre;  // what the user is told it is ("El tercero")
  const char* ninguno = nullptr;  // the value that names no row, when there is one
};

// Statements of a save: for every field of those the form has with a
// value, a locking read of the row it names, inside the save's transaction
// (nobody deletes it before the commit); a row not there undoes the whole
// save, and the user is told which one.
std::function<void(BotonesStandard&, cScriptSQL&)> ReferenciasVigentes(std::vector<Referencia> referencias);
