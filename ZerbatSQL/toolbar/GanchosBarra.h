#pragma once
// What the area that owns a definition's business adds to the record
// toolbar, at the moments of its commands. The window hosting the toolbar
// fills them from the form registry (forms/Comportamientos.h) when it hands
// the definition over; a toolbar without them is the generic one: nothing
// reserved, no check beyond the closed month, no statement beyond the form's
// own tables. The toolbar itself names no definition and no business table.
#include <QVariantMap>
#include <functional>

#include "ZerbatSQL/toolbar/ComandosBarra.h"

class BotonesStandard;
class Campo;
class cScriptSQL;

struct GanchosBarra {
  // A reserved definition: asked before the records are read; false leaves
  // the window without them, true opens the section's own statement,
  // whatever source the section names.
  std::function<bool(BotonesStandard&)> PermisoReservado;
  // The dependency check of new, edit and delete, after the closed month.
  // It may add statements to the command's batch (a delete runs them in its
  // own transaction, after the user confirmed it) and answers false to stop
  // the command, having told the user why.
  std::function<bool(BotonesStandard&, ComandoBarra, cScriptSQL&)> Dependencias;
  // Before a save builds its statements (the record's fields may still
  // change); false stops the save and the record stays in hand.
  std::function<bool(BotonesStandard&)> AntesDeArmar;
  // Statements a save adds after the tables' own, and a delete after the
  // record's: they run in the same transaction.
  std::function<void(BotonesStandard&, cScriptSQL&)> AlGuardar;
  std::function<void(BotonesStandard&, cScriptSQL&)> AlEliminar;
  // Once a delete is committed: the deleted record as it was read (column
  // name to value), for the work that lies outside the company's tables.
  std::function<void(BotonesStandard&, const QVariantMap&)> TrasEliminar;
  // A document number field (NumeroDoc, NumeroComp) as the form is built:
  // sets the toolbar's ConsecutivoManual when the record's document type is
  // numbered by hand (and lets the field be typed).
  std::function<void(BotonesStandard&, Campo&)> NumeracionManual;
  // Whether the shown record is annulled, for a data set without an
  // ANULADO column of its own.
  std::function<bool(BotonesStandard&)> Anulado;
};
