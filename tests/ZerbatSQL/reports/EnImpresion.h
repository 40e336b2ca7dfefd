#pragma once
// Drives the print options that the code under test opens modally: once they
// show, the chosen button runs (the PDF printer, or Cancel).
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/reports/DlgImpresora.h"

namespace zbt::test {

class EnImpresion {
 public:
  explicit EnImpresion(bool imprimir) {
    reloj_.setInterval(5);
    QObject::connect(&reloj_, &QTimer::timeout, [this, imprimir] {
      auto* d = qobject_cast<DlgImpresora*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      reloj_.stop();
      mostrada = true;
      QTest::mouseClick(imprimir ? static_cast<QWidget*>(d->cmdAceptar[2]) : d->CmdCancelar, Qt::LeftButton);
    });
    reloj_.start();
  }
  bool mostrada = false;

 private:
  QTimer reloj_;
};

}  // namespace zbt::test
