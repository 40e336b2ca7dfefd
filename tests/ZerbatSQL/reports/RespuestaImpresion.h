#pragma once
// The user at the print dialog: once the dialog is up (it reads its variants
// first) the first format is chosen and "print" or "cancel" pressed; the
// base name the dialog offered is kept for the test.
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/reports/DlgImpresora.h"

namespace zbt::test {

class RespuestaImpresion {
 public:
  explicit RespuestaImpresion(bool imprimir) {
    usuario_.setInterval(20);
    QObject::connect(&usuario_, &QTimer::timeout, [this, imprimir] {
      auto* d = qobject_cast<DlgImpresora*>(QApplication::activeModalWidget());
      if (!d) return;
      usuario_.stop();
      base = d->NombreBase;
      d->CmbFormato->setCurrentRow(0);
      QTest::mouseClick(imprimir ? static_cast<QWidget*>(d->cmdAceptar[1]) : d->CmdCancelar, Qt::LeftButton);
    });
    usuario_.start();
  }
  QString base;

 private:
  QTimer usuario_;
};

}  // namespace zbt::test
