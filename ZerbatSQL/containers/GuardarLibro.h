#pragma once
// Saving a workbook a step has changed: in place, or an .xls as an .xlsx
// beside it (the user is told). A failed save says "El libro no se guardo".
#include <QString>

namespace zbt::workbook {
class Workbook;
}

// True when saved or when nothing changed; guardadoEn receives the file the
// workbook now stands in.
bool GuardarLibroPaso(zbt::workbook::Workbook& libro, const QString& archivo, QString& guardadoEn);
