// The configuration download and the server import in the running
// program: after a real login through the login window (whose session keeps
// no password but in its connection), both connect the company with the
// session's account and the configuration database on the second server
// with the settings' read-only account, and the download writes the company.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "PruebaIngreso.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/sync/RegistroSync.h"
#include "ZerbatSQL/sync/SincMenu.h"
#include "ZerbatSQL/sync/ZbtSincro.h"
#include "ZerbatSQL/sync/dlgActualizar.h"
#include "ZerbatSQL/sync/dlgSincro.h"
#include "platform/settings/UserSettings.h"

using zbt::ui::Answer;

namespace {

class DescargaTrasIngreso : public PruebaIngreso {
 protected:
  void SetUp() override {
    PruebaIngreso::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AbrirOtroServidor("the configuration server", QStringLiteral("cfgi"), cfg_, cfgSql_);
    if (IsSkipped() || HasFatalFailure()) return;
    const QString lector = QStringLiteral("lee_") + cfg_->name().right(20);
    CuentaRemota(*cfgSql_, lector, QStringLiteral("solo;lee''--"), QStringLiteral("SELECT"), cfg_->name());
    const QString app = QStringLiteral("ZerbatSQL");
    zbt::settings::SaveSetting(app, QStringLiteral("CuentasServidor"), QStringLiteral("CuentaConfiguracion"), lector);
    zbt::settings::SaveSetting(app, QStringLiteral("CuentasServidor"), lector, QStringLiteral("solo;lee'--"));
    RegistrarVentanasSync();
    auto& p = Programa();
    p.DireccionSoporte = otro_->host;
    p.NombreTablaForms = QStringLiteral("forms350");
    p.NombreTablaReportes = QStringLiteral("rpts32");
    p.NombreTablaVistas = QStringLiteral("vistas350");
    p.NombreTablaScript = QStringLiteral("script350");
    for (const char* s : {"INSERT INTO vistas350 (ID, Titulo, vista) VALUES ('V9', 'Vista {X} [Y]', 'SELECT 1; -- ''x''')",
                          "INSERT INTO script350 (ID, Comentario, Sentencia, Pendiente) VALUES (1, 'corrido', 'SELECT 1;', 0)"})
      ASSERT_TRUE(cfgSql_->exec(QLatin1String(s))) << cfgSql_->error().toStdString();
  }

  std::unique_ptr<zbt::test::CompanyDatabase> cfg_;
  std::unique_ptr<zbt::test::TestConnection> cfgSql_;
};

TEST_F(DescargaTrasIngreso, BothWindowsConnectWithTheSessionsAccount) {
  Ingresar(QStringLiteral("GERENTE"), QStringLiteral("gerente"));
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();

  std::unique_ptr<dlgActualizar> w(qobject_cast<dlgActualizar*>(CrearVentana(QStringLiteral("dlgActualizar"), ContextoDeSesion())));
  ASSERT_TRUE(w);
  w->sm()->NombreBD_R = cfg_->name();  // the scratch configuration database
  w->show();
  QTest::mouseClick(w->CmdConnect, Qt::LeftButton);
  ASSERT_TRUE(w->CmdAct->isEnabled()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(w->sm()->Usuario_L, QStringLiteral("GERENTE"));
  // The views alone: the scratch configuration database has no menus,
  // forms or reports to give.
  for (int i : {0, 1, 2}) QTest::mouseClick(w->Chk[i], Qt::LeftButton);
  dialogos().answer(Answer::Ok, QStringLiteral("Se ha completado la Actualizacion"));
  QTest::mouseClick(w->CmdAct, Qt::LeftButton);
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT ID, Titulo, vista FROM vistas350 WHERE ID = 'V9'")),
            QStringList{QStringLiteral("V9|Vista {X} [Y]|SELECT 1; -- 'x'")});
  w.reset();

  Preparar({QStringLiteral("REPLACE INTO configuracion (Opcion, Descripcion, datos) VALUES ('OPCIONES_SINCRO', '', "
                           "'[OPCIONES_SINCRO]\r\nIP_LAN = %1\r\nBaseDatos = %2\r\n[FINSECCION]')")
                .arg(otro_->host, cfg_->name())});
  std::unique_ptr<dlgSincro> s(qobject_cast<dlgSincro*>(CrearVentana(QStringLiteral("dlgSincro"), ContextoDeSesion())));
  ASSERT_TRUE(s);
  s->show();
  QTest::mouseClick(s->CmdConnect, Qt::LeftButton);
  EXPECT_EQ(s->lblState->text(), QStringLiteral("Las conexiones se han Establecido correctamente"));
  EXPECT_TRUE(s->CmdAct->isEnabled());
  QTest::mouseClick(s->cmdCerrar, Qt::LeftButton);
}

}  // namespace
