/*
 * Finds sheets by name and reports their used range as inclusive bounds. The file and
 * open-workbook entry points both go through ExisteHoja and then RangoUsado, and differ in what
 * they tell the user on failure. Sheet pointers handed out belong to the workbook, so they are
 * only good while it lives.
 */
#include "ZerbatSQL/data/Libros.h"

#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"

namespace {

// The number the spreadsheet gave to a workbook it could not open.
constexpr int kErrorLibro = 1004;

// In debug mode the error is dropped silently, and the caller learns of it only through its false
// result.
void avisarError(int numero, const QString& descripcion) {
  if (zbt::ui::debugMode()) return;
  zbt::ui::message(QStringLiteral(" Número de Error: %1\r\nDescripción: %2").arg(numero).arg(descripcion));
}

}  // namespace

bool ExisteHoja(zbt::workbook::Workbook* Libro, const QString& Nombre, zbt::workbook::Sheet*& Hoja) {
  Hoja = nullptr;
  if (!Libro) return false;
  for (int i = 0; i < Libro->sheetCount(); ++i)
    if (Libro->sheet(i)->name().toUpper() == Nombre.toUpper()) {
      Hoja = Libro->sheet(i);
      return true;
    }
  return false;
}

bool RangoUsado(zbt::workbook::Sheet* Hoja, RangoCeldas& Rango) {
  if (!Hoja) {
    zbt::ui::message(QString::fromUtf8(kMensajeHojaNoValida));
    return false;
  }
  const zbt::workbook::UsedRange r = Hoja->usedRange();
  // The last row and column are inclusive, hence the -1: first row 3 with 5 rows ends at 3 + 5 - 1
  // = 7.
  Rango = {r.firstRow, r.firstRow + r.rowCount() - 1, r.firstColumn, r.firstColumn + r.columnCount() - 1};
  return true;
}

// The workbook is released on return, so the sheet pointer stays local and only the range goes
// out.
bool LeerRangoLibro(const QString& Archivo, RangoCeldas& Rango, const QString& NombreHoja) {
  QString error;
  std::unique_ptr<zbt::workbook::Workbook> libro = zbt::workbook::Workbook::open(Archivo, &error);
  zbt::workbook::Sheet* hoja = nullptr;
  return RangoLibroLeido(libro.get(), error, Rango, NombreHoja, hoja);
}

bool RangoLibroLeido(zbt::workbook::Workbook* Libro, const QString& ErrorApertura, RangoCeldas& Rango, const QString& NombreHoja,
                     zbt::workbook::Sheet*& Hoja) {
  Hoja = nullptr;
  if (!Libro) {
    avisarError(kErrorLibro, ErrorApertura);
    return false;
  }
  // A missing sheet gives false without a message here, unlike RangoHojaAbierta; the short circuit
  // keeps RangoUsado from running and leaves Rango as it was.
  return ExisteHoja(Libro, NombreHoja, Hoja) && RangoUsado(Hoja, Rango);
}

bool RangoHojaAbierta(zbt::workbook::Workbook* Libro, zbt::workbook::Sheet*& Hoja, const QString& NombreHoja,
                      RangoCeldas& Rango) {
  if (!Libro) {
    zbt::ui::message(QString::fromUtf8(kMensajeSinLibro));
    return false;
  }
  if (ExisteHoja(Libro, NombreHoja, Hoja)) return RangoUsado(Hoja, Rango);
  zbt::ui::message(QStringLiteral("No existe una hoja llamada [") + NombreHoja + u']');
  return false;
}

bool CerrarLibro(zbt::workbook::Workbook* Libro) { return Libro && Libro->save(); }
