#pragma once
// In-memory recordsets built from two texts: a typed field list
// ("Codigo TEXTO; Precio NUMERO; Activo LOGICO; Fecha FECHA") and rows
// ("A1, 10.5, -1, 31/12/2025; B2, 3, 0, 01/01/2026"). The pick lists offer
// fixed choices through it.
#include <QString>

#include "platform/recordset/Recordset.h"

// A new open recordset (static cursor, optimistic locking), on its first row
// when rows were given. NUMERO gives a double field, LOGICO a boolean, FECHA
// a date; any other type word (or none after two blanks) a text of 200
// characters; an entry that is a name alone adds no field. An empty field
// list means "Campo1 TEXTO; Campo2 Texto". More than 256 entries, rows or
// values in a row, or a row with more values than fields, raises
// RecordsetError.
zbt::recordset::RecordsetPtr CrearRsLista(const QString& TextoCampos, const QString& TextoFilas);
