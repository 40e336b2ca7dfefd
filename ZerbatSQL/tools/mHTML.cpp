/*
 * Exports a recordset to a web page in a folder the user picks, then opens the page.
 * ExportarRsHTML takes one clsHtml object through a fixed order: styling, folder choice, output
 * path, writing, opening. The styling comes in two layers, the look shared by list pages and this
 * export's own border and texts. A VbError raised on the way ends in a single message box.
 */
#include "mHTML.h"

#include <QCoreApplication>
#include <QDate>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/tools/clsHtml.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

void EstiloListasHtml(clsHtml& html) {
  html.setAlignFontCell(1);
  html.setAlignFontColumnHeader(1);
  html.setAlignFontHeader(0);
  html.setPictureLogoAlign(0);
  html.setBackGroundColorCell(16777215);
  html.setBackGroundColorHeader(QStringLiteral("#92B6DA"));
  html.setBackGroundColorPage(16777215);
  html.setFontColorHeader(QStringLiteral("#92B6DA"));
  html.setFontColorSubHeader(0);
  html.setFontColorCell(0);
  html.setBorderColorTable(16777215);
  html.setFontColorColumnHeader(0);
  html.setFontSizeHeader(QStringLiteral("6"));
  html.setFontSizeSubHeader(QStringLiteral("2"));
  html.setFontSizeColumnHeaders(QStringLiteral("2"));
  html.setFontSizeCell(QStringLiteral("2"));
  html.setFontNameCell(QStringLiteral("Verdana"));
  html.setFontNameHeader(QStringLiteral("Verdana"));
  html.setFontNameSubHeader(QStringLiteral("Verdana"));
}

namespace {

// The list export's own border, header and footer over the shared look.
void estiloListas(clsHtml& html, const Sesion& sesion) {
  EstiloListasHtml(html);
  html.setSizeBorderTable(1);
  html.setTextHeader(sesion.EstablecimientoActivo + QStringLiteral("\r\n"));
  html.setTextSubHeader(QStringLiteral("Cliente:  Medio de Pago: "));
  html.setTextFoother(QStringLiteral("Informe generado el dia ") +
                      zbt::vb::Format(QDate::currentDate(), QStringLiteral("Short Date")));
}

void fallaExportar(const QString& descripcion) {
  zbt::ui::message(descripcion, zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical, QStringLiteral("error en botón exportar"));
}

}  // namespace

void ExportarRsHTML(const Sesion& sesion, const zbt::recordset::RecordsetPtr& Rs, const QString&, QWidget* frm,
                    const QString& SufijoFoto, const zbt::app::cCampos* cmps) {
  try {
    clsHtml html;
    estiloListas(html, sesion);
    const QString carpeta =
        html.BrowseForFolder(frm, QStringLiteral("seleccionar un directorio para exportar el Listview"));
    // An empty path ends the export silently, before anything is written or opened.
    if (carpeta.isEmpty()) return;
    // The slash is added only when missing, so "C:/datos" and "C:/datos/" both give
    // "C:/datos/reporte.html". The file name is fixed, so exports to one folder share the same
    // path.
    html.setOutputPath(carpeta + (carpeta.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
                       QStringLiteral("reporte.html"));
    // The writer tells its own failures; the page is opened whatever it wrote.
    html.ExportarHTML(Rs, Programa().CarpetaFotos, frm, 100, 128, 128, SufijoFoto, cmps);
    // Lets pending events, such as repaints, run before the page is opened.
    QCoreApplication::processEvents();
    html.OpenFile(html.OutputPath());
  } catch (const zbt::vb::VbError& e) {
    fallaExportar(e.description());
  }
}
