// The customs subheadings of the sheet "SubPartidas": each code created or
// brought up to date (group, duty, VAT), so that the products the goods rows
// create can name their subheading.
#include "ZerbatSQL/containers/PasoImportacion.h"
#include "ZerbatSQL/data/Libros.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/workbook/Sheet.h"

using zbt::ado::ValorSQL;

namespace {

// The texts are quoted here, while arancel and iva must arrive as SQL already. One arg() call
// takes all the values at once, so a group named "%2" stays as written; chained calls would
// replace it with the next value.
QString Sentencia(bool existe, const QString& codigo, const QString& grupo, const QString& arancel, const QString& iva) {
  if (existe)
    return QStringLiteral("UPDATE subpartidas SET \r\nGrupo = %1, \r\nARANCEL = %2, \r\nIVA = %3 \r\nWHERE Codigo = %4")
        .arg(ValorSQL(grupo), arancel, iva, ValorSQL(codigo));
  return QStringLiteral("INSERT INTO subpartidas \r\n(Codigo, Grupo, Arancel, Iva) \r\nVALUES (%1, %2, %3, %4)")
      .arg(ValorSQL(codigo), ValorSQL(grupo), arancel, iva);
}

}  // namespace

// True lets the import go on, false stops it. A workbook without this sheet, or with an empty one,
// counts as done. The order of the tests matters, as hoja is null until ExisteHoja has found the
// sheet.
bool ImportarSubpartidas(PasoImportacion& paso) {
  zbt::workbook::Sheet* hoja = nullptr;
  RangoCeldas rango;
  if (!ExisteHoja(paso.libro, QStringLiteral("SubPartidas"), hoja) || hoja->isEmpty() || !RangoUsado(hoja, rango)) return true;
  const ColumnasHoja columnas = MapaColumnas(*hoja, rango);
  const auto col = [&](const char* titulo) { return columnas.IndexCol(QString::fromLatin1(titulo)); };
  // The first row of the range holds the titles, so a range of rows 1 to 5 is read from 2 to 5.
  for (int fila = rango.FilaIni + 1; fila <= rango.FilaFin; ++fila) {
    const QString codigo = TextoCelda(*hoja, fila, col("CODIGO")).trimmed();
    if (codigo.isEmpty()) continue;
    const QString grupo = TextoCelda(*hoja, fila, col("GRUPO")).trimmed();
    const QString arancel = DobleCeldaSQL(*hoja, fila, col("ARANCEL"));
    const QString iva = DobleCeldaSQL(*hoja, fila, col("IVA"));
    // The table is asked again for each row, so a code repeated in the sheet is inserted the first
    // time and updated the next, and its last row wins.
    const auto rs = paso.ed.OpenRS(QStringLiteral("SELECT * FROM subpartidas WHERE Codigo = %1").arg(ValorSQL(codigo)), 1, 3);
    if (!rs) {
      zbt::ui::message(QStringLiteral("Ocurrió un error mientras intentaba acceder a la tabla [subpartidas]"));
      return false;
    }
    // After a failed write only Yes moves on to the next row, leaving this code as it was; any
    // other answer ends the import.
    if (paso.ed.ExecuteSQL(Sentencia(rs->recordCount() > 0, codigo, grupo, arancel, iva))) continue;
    if (zbt::ui::message(QStringLiteral("No fué posible Crear/Actualizar la SubPatida << ") + codigo +
                             QStringLiteral(" >>\r\n¿Desea continuar importando datos?"),
                         zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question,
                         QStringLiteral("Eror en SubPartidas")) != zbt::ui::Answer::Yes)
      return false;
  }
  return true;
}
