#pragma once
// The program's one-call export of a data set to a web page: asks the folder,
// writes "reporte.html" there with the fixed styling of the program's lists
// and 128 × 128 thumbnails from the photo folder, and opens it.
#include <QString>

#include "platform/recordset/Recordset.h"

class QWidget;
class Sesion;
class clsHtml;
namespace zbt::app {
class cCampos;
}

// Rs: its first field is the product code that names the photos and fills
// the first column. CampoClave is the caller's name for it (not used).
// SufijoFoto follows the code in photo names. cmps, when given, chooses and
// titles the columns. The header shows the session's establishment.
void ExportarRsHTML(const Sesion& sesion, const zbt::recordset::RecordsetPtr& Rs, const QString& CampoClave,
                    QWidget* frm, const QString& SufijoFoto, const zbt::app::cCampos* cmps);

// The look every list page shares: white page and rows, the header in the
// program's blue, black Verdana text, centred cells and titles. Border,
// header texts and footer are each page's own.
void EstiloListasHtml(clsHtml& html);
