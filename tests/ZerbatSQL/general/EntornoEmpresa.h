#pragma once
// A data environment on a new company's database, registered as the
// session's, with the session values put back to their start.
#include <gtest/gtest.h>

#include <memory>

#include "CompanyDatabase.h"
#include "EntornoPrueba.h"
#include "ZerbatSQL/data/EntornoSesion.h"
#include "ZerbatSQL/shell/Globales.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/ui/DebugMode.h"

namespace zbt::test {

class PruebaEmpresa : public ::testing::Test {
 protected:
  void SetUp() override {
    scriptedDialogs().reset();
    ReiniciarGlobales();
    server_ = serverConfig();
    if (!server_) {
      if (runningInCi()) FAIL() << "no test server";
      GTEST_SKIP() << "no test server";
    }
    empresa_ = std::make_unique<CompanyDatabase>(*server_, QStringLiteral("reg"));
    ASSERT_TRUE(empresa_->ok()) << empresa_->error().toStdString();
    ASSERT_TRUE(Conectar(ed_, *server_, empresa_->name())) << ed_.LastErrorDesc().toStdString();
    data::RegistrarEntornoSesion(&ed_);
  }
  void TearDown() override {
    data::RegistrarEntornoSesion(nullptr);
    ui::setDebugMode(false);
    EXPECT_FALSE(scriptedDialogs().pending());
  }
  // A second environment on the same company database.
  std::unique_ptr<ado::ZbtADO> OtroEntorno() {
    auto ed = std::make_unique<ado::ZbtADO>();
    EXPECT_TRUE(Conectar(*ed, *server_, empresa_->name()));
    return ed;
  }
  QString Valor(const QString& sql) {
    const QVariant v = ed_.Formula(sql);
    return v.isValid() ? v.toString() : QStringLiteral("<null>");
  }

  std::optional<ServerConfig> server_;
  std::unique_ptr<CompanyDatabase> empresa_;
  ado::ZbtADO ed_;
};

}  // namespace zbt::test
