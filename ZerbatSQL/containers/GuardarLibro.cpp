/*
 * Saves a step's workbook only when something in it changed, and passes back the path it stands at
 * afterwards, telling the user when that path is not the original one.
 */
#include "ZerbatSQL/containers/GuardarLibro.h"

#include <QFileInfo>

#include "ZerbatSQL/data/Libros.h"
#include "platform/ui/DialogService.h"
#include "platform/workbook/Workbook.h"

bool GuardarLibroPaso(zbt::workbook::Workbook& libro, const QString& archivo, QString& guardadoEn) {
  // Set first, so an unchanged workbook or a failed save still answers with the original path.
  guardadoEn = archivo;
  if (!libro.modified()) return true;
  if (!CerrarLibro(&libro)) {
    zbt::ui::message(QStringLiteral("El libro no se guardo"));
    return false;
  }
  guardadoEn = libro.savedPath();
  if (QFileInfo(guardadoEn) != QFileInfo(archivo))
    zbt::ui::message(QStringLiteral("El libro %1 no puede guardarse en su formato; se guardó como %2")
                         .arg(QFileInfo(archivo).fileName(), QFileInfo(guardadoEn).fileName()));
  return true;
}
