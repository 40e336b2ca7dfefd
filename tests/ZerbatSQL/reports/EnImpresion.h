#pragma once
// Drives the print options that the code under test opens modally: once they
// show, the chosen button runs (the PDF printer, or Cancel).
#include <QTest>

#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "tests/support/VentanaModal.h"

namespace zbt::test {

class EnImpresion {
 public:
  explicit EnImpresion(bool imprimir)
      : usuario_([this, imprimir](DlgImpresora& d) {
          mostrada = true;
          QTest::mouseClick(imprimir ? static_cast<QWidget*>(d.cmdAceptar[2]) : d.CmdCancelar, Qt::LeftButton);
        }) {}
  bool mostrada = false;

 private:
  AlMostrarse<DlgImpresora> usuario_;
};

}  // namespace zbt::test
