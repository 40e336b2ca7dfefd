#pragma once
// "Preparar Datos...": a container's costing workbook checked against the
// container and the catalogue, completed and saved. The sheet "Resumen" names
// the container; every costing row of "COSTEO" is reconciled with the
// products, units, categories and VAT tariffs of the database (the user
// settles each disagreement with an existing product), new products get a
// provisional code, and four review sheets list the masters the rows refer
// to. The database is only read. The workbook is saved in place (an .xls as
// an .xlsx beside it, and the user is told) and opened for the user.
//
// Each costing row is one step under the error prompt: Retry runs the row
// again, Ignore leaves it, Abort goes on with saving what was done. A read
// heading the rows need and the sheet lacks stops the step before any row is
// touched, so no value is ever read from or written into a column that
// does not carry its heading.
#include <QString>
#include <functional>

namespace zbt::ado {
class ZbtADO;
}

struct OpcionesPreparacion {
  // Written to the status bar: the progress of each row and the notices.
  std::function<void(const QString&)> estado;
  // Between two rows, so the program's windows stay alive during a long run.
  std::function<void()> entreFilas;
  // Opens the saved workbook for the user.
  std::function<void(const QString&)> abrir;
};

// What the step did with the file.
struct ResultadoPreparacion {
  bool procesado = false;  // the row pass ran over every row (some may have been ignored)
  bool guardado = false;   // the workbook was saved (or needed no saving)
  QString archivo;         // where it was saved: the file itself, or the .xlsx beside an .xls
};

// Prepares the workbook file for the container salida (not empty).
ResultadoPreparacion PrepararLibro(zbt::ado::ZbtADO& ed, const QString& salida, const QString& archivo,
                                   const OpcionesPreparacion& opciones);
