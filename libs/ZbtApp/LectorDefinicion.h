#pragma once
// Reads a form-definition text (sections [GENERAL], [SECCION1], [SECCION2],
// [ITEMS], [SUBTOTALES], [SQLDEF], [SCRIPT]; "Key = value" lines; field and
// subtotal tables under a "DefCmp" header) into the model. Refusals are told
// to the user here; the result is then nothing.
#include <QString>

#include "libs/ZbtApp/cFormulario.h"

namespace zbt::app {

cFormularioPtr LeerDefinicionTexto(const QString& texto, const QString& CodForm);
// The file read as UTF-8 or Windows-1252; nothing when it cannot be read.
cFormularioPtr LeerDefinicionArchivo(const QString& ruta, const QString& CodForm);
// The program's resource of type "FORMS" + module and the given name.
cFormularioPtr LeerDefinicionRecurso(const QString& tipo, const QString& nombre, const QString& CodForm);

// The subtotal rows of a table read key by key; false when the user chose to
// leave ("Salir") after a row that could not be read.
bool leerSubTotales(cFormulario& f, const std::function<QString(int fila, const QString& columna)>& celda,
                    int filas);

}  // namespace zbt::app
