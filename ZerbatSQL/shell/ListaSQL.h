#pragma once
// A choice of one row of a recordset through the dialog service's pick list:
// the rows (narrowed to those whose search column begins with the initial
// text) are offered and the chosen row's value of the returned column comes
// back. The pick lists over SQL of the program take this road.
#include <QString>
#include <optional>

#include "platform/recordset/Recordset.h"

struct EleccionFila {
  QString Valor;  // the returned column's value as text
  QString RegOF;  // every field of the row as "Name=value", joined by "|"
};

// ColDep: the returned column, from 1. ColBus: the column ParteIni narrows,
// from 1 (0: the returned one). Nothing when no row is offered or chosen.
std::optional<EleccionFila> ElegirFila(const zbt::recordset::RecordsetPtr& rs, const QString& Titulo, int ColDep,
                                      const QString& ParteIni = QString(), int ColBus = 0);

// The rows of a recordset as texts (Null as ""), from the first one.
QList<QStringList> FilasTexto(zbt::recordset::Recordset& rs);

// The search text as a WHERE clause: one LIKE condition on Campo per word
// (blanks and "*" separate words), every word anywhere in the column but the
// first, which must begin it unless Modo is "CONTIENE". The words match only
// themselves (quotes, % and _ escaped). "" for an empty search.
QString CondicionBusqueda(const QString& Texto, const QString& Campo, const QString& Modo);
