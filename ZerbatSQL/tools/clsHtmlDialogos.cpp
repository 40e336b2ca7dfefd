// The dialog and shell helpers of the writer, through the dialog service.
#include <QDir>

#include "ZerbatSQL/tools/FiltroArchivos.h"
#include "ZerbatSQL/tools/clsHtml.h"
#include "platform/ui/DialogService.h"

QString clsHtml::BrowseForFolder(QWidget*, const QString& sTitle) {
  QString carpeta = zbt::ui::dialogs().pickFolder(sTitle, QString());
  if (carpeta.isEmpty()) return {};
  carpeta = QDir::cleanPath(carpeta);
  return carpeta;
}

bool clsHtml::OpenFile(const QString& SpathFile) { return zbt::ui::dialogs().openWithProgram(SpathFile); }

int32_t clsHtml::ShowCommonDialogoColor(int32_t) {
  const auto c = zbt::ui::dialogs().pickColour(QColor(Qt::white));
  if (!c) return -1;
  // The byte order GetHexadecimalFromRgb reads, so the result can go straight into a colour
  // property: red 146, green 182 and blue 218 give 14333586. Colours run from 0 to 16777215, which
  // leaves -1 free to mean cancelled.
  return c->red() + c->green() * 256 + c->blue() * 65536;
}

QString clsHtml::ShowOpenFileDialog(const QString& sfilter, const QString& sTitle, const QString& sInitialDir) {
  QString filtro = FiltroDialogo(sfilter);
  // Tested after FiltroDialogo has worked on the text, so a filter that comes out blank also gets
  // this pair.
  if (filtro.trimmed().isEmpty()) filtro = QStringLiteral("Todos los archivos (*.*)|*.*");
  const auto r = zbt::ui::dialogs().openFile({sTitle, filtro, sInitialDir, QString()});
  if (r.cancelled()) return {};
  return r.path.trimmed();
}

QString clsHtml::ShowSaveFileDialog(const QString& sExtensiones, const QString& sTitle, int32_t FilterIndex) {
  const QString filtro = FiltroDialogo(sExtensiones);
  const auto r = zbt::ui::dialogs().saveFile({sTitle, filtro, QString(), QString()});
  if (r.cancelled() || r.path.trimmed().isEmpty()) return {};
  QString ruta = r.path.trimmed();
  // Only a name typed without the chosen pair's extension gets it.
  const QString extension = ExtensionDeFiltro(filtro, FilterIndex);
  // With ".html" as the pair's extension, "informe" becomes "informe.html" and "INFORME.HTML"
  // stays as typed. A pair that gives no extension leaves the name alone.
  if (!extension.isEmpty() && !ruta.endsWith(extension, Qt::CaseInsensitive)) ruta += extension;
  return ruta;
}
