// The counter window's catalogue as a web page: the rows the catalogue bar
// holds, each with its product's photo (the code and ".jpg" in the photo
// folder, any letter case) scaled to 256 × 256, in a folder the user
// chooses; the page is then opened with its program.
#include <QCoreApplication>
#include <QDate>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/ZbtData.h"
#include "ZerbatSQL/counter/CatalogoHtml.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/tools/clsHtml.h"
#include "ZerbatSQL/tools/mHTML.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

namespace {

void EstiloCatalogo(clsHtml& html, const Sesion& sesion) {
  EstiloListasHtml(html);
  html.setSizeBorderTable(0);
  html.setTextHeader(sesion.NombreEmpresaActiva);
  html.setTextSubHeader(QStringLiteral(" ::: Catalogo de Productos  :::"));
  html.setTextFoother(QStringLiteral("Listado generado el dia ") +
                      zbt::vb::Format(QDate::currentDate(), QStringLiteral("Short Date")));
}

QString Pagina(const QString& carpeta) {
  return carpeta + (carpeta.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + QStringLiteral("reporte.html");
}

void Exportar(frmVentaEL& v, const Sesion& sesion, const zbt::recordset::RecordsetPtr& rs) {
  clsHtml html;
  const QString carpeta = html.BrowseForFolder(&v, QStringLiteral("seleccionar un directorio para exportar el Listview"));
  if (carpeta.isEmpty()) return;
  EscribirCatalogoHtml(sesion, rs, carpeta, &v);
  QCoreApplication::processEvents();
  html.OpenFile(Pagina(carpeta));
}

}  // namespace

bool EscribirCatalogoHtml(const Sesion& sesion, const zbt::recordset::RecordsetPtr& rs, const QString& carpeta, QWidget* dueno) {
  clsHtml html;
  EstiloCatalogo(html, sesion);
  html.setOutputPath(Pagina(carpeta));
  return html.ExportarHTML(rs, Programa().CarpetaFotos.trimmed(), dueno, 100, 256, 256, QString(), nullptr);
}

void frmVentaEL::CmdAM_Click() {
  if (Programa().EnDepuracion) return Exportar(*this, *contexto_.sesion, ZbtDataCD->RecordSet());
  try {
    Exportar(*this, *contexto_.sesion, ZbtDataCD->RecordSet());
  } catch (const zbt::vb::VbError& e) {
    zbt::ui::message(e.description(), zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical, QStringLiteral("error en botón exportar"));
  } catch (const std::exception& e) {
    zbt::ui::message(QString::fromUtf8(e.what()), zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical,
                     QStringLiteral("error en botón exportar"));
  }
}
