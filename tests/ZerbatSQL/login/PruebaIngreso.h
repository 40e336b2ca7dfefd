#pragma once
// Login tests: the demo company on the test server, its server accounts
// brought in line as the program does (personal accounts with the demo
// passwords), the connection profile pointing at it, and the real login
// window, offscreen, driven by key presses. A test that also needs another
// server (the configuration server) opens it on the second server.
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "ClienteMariaDB.h"
#include "Reloj.h"
#include "SesionDosServidores.h"
#include "ZerbatSQL/basedatos/BaseDatosEmpresa.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/login/FrmMenu.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/shell/BloqueVersion.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/shell/Preferencias.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

class PruebaIngreso : public zbt::test::SesionDosServidores {
 protected:
  QString etiqueta() const override { return QStringLiteral("ing"); }
  zbt::test::CompanyDatabase::Contenido contenido() const override {
    return zbt::test::CompanyDatabase::Contenido::EmpresaDemo;
  }

  void SetUp() override {
    SesionDosServidores::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(LeerBloqueVersion());
    auto& p = Programa();
    p.ServidorBD = server_->host;
    p.PuertoBD = QString::number(server_->port);
    p.NombreBaseDatos = db_->name();
    p.TipoConexionBD = 3;
    p.ADOUsuarios = std::make_shared<zbt::ado::ZbtADO>();
    zbt::ado::ZbtADO root;
    ASSERT_TRUE(zbt::test::Conectar(root, *server_, QString()));
    QString error;
    ASSERT_TRUE(AsegurarCuentasEmpresa(root, db_->name(), [](const QString& u) { return u.toLower(); }, error,
                                       ClavesExistentes::Fijar))
        << error.toStdString();
    // The tip of the day stays closed unless a case asks for it: the cases
    // answer the windows they open themselves.
    GuardarMostrarSugerencias(false);
    ventana_ = std::make_unique<FrmMenu>();
    // The workstation agrees with the server unless a test says otherwise.
    RelojDelPuesto(*ventana_);
    ventana_->FinalizarPrograma = [this] { ++finPrograma_; };
    ventana_->resize(1024, 728);
    ventana_->show();
  }
  void TearDown() override {
    ventana_.reset();
    SesionDosServidores::TearDown();
  }

  // The program folder in the test's folder and a new application object
  // reading definitions from the database, as the launcher's clicks need.
  void AplicacionDelLanzador() {
    zbt::basic::sistemaArchivos().setRutaApp(carpeta_.path());
    Programa().NombreTablaForms = QStringLiteral("forms350");
    auto app = std::make_shared<zbt::app::cAplicacion>();
    ConectarAplicacion(*app);
    Programa().Aplicacion = app;
  }

  // The workstation's clock of a login window: the server's day, moved by
  // `dias`, read at each login (whatever the clock of the machine running
  // the test says, and the day the test began).
  void RelojDelPuesto(FrmMenu& v, int dias = 0) {
    v.Hoy = [this, dias] { return HoyEnServidor(*sql_).addDays(dias); };
  }
  // Types the three boxes and presses Enter in the password box; the date
  // box holds the workstation's day.
  void Ingresar(const QString& usuario, const QString& clave) {
    ventana_->txtUserName()->setText(usuario);
    ventana_->txtPassword()->setText(clave);
    ventana_->txtFecha()->setText(ventana_->Hoy().toString(QStringLiteral("dd/MM/yyyy")));
    QTest::keyClick(ventana_->txtPassword(), Qt::Key_Return);
  }
  // Statements run by the mariadb client on the company as a built-in
  // account, with the password the program ships for it (what a person who
  // has the program can do outside it), or as another account with its own.
  zbt::test::ResultadoHerramienta Como(const QString& cuenta, const QString& sql, const QString& clave = {}) {
    zbt::test::ServerConfig s = *server_;
    s.user = cuenta;
    s.password = clave.isEmpty() ? claveIncorporada(cuenta) : clave;
    return zbt::test::correrHerramienta(s, QStringLiteral("mariadb"), {QStringLiteral("--batch"), QStringLiteral("-D"), db_->name(),
                                                                         QStringLiteral("-e"), sql});
  }
  // One value read on the session's connection of the window.
  QString EnSesion(const QString& sql) {
    const QVariant v = ventana_->fmED().Formula(sql);
    return v.isValid() ? v.toString() : QStringLiteral("<null>");
  }

  std::unique_ptr<FrmMenu> ventana_;
  int finPrograma_ = 0;
};
