/*
 * Ties window class names to lambdas that build them, so the factory can make each window from its
 * name and a parent.
 */
#include "ZerbatSQL/forms/RegistroForms.h"

#include "ZerbatSQL/forms/FrmNR.h"
#include "ZerbatSQL/forms/frmCalculadora.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasForms() {
  zbt::ui::registerWindow(QStringLiteral("frmMaestro"), [](QWidget* p) { return new frmMaestro(p); });
  zbt::ui::registerWindow(QStringLiteral("frmMaestroDetalles"), [](QWidget* p) { return new frmMaestroDetalles(p); });
  // Uses the same name as the factory entry above, and passes a function of the class, so no
  // window has to exist yet.
  RegistrarConexionAdelantada(QStringLiteral("frmMaestroDetalles"), frmMaestroDetalles::SentenciaAdelantable);
  zbt::ui::registerWindow(QStringLiteral("FrmNR"), [](QWidget* p) { return new FrmNR(p); });
  zbt::ui::registerWindow(QStringLiteral("frmCalculadora"), [](QWidget* p) { return new frmCalculadora(p); });
}
