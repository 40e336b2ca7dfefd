#pragma once
// The panel "5 - Saldos Cuentas" of the master window listing accounts with
// their balances: the balance workbooks (export into a copy of a template,
// a new template from the built-in one, a template opened for editing) and
// the adjustment of the foreign-currency payables.
#include <QString>

#include "platform/recordset/Recordset.h"

class frmMaestro;

// The templates folder: "Plantillas/Balances" of the program folder.
QString CarpetaPlantillasBalance();
// Every "*.xl*" file of the folder, in any case, by name: Descripcion (the
// name without extension), Tipo, Extension and Folder (the full path).
zbt::recordset::RecordsetPtr ListaPlantillasBalance(const QString& carpeta);
// "Balance" for the first template, then "Balance" and the last two digits
// of the number of templates (3 gives Balance03, 104 Balance04).
QString NombrePlantillaPropuesto(int plantillas);

// Index 0 "Balance...", 1 "Nueva plantilla", 2 "Modificar plantilla".
void cmdBalance_Click(frmMaestro& v, int indice);
