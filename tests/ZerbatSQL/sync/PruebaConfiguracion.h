#pragma once
// The company (the session's scratch database on the first server) and a
// configuration database on the second server (127.0.0.2 at the same port),
// read through an account that may only read it, as the guest reads the
// configuration server.
#include <gtest/gtest.h>

#include <memory>

#include "ZerbatSQL/sync/CopiaTablas.h"
#include "tests/support/SesionDosServidores.h"

namespace zbt::test {

class PruebaConfiguracion : public SesionDosServidores {
 protected:
  QString etiqueta() const override { return QStringLiteral("descl"); }

  void SetUp() override {
    SesionDosServidores::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AbrirOtroServidor("the configuration server", QStringLiteral("descr"), cfg_, cfgSql_);
    if (IsSkipped() || HasFatalFailure()) return;
    lector_ = QStringLiteral("lee_") + cfg_->name().right(20);
    CuentaRemota(*cfgSql_, lector_, QStringLiteral("solo;lee''--"), QStringLiteral("SELECT"), cfg_->name());
  }

  // The same statements on the company and on the configuration database.
  void Ambos(const QStringList& sentencias) {
    Preparar(sentencias);
    for (const QString& s : sentencias) ASSERT_TRUE(cfgSql_->exec(s)) << s.toStdString();
  }
  void Remoto(const QStringList& sentencias) {
    for (const QString& s : sentencias) ASSERT_TRUE(cfgSql_->exec(s)) << s.toStdString() << cfgSql_->error().toStdString();
  }

  // An engine on both sides: the company with the session's account, the
  // configuration database with the read-only one.
  template <class Motor>
  std::unique_ptr<Motor> Conectado() {
    auto m = std::make_unique<Motor>();
    m->Host_L = server_->host;
    m->NombreBD_L = db_->name();
    m->Usuario_L = server_->user;
    m->PassWord_L = server_->password;
    m->Host_R = otro_->host;
    m->NombreBD_R = cfg_->name();
    m->Usuario_R = lector_;
    m->PassWord_R = QStringLiteral("solo;lee'--");
    m->Puerto = QString::number(server_->port);
    EXPECT_TRUE(m->Conectar()) << m->EntornoDatosR().LastErrorDesc().toStdString();
    return m;
  }

  std::unique_ptr<CompanyDatabase> cfg_;
  std::unique_ptr<TestConnection> cfgSql_;
  QString lector_;
};

}  // namespace zbt::test
