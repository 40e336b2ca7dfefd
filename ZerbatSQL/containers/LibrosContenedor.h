#pragma once
// The workbooks of a container in the master-detail window: the costing
// workbook linked to the container's shipment items ("Vincular Excel ..."),
// the export workbook of invoice, packing list and general information
// ("Exportar"), and the costing workbook read back into
// productos_facturacion ("Importar..."). Each works on the data environment
// it is given and tells the user through the dialog service.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/recordset/Recordset.h"

namespace zbt::ado {
class ZbtADO;
}

// The text of the status bar while rows are worked through; may be empty.
using AvisoEstado = std::function<void(const QString&)>;

// Links the costing sheet of the workbook at archivo to the container salida
// (codigo: the container code as the window's first field shows it, written
// into "Resumen"). Saves the workbook in place (an .xls as an .xlsx beside
// it, told) and answers where it now stands, or "" when nothing was saved.
QString VincularLibroCosteo(zbt::ado::ZbtADO& ed, const QString& salida, const QString& codigo, const QString& archivo,
                            const AvisoEstado& estado = {});

// What the export reads of the window: the texts of fields 0 to 9 and the
// description of field 2, and the detail rows as the window loaded them.
struct DatosExportacion {
  std::array<QString, 10> texto;
  QString descripcionCompania;
  zbt::recordset::RecordsetPtr detalle;
};

// The export with its rows read: the packing list of the view 05_exis_res
// and a copy of the detail rows. GuardarComo writes the workbook at ruta
// (false, with the reason in Error(), when it cannot be written).
class ExportacionContenedor {
 public:
  bool GuardarComo(const QString& ruta);
  const QString& Error() const { return error_; }

 private:
  friend std::unique_ptr<ExportacionContenedor> PrepararExportacion(zbt::ado::ZbtADO&, const DatosExportacion&);
  ExportacionContenedor(const DatosExportacion& datos, zbt::recordset::RecordsetPtr relacion);

  DatosExportacion datos_;
  zbt::recordset::RecordsetPtr relacion_;
  QString error_;
};

// Reads what the export writes; nullptr (told) when the packing list cannot
// be read or the container has no detail rows. The caller asks for the file
// name and then calls GuardarComo, so a cancelled dialog leaves no file.
std::unique_ptr<ExportacionContenedor> PrepararExportacion(zbt::ado::ZbtADO& ed, const DatosExportacion& datos);

// The proposed name of the export file: "Salida " and the container code
// with separators and ".." taken out, ending ".xlsx".
QString NombreExportacion(const QString& salida);

// Reads the costing workbook at archivo into productos_facturacion, one
// REPLACE per goods row. Answers the rows not stored with their reasons
// (empty when all were stored), or nullopt when the run stopped before the
// rows (told).
struct FilaNoGuardada {
  int fila;
  QString motivo;
};
struct ResultadoImportacionCosteo {
  bool corrio = false;
  int guardadas = 0;
  std::vector<FilaNoGuardada> fallidas;
};
ResultadoImportacionCosteo ImportarDatosCosteo(zbt::ado::ZbtADO& ed, const QString& archivo,
                                                const AvisoEstado& estado = {});
