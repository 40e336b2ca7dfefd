#pragma once
// A scratch company database: a database with a unique name holding the
// program's whole base schema and the rows of a new company (optionally the
// demo company too), dropped at the end.
#include <QString>
#include <QStringList>

#include "TestDatabase.h"

namespace zbt::test {

class CompanyDatabase {
 public:
  enum class Contenido { SoloEsquema, EmpresaNueva, EmpresaDemo };

  explicit CompanyDatabase(const ServerConfig& server, const QString& tag = QStringLiteral("emp"),
                           Contenido contenido = Contenido::EmpresaNueva);

  const QString& name() const { return scratch_.name(); }
  const ServerConfig& server() const { return scratch_.server(); }
  bool ok() const { return ok_; }
  QString error() const { return error_; }

 private:
  bool load(TestConnection& c, const QString& texto);

  ScratchDatabase scratch_;
  bool ok_ = false;
  QString error_;
};

}  // namespace zbt::test

// Inside a TEST body: a company database on the test server, or skip (fail in CI).
#define ZBT_REQUIRE_COMPANY(var, ...)                                              \
  ZBT_REQUIRE_SERVER(var##_server);                                                \
  ::zbt::test::CompanyDatabase var(var##_server __VA_OPT__(, ) __VA_ARGS__);       \
  ASSERT_TRUE(var.ok()) << var.error().toStdString()
