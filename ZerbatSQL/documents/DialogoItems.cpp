/*
 * Runs the dialog's load once, just before it first appears.
 */
#include "ZerbatSQL/documents/DialogoItems.h"

void DialogoItems::showEvent(QShowEvent* e) {
  if (!cargado_) {
    cargado_ = true;
    Cargar();
  }
  QDialog::showEvent(e);
}
