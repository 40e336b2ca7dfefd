#pragma once
// The real program on a fresh demo company: the program folder holding the
// connection profile of the test server, the windows of every area
// registered as the start-up registers them, the main window loaded and
// shown with its login window inside, the company's server accounts in line.
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <functional>
#include <memory>

#include "Reloj.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/basedatos/BaseDatosEmpresa.h"
#include "ZerbatSQL/login/FrmMenu.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/login/ImpresionMenu.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/Preferencias.h"
#include "ZerbatSQL/shell/Principal.h"
#include "platform/settings/IniFile.h"
#include "tests/support/Teclear.h"
#include "tests/support/VentanaModal.h"

namespace zbt::test {

class ProgramaDemo : public SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("prg"); }
  CompanyDatabase::Contenido contenido() const override { return CompanyDatabase::Contenido::EmpresaDemo; }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    FijarRutaApp(carpeta_.filePath(QStringLiteral("ZerbatSQL")));
    const QString ini = QDir(RutaApp()).filePath(QStringLiteral("vbZerbatMnu.ini"));
    const std::pair<const char*, std::pair<const char*, QString>> perfil[] = {
        {"CONEXION", {"TipoBD", "MYSQL50"}},       {"CN1", {"Comentario", "Pruebas"}},
        {"CN1", {"Host", server_->host}},          {"CN1", {"Puerto", QString::number(server_->port)}},
        {"CN1", {"BaseDatos", db_->name()}},       {"CN1", {"AÑO", "0000"}}};
    for (const auto& [seccion, par] : perfil)
      zbt::settings::EscribirINI(ini, QString::fromLatin1(seccion), QString::fromUtf8(par.first), par.second);
    GuardarMostrarSugerencias(false);
    zbt::ado::ZbtADO root;
    ASSERT_TRUE(Conectar(root, *server_, QString()));
    QString error;
    ASSERT_TRUE(AsegurarCuentasEmpresa(root, db_->name(), [](const QString& u) { return u.toLower(); }, error,
                                       ClavesExistentes::Fijar))
        << error.toStdString();
    RegistrarAreas();
    // A report option hands its data to the print step; the demo's own
    // printing is tested where it is built.
    InstalarImpresionMenu([this](const ContextoVentana&, const QString& base, const zbt::recordset::RecordsetPtr& datos) {
      impresos_ << base;
      datosImpresos_ = datos;
    });
    principal_ = std::make_unique<Principal>();
    ASSERT_TRUE(principal_->Cargar()) << Textos().join(" | ").toStdString();
    principal_->resize(1280, 800);
    principal_->show();
    // The workstation's clock agrees with the server's, whatever the clock
    // of the machine running the test says (a test may say otherwise).
    if (FrmMenu* m = Menu()) m->Hoy = [this] { return HoyEnServidor(*sql_); };
  }
  void TearDown() override {
    principal_.reset();
    InstalarImpresionMenu({});
    SesionEmpresa::TearDown();
  }

  // The login window inside the main window, typed into as the user does.
  FrmMenu* Menu() const { return qobject_cast<FrmMenu*>(principal_->FrmMenu()); }
  // The session's date is the workstation's day, as its box shows it.
  void Entrar(const QString& usuario) {
    FrmMenu* m = Menu();
    ASSERT_TRUE(m) << "the login window is the real one";
    m->txtUserName()->setText(usuario);
    m->txtPassword()->setText(usuario.toLower());
    m->txtFecha()->setText(m->Hoy().toString(QStringLiteral("dd/MM/yyyy")));
    QTest::keyClick(m->txtPassword(), Qt::Key_Return);
    ASSERT_TRUE(m->Ok) << Textos().join(" | ").toStdString();
  }
  // The child windows of the main window's desktop.
  QList<QWidget*> Hijas() const {
    QList<QWidget*> h;
    for (QMdiSubWindow* s : principal_->Escritorio()->subWindowList())
      if (s->widget()) h << s->widget();
    return h;
  }

  // "Cerrar Año" from the main window's menu: GERENTE types into the
  // authorisation dialog the new year's database and every phase, and
  // clicks "Aceptar" (antesDeAceptar sees the dialog filled in first).
  // Whether the dialog was shown.
  bool CerrarAnioComoGerente(const QString& destino, const std::function<void(dlgAutorizar&)>& antesDeAceptar = {}) {
    AlMostrarse<dlgAutorizar> autoriza([&](dlgAutorizar& d) {
      ASSERT_EQ(d.TxtValor.size(), 8);
      Teclear(d.TxtValor[2], destino);
      for (int i = 3; i < 8; ++i) Teclear(d.TxtValor[i], QStringLiteral("SI"));
      Teclear(d.txtUserName, QStringLiteral("GERENTE"));
      Teclear(d.txtPassword, QStringLiteral("gerente"));
      if (antesDeAceptar) antesDeAceptar(d);
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    principal_->Menu(QStringLiteral("mnuEstructura"))->trigger();
    return autoriza.mostrada();
  }

  std::unique_ptr<Principal> principal_;
  QStringList impresos_;
  zbt::recordset::RecordsetPtr datosImpresos_;
};

}  // namespace zbt::test
