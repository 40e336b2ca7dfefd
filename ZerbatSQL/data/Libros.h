#pragma once
// The workbook helpers the import and export tools share: finding a sheet by
// name, the used range of a sheet, the used range of a sheet of a workbook
// file, the same on a workbook already open, and saving a workbook.
#include <QString>
#include <cstdint>

#include "platform/workbook/Workbook.h"

// The used range of a sheet: first and last row, first and last column
// (1 = A).
struct RangoCeldas {
  std::int32_t FilaIni = 0;
  std::int32_t FilaFin = 0;
  std::int32_t ColIni = 0;
  std::int32_t ColFin = 0;
};

inline constexpr const char* kMensajeHojaNoValida = "No se ha especificado una Hoja Valida";
inline constexpr const char* kMensajeSinLibro = "No hay un libro abierto";

// True with Hoja set to the first sheet whose name equals Nombre without
// regard to case; false with Hoja empty.
bool ExisteHoja(zbt::workbook::Workbook* Libro, const QString& Nombre, zbt::workbook::Sheet*& Hoja);

// Fills Rango from the sheet's used range. Without a sheet: "No se ha
// especificado una Hoja Valida" and false.
bool RangoUsado(zbt::workbook::Sheet* Hoja, RangoCeldas& Rango);

// Opens the workbook file just to learn the used range of its sheet
// NombreHoja (found without regard to case); false, with Rango untouched,
// when the sheet is missing. A file that cannot be read is told to the user
// (" Número de Error: ... Descripción: ...") unless the debug switch is on.
bool LeerRangoLibro(const QString& Archivo, RangoCeldas& Rango, const QString& NombreHoja);

// The same on the outcome of Workbook::open (Libro null when it failed, with
// ErrorApertura its reason), for a caller that goes on to read the sheet:
// the file is read once. Hoja receives the sheet.
bool RangoLibroLeido(zbt::workbook::Workbook* Libro, const QString& ErrorApertura, RangoCeldas& Rango, const QString& NombreHoja,
                     zbt::workbook::Sheet*& Hoja);

// The same on a workbook the caller has open; Hoja receives the sheet. Tells
// the user "No hay un libro abierto" or "No existe una hoja llamada [X]".
bool RangoHojaAbierta(zbt::workbook::Workbook* Libro, zbt::workbook::Sheet*& Hoja, const QString& NombreHoja,
                      RangoCeldas& Rango);

// Saves the workbook (an .xls or other kind not saved in place goes to an
// .xlsx beside it: Libro->savedPath()); true when saved. Shows nothing; the
// workbook stays open.
bool CerrarLibro(zbt::workbook::Workbook* Libro);
