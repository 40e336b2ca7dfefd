/*
 * Registers a factory under the dialog's class name; each call builds a new dialog.
 */
#include "ZerbatSQL/reports/RegistroReportes.h"

#include "ZerbatSQL/reports/DlgImpresora.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasReportes() {
  zbt::ui::registerWindow(QStringLiteral("DlgImpresora"), [](QWidget* p) { return new DlgImpresora(p); });
}
