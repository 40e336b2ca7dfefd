#pragma once
// A scratch company database: a database with a unique name, a copy of the
// template of its kind (a new company or the demo company, and its year)
// that the program's own routine made once on the server, dropped at the
// end. The copy is the database the routine makes, whole: its own character
// set and collation, every table with its rows, view, routine and trigger
// with the session they were made under (CopiaEmpresaTest.cpp checks it).
// The template is named after the code and texts that make it
// (CompanyDatabase.cpp), so a changed routine never leaves a suite on an
// older company.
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
  // The year of its months, period and opening month: the one it was asked
  // for, or the server's year when it was made.
  int anio() const { return anio_; }
  bool ok() const { return ok_; }
  QString error() const { return error_; }

 private:
  ServerConfig server_;
  QString name_;
  int anio_ = 0;
  bool ok_ = false;
  QString error_;
};

}  // namespace zbt::test

// Inside a TEST body: a company database on the test server, or skip (fail where a server is required).
#define ZBT_REQUIRE_COMPANY(var, ...)                                              \
  ZBT_REQUIRE_SERVER(var##_server);                                                \
  ::zbt::test::CompanyDatabase var(var##_server __VA_OPT__(, ) __VA_ARGS__);       \
  ASSERT_TRUE(var.ok()) << var.error().toStdString()
