#pragma once
// A scratch company database: a database with a unique name created by the
// program's own routine (the base schema and a new company's rows, or the
// demo company), dropped at the end.
#include <QString>

#include "TestDatabase.h"

namespace zbt::test {

class CompanyDatabase {
 public:
  enum class Contenido { EmpresaNueva, EmpresaDemo };

  explicit CompanyDatabase(const ServerConfig& server, const QString& tag = QStringLiteral("emp"),
                           Contenido contenido = Contenido::EmpresaNueva, int anio = 0);
  ~CompanyDatabase();
  CompanyDatabase(const CompanyDatabase&) = delete;
  CompanyDatabase& operator=(const CompanyDatabase&) = delete;

  const QString& name() const { return name_; }
  const ServerConfig& server() const { return server_; }
  bool ok() const { return ok_; }
  QString error() const { return error_; }

 private:
  ServerConfig server_;
  QString name_;
  bool ok_ = false;
  QString error_;
};

}  // namespace zbt::test

// Inside a TEST body: a company database on the test server, or skip (fail where a server is required).
#define ZBT_REQUIRE_COMPANY(var, ...)                                              \
  ZBT_REQUIRE_SERVER(var##_server);                                                \
  ::zbt::test::CompanyDatabase var(var##_server __VA_OPT__(, ) __VA_ARGS__);       \
  ASSERT_TRUE(var.ok()) << var.error().toStdString()
