#pragma once
// A session on a scratch company (first server) and a configuration database
// on the second server (127.0.0.2 at the session's port, as the support
// address is reached): the company schema gives it menu, menup, the version
// block's definition and scripts tables and permisos_especiales; links is
// added. The version block points at it (DireccionSoporte, PuertoBD, the
// definition table names) and the per-user settings name the account it is
// reached with (section CuentasServidor), as a support workstation sets it:
// an account that may write there and nowhere else.
#include <gtest/gtest.h>

#include <memory>

#include "platform/settings/UserSettings.h"
#include "tests/support/SesionDosServidores.h"

namespace zbt::test {

class BaseConfiguracion : public SesionDosServidores {
 protected:
  void SetUp() override {
    SesionDosServidores::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AbrirOtroServidor("the configuration server", QStringLiteral("cfg"), cfg_, cfgSql_);
    if (IsSkipped() || HasFatalFailure()) return;
    cuenta_ = QStringLiteral("sop_") + cfg_->name().right(20);
    Remoto({QStringLiteral("CREATE TABLE IF NOT EXISTS links (Nombre_Programa varchar(50), Fecha date NULL, link varchar(255))")});
    if (HasFatalFailure()) return;
    CuentaRemota(*cfgSql_, cuenta_, kClave, QStringLiteral("ALL"), cfg_->name());
    if (HasFatalFailure()) return;
    const QString app = QStringLiteral("ZerbatSQL");
    const QString seccion = QStringLiteral("CuentasServidor");
    settings::SaveSetting(app, seccion, QStringLiteral("CuentaConfiguracion"), cuenta_);
    settings::SaveSetting(app, seccion, cuenta_, QStringLiteral("solo;escribe'--"));
    ValoresPrograma& p = Programa();
    p.DireccionSoporte = otro_->host;
    p.PuertoBD = QString::number(otro_->port);
    p.NombreTablaForms = QStringLiteral("forms350");
    p.NombreTablaReportes = QStringLiteral("rpts350");
    p.NombreTablaVistas = QStringLiteral("vistas350");
  }
  void Remoto(const QStringList& sentencias) {
    for (const QString& s : sentencias) ASSERT_TRUE(cfgSql_->exec(s)) << s.toStdString() << cfgSql_->error().toStdString();
  }
  QString nombreConfiguracion() const { return cfg_->name(); }

  // The password as SQL writes it (the quote doubled).
  static inline const QString kClave = QStringLiteral("solo;escribe''--");

  std::unique_ptr<CompanyDatabase> cfg_;
  std::unique_ptr<TestConnection> cfgSql_;
  QString cuenta_;
};

}  // namespace zbt::test
