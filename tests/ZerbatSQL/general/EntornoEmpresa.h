#pragma once
// The general area's tests: the shared session on a scratch company database.
#include "SesionEmpresa.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/ui/DebugMode.h"

namespace zbt::test {

class PruebaEmpresa : public SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("reg"); }
  void TearDown() override {
    ui::setDebugMode(false);
    SesionEmpresa::TearDown();
  }
};

}  // namespace zbt::test
