/*
 * Connects the synchronisation windows and commands to the shell by name. The download entries
 * call their click handler directly, while the session command goes through Modal, which asks
 * CrearVentana for the dialog by its class name.
 */
#include "ZerbatSQL/sync/RegistroSync.h"

#include <QDialog>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "ZerbatSQL/sync/Descargas.h"
#include "ZerbatSQL/sync/FrmSincronizar.h"
#include "ZerbatSQL/sync/dlgActualizar.h"
#include "ZerbatSQL/sync/dlgSincro.h"
#include "platform/ui/WindowFactory.h"

namespace {

// Shown modally on the command's session; the command ends when it closes.
void Modal(const ContextoVentana& contexto, const QString& clase) {
  QWidget* dueno = contexto.anfitrion ? contexto.anfitrion->VentanaPrincipal() : nullptr;
  // The cast gives null for no window or one that is not a QDialog, and the command then ends
  // without showing anything.
  if (auto* d = qobject_cast<QDialog*>(CrearVentana(clase, contexto, dueno))) {
    d->exec();
    delete d;
  }
}

}  // namespace

void RegistrarVentanasSync() {
  zbt::ui::registerWindow(QStringLiteral("FrmSincronizar"), [](QWidget* p) { return new FrmSincronizar(p); });
  zbt::ui::registerWindow(QStringLiteral("dlgActualizar"), [](QWidget* p) { return new dlgActualizar(p); });
  zbt::ui::registerWindow(QStringLiteral("dlgSincro"), [](QWidget* p) { return new dlgSincro(p); });
  // Each handler captures its own copy of i, so "mnuDescargas(2)" still calls
  // mnuDescargas_Click(2) after the loop has ended.
  for (int i = 0; i < 4; ++i)
    RegistrarComandoMenu(QStringLiteral("mnuDescargas(%1)").arg(i), [i](AnfitrionVentanas&) { mnuDescargas_Click(i); });
  RegistrarComandoSesion(QStringLiteral("msnuActAuto"),
                         [](const ContextoVentana& c) { Modal(c, QStringLiteral("dlgActualizar")); });
}
