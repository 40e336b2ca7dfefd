#pragma once
// The one way values and names enter the criteria of an in-memory recordset
// (Filter and Find, the ADO syntax platform/recordset reads), as Comillas.h
// is the way into SQL. These criteria are not SQL: the reader knows quotes
// doubled inside 'text', #dates# day first and [names], and no other escape
// (never the _utf8mb4 X'..' form ValorSQL may write), so a value built here
// always reads back as itself and never as more criteria.
#include <QString>
#include <QVariant>

namespace zbt::ado {

// A value by its type: NULL, flags -1 / 0, whole numbers and exact amounts
// with every digit, other numbers to 17 digits, #dd/MM/yyyy# (with the time
// when there is one), anything else as 'text' with its quotes doubled
// (line breaks, %, * and brackets kept as they are).
QString LiteralCriterio(const QVariant& valor);

// A field name: bare when it is a plain name that is no word of the criteria
// (AND, OR, NOT, LIKE, IS, NULL), else between brackets.
QString NombreCriterio(const QString& nombre);

}  // namespace zbt::ado
