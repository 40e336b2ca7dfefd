// The data environment's export to a workbook: each recordset to a sheet of
// a new workbook that the user names, column names in the first row, then
// opened with its program when asked.
#include <memory>

#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/TablaLibro.h"
#include "libs/ZbtAdoDB/ZbtRSs.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/ui/DialogService.h"
#include "platform/workbook/TableExport.h"

namespace zbt::ado {
namespace {

using recordset::TypeFamily;
using workbook::ColumnKind;

// Both date families collapse into one kind here, so TablaDeRecordset has to ask for the family
// again to tell a date with time from a plain one.
ColumnKind columnKind(int adoType) {
  switch (recordset::typeFamily(adoType)) {
    case TypeFamily::Integer:
    case TypeFamily::Real: return ColumnKind::Number;
    case TypeFamily::Boolean: return ColumnKind::Boolean;
    case TypeFamily::Date:
    case TypeFamily::DateTime: return ColumnKind::Date;
    default: return ColumnKind::Text;
  }
}

}  // namespace

// Rows are not copied here: the table carries a reader that pulls them from the recordset while
// the workbook is being written.
workbook::Table TablaDeRecordset(const recordset::RecordsetPtr& rs, const QString& hoja) {
  workbook::Table table;
  table.sheetName = hoja;
  for (const recordset::FieldInfo& field : rs->fields()) {
    const ColumnKind kind = columnKind(field.type);
    const bool dateTime = recordset::typeFamily(field.type) == TypeFamily::DateTime;
    table.columns.append({field.name, kind, dateTime ? QStringLiteral("dd/mm/yyyy hh:mm:ss") : QString()});
  }
  // The position is shared by every copy of the reader, so the table can be read through just
  // once. With two records, the calls append rows 0 and 1, and the third answers False. Capturing
  // rs by value keeps the recordset alive until then.
  auto next = std::make_shared<qint64>(0);
  table.nextRow = [rs, next](QVariantList& row) {
    if (*next >= rs->recordCount()) return false;
    for (int c = 0; c < rs->fieldCount(); ++c) row.append(rs->valueAt(*next, c));
    ++*next;
    return true;
  };
  return table;
}

bool ZbtADO::ExportarExcel(const recordset::RecordsetPtr& rst, bool AbrirExcel, const QString& NombreTabla,
                           const ZbtRSs* RsGrp) {
  LimpiarError();
  QList<workbook::Table> tablas;
  // A group with entries wins over rst, even when none of its recordsets is open; closed or null
  // entries are skipped.
  if (RsGrp && RsGrp->Count() > 0) {
    for (const ZbtRSs::Entrada& e : RsGrp->entradas())
      if (e.rs && e.rs->isOpen()) tablas.append(TablaDeRecordset(e.rs, e.nombre));
  } else if (rst && rst->isOpen()) {
    tablas.append(TablaDeRecordset(rst, NombreTabla.isEmpty() ? QStringLiteral("Hoja1") : NombreTabla));
  }
  // Checked before the dialog, so the user is never asked to name a file that would have no sheet.
  if (tablas.isEmpty()) {
    FijarError(kErrorExportar, QStringLiteral("No hay datos para exportar"), QString());
    return false;
  }
  ui::FileRequest pedido;
  pedido.title = QStringLiteral("Exportar a Excel");
  pedido.filter = QStringLiteral("Libro de Excel (*.xlsx)|*.xlsx");
  pedido.fileName = (NombreTabla.isEmpty() ? QStringLiteral("Datos") : NombreTabla) + QStringLiteral(".xlsx");
  const ui::FileResult archivo = ui::dialogs().saveFile(pedido);
  // LastErrorNumber stays cleared here, which lets a caller tell a cancelled export from a failed
  // one.
  if (archivo.cancelled() || archivo.path.isEmpty()) return false;
  QString ruta = archivo.path;
  // "ventas" becomes "ventas.xlsx" and "ventas.xls" becomes "ventas.xls.xlsx", while "VENTAS.XLSX"
  // is kept.
  if (!ruta.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) ruta += QStringLiteral(".xlsx");

  QString error;
  if (!workbook::writeTables(ruta, tablas, &error)) {
    FijarError(kErrorExportar, error, QString());
    ui::message(QStringLiteral("No fue posible exportar los datos a Excel\r\n") + error, ui::Buttons::Ok,
                ui::Icon::Critical);
    return false;
  }
  if (AbrirExcel) ui::dialogs().openWithProgram(ruta);
  return true;
}

}  // namespace zbt::ado
