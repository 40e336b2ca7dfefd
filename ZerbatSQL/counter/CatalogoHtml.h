#pragma once
// The counter's catalogue as a web page: "reporte.html" in carpeta with the
// company's name, the catalogue's title and the day, one row per record of
// rs, each led by its product's photo (the photo folder's code + ".jpg",
// any letter case) scaled to 256 × 256 into "imagenes" beside the page.
// True when the page was written whole; the writer tells its own failures.
#include <QString>

#include "platform/recordset/Recordset.h"

class QWidget;
class Sesion;

bool EscribirCatalogoHtml(const Sesion& sesion, const zbt::recordset::RecordsetPtr& rs, const QString& carpeta, QWidget* dueno);
