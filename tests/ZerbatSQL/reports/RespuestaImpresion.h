#pragma once
// The user at the print dialog: once the dialog is up (it reads its variants
// first) the first format is chosen and "print" or "cancel" pressed; the
// base name the dialog offered is kept for the test.
#include <QListWidget>
#include <QTest>

#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "tests/support/VentanaModal.h"

namespace zbt::test {

class RespuestaImpresion {
 public:
  explicit RespuestaImpresion(bool imprimir)
      : usuario_(
            [this, imprimir](DlgImpresora& d) {
              base = d.NombreBase;
              d.CmbFormato->setCurrentRow(0);
              QTest::mouseClick(imprimir ? static_cast<QWidget*>(d.cmdAceptar[1]) : d.CmdCancelar, Qt::LeftButton);
            },
            20) {}
  QString base;

 private:
  AlMostrarse<DlgImpresora> usuario_;
};

}  // namespace zbt::test
