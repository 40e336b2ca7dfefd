/*
 * Asks for a path through the save dialog, asks a second time if that file exists, then settles
 * the ending on the last answer.
 */
#include "ZerbatSQL/general/DestinoLibro.h"

#include <QDir>
#include <QFileInfo>

#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "platform/ui/DialogService.h"

QString ElegirDestinoLibro(const QString& titulo, const QString& propuesto) {
  const QString carpeta = QDir(RutaApp()).filePath(QStringLiteral("Excel"));
  // Both dialogs share this request, so the second opens with the same folder and proposed name.
  const zbt::ui::FileRequest pedido{titulo, QStringLiteral("Excel 2007-2010 (*.xlsx)|*.xlsx"), carpeta, propuesto};
  zbt::ui::FileResult r = zbt::ui::dialogs().saveFile(pedido);
  if (r.cancelled() || r.path.isEmpty()) return {};
  if (QFileInfo::exists(r.path)) {
    zbt::ui::message(QStringLiteral("Ya existe otro archivo con el mismo nombre, por favor elija otro nombre."), zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::Information, QStringLiteral("Ya existe el archivo"));
    r = zbt::ui::dialogs().saveFile(pedido);
    if (r.cancelled() || r.path.isEmpty()) return {};
  }
  const QFileInfo info(r.path);
  if (info.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) return r.path;
  // Only the last ending is replaced: "ventas.enero.xls" becomes "ventas.enero.xlsx", while
  // "ventas.XLSX" was already returned unchanged above.
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".xlsx"));
}
