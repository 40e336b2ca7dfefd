#pragma once
// "Importar Datos...": the prepared workbook of a container brought into the
// database. The sheet "Resumen" names the container and its exchange rate;
// the customs subheadings of "SubPartidas" and the third parties of
// "terceros" are written first, then every goods row of "Costeo" becomes a
// row of productos_facturacion together with its product (found, created or
// brought up to date) and the product's sale price. A container imported
// before is re-imported, deleted first or left alone as the user chooses;
// after a re-import the unit values of its purchase and sales items are
// priced again from the new rows.
//
// Each goods row is written whole or not at all: its product, the product's
// companion rows, its row and the price go in one transaction, and a row
// that fails is told and listed while the run goes on with the next one.
// The product codes settled for the rows are written into the workbook's
// CODIGO column, and the workbook is saved however the run ends (an .xls as
// an .xlsx beside it, and the user is told).
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/recordset/Recordset.h"

namespace zbt::ado {
class ZbtADO;
}
class Sesion;
struct EstadoFacturacion;

struct OpcionesImportacion {
  // Written to the status bar: the row being imported and the notices.
  std::function<void(const QString&)> estado;
  // Between two rows, so the program's windows stay alive during a long run.
  std::function<void()> entreFilas;
};

struct ResultadoImportacion {
  // The container's rows as the existence check read them, for the grid;
  // empty when the run ended before it.
  zbt::recordset::RecordsetPtr filas;
  // Goods rows of the sheet that were not stored, by sheet row number.
  QList<int> noGuardadas;
  bool guardado = false;  // the workbook was saved (or needed no saving)
  QString archivo;        // where it was saved
};

// Imports the workbook file; estado receives the container and its rate.
ResultadoImportacion ImportarLibro(zbt::ado::ZbtADO& ed, const Sesion& sesion, EstadoFacturacion& estado,
                                   const QString& archivo, const OpcionesImportacion& opciones);

// The statement that reads a container's rows.
QString ConsultaFilasSalida(const QString& salida);
