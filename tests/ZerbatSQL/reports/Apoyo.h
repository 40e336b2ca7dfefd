#pragma once
// What the report generation tests share: a window host carrying a report
// control, the report folder of a scratch program folder, the preview's
// texts and the words of a printed PDF.
#include <QList>
#include <QMdiSubWindow>
#include <QString>

#include "ZbtReportes/control/ZbtPrinterCOM.h"
#include "tests/support/AnfitrionNulo.h"

namespace zbt::test {

class AnfitrionPrueba : public AnfitrionNulo {
 public:
  zbt::report::ZbtPrinterCOM control;
  QObject* ZbtPrinterCOM1() const override { return const_cast<zbt::report::ZbtPrinterCOM*>(&control); }
};

}  // namespace zbt::test
