#pragma once
// The login window "Menu Principal" and, once a user has logged in, the home
// of the module launcher. It lies in the main window for the whole run and
// owns the session's data environment fmED. Two faces: the login face (user
// name, password and session date on the left panel) and the session face
// (company, user, server and logo on the left, the launcher on the right).
// Enter in the password box runs the login (SecuenciaIngreso.h); the
// launcher is built at its end (CrearMenu).
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

#include "libs/ZbtAdoDB/VigiaSentencias.h"
#include "libs/ZbtModulo/cOpcion.h"
#include "platform/mail/clsCDOmail.h"

class QLabel;
class QLineEdit;
class AnfitrionVentanas;
namespace zbt::ado {
class ZbtADO;
}
namespace zbt::app {
class cAplicacion;
class cFormulario;
}
namespace zbt::modulo {
class cModulo;
}
namespace zbt::recordset {
class Recordset;
}

class FrmMenu : public QWidget {
  Q_OBJECT
 public:
  explicit FrmMenu(QWidget* parent = nullptr);
  ~FrmMenu() override;

  // The session's data environment (a new one after "Cerrar la Sesion").
  zbt::ado::ZbtADO& fmED() const { return *fmED_; }
  // Set once a login has loaded the general parameters.
  bool Ok = false;
  // The number of module panels the launcher built.
  long CountM = 0;
  // The session's mail sender, prepared from the user's mail profile at each
  // login that finds one; HayPerfil says whether it may be used (a profile of
  // an earlier login stays in it).
  zbt::mail::clsCDOmail oMail;
  bool HayPerfil = false;

  // The session's mail: sends with the user's profile and tells the outcome
  // in the status bar; without a profile it says so and sends nothing.
  void EnviarMail(const QString& Para, const QString& Asunto, const QString& Mensaje, const QString& RutaAdjunto);

  // The exit command: leave the program, close the session or go back.
  Q_INVOKABLE void cmdSalir_Click();
  // Runs the login with what the three boxes hold (Enter in the password box).
  void Ingresar();
  // Builds the launcher from the user's rows of view "12RsMenu" and turns the
  // window to its session face.
  void CrearMenu();

  // Splits and normalises a typed date "d/m/y" (blanks and "-" count as "/"):
  // DD, MM and AAAA padded with zeros, a two-digit year in this century; Ok
  // when the result is a date.
  static void AjustarFecha(QString& fDMA, QString& DD, QString& MM, QString& AAAA, bool& Ok);

  // The workstation's date the login compares with the server's (tests set it).
  std::function<QDate()> Hoy;
  // What ends the program (the main window's end by default).
  std::function<void()> FinalizarPrograma;

  QLineEdit* txtUserName() const { return txtUserName_; }
  QLineEdit* txtPassword() const { return txtPassword_; }
  QLineEdit* txtFecha() const { return txtFecha_; }
  zbt::modulo::cModulo* Barra() const { return Barra_; }
  // Panel k (from 1) of the launcher, nullptr beyond the last.
  zbt::modulo::cModulo* ModuloN(int k) const;
  // The session's launcher rows (also the application object's FormsRS).
  std::shared_ptr<zbt::recordset::Recordset> RsMenuUsuario() const { return RsMenuUsuario_; }
  bool CaraSesion() const;
  // The watchdog over fmED's statements (60 seconds; tests scale it down).
  zbt::ado::VigiaSentencias& TmpADO() { return TmpADO_; }

  // A click on an option of a launcher panel: a form option opens the window
  // of its definition, a report option prints the report.
  void ModuloN_Click(int IndexOP, const zbt::modulo::cOpcion& Opcion);

  // The company logo: a double click, or picture files dropped on it, put a
  // new one (users of level 5 only).
  void ImgLogo_DblClick();
  void ImgLogo_Drop(const QStringList& archivos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void construir();
  void CaraIngreso();
  void MostrarCaraSesion();
  void Barra_Click(int IndexOP, const zbt::modulo::cOpcion& Opcion);
  void AbrirFormulario(zbt::app::cAplicacion& app, zbt::app::cFormulario& f, QString FormPrg, const QString& CodigoForm);
  void AbrirReporte(zbt::app::cFormulario& f, const QString& NombreRpt);
  zbt::modulo::cModulo* NuevoPanel(QWidget* padre);
  void VigilarEntorno();
  void LimpiarLanzador();
  void PrepararCorreo();
  void MostrarLogo(const QString& archivo);
  bool teclaFecha(QKeyEvent* tecla);
  bool eventoLogo(QEvent* event);
  bool flechaFecha(bool derecha);
  void focoFecha(bool entra);
  void CerrarSesion();
  void Salir();
  AnfitrionVentanas* anfitrion() const;

  std::unique_ptr<zbt::ado::ZbtADO> fmED_;
  zbt::ado::VigiaSentencias TmpADO_;
  std::shared_ptr<zbt::recordset::Recordset> RsMenuUsuario_;
  bool FirstActivate = true;
  bool ingresando_ = false;

  QWidget* PanelIzq_ = nullptr;
  QWidget* ImgInicioSesion_ = nullptr;
  QWidget* ImgServidor_ = nullptr;
  QLineEdit* txtUserName_ = nullptr;
  QLineEdit* txtPassword_ = nullptr;
  QLineEdit* txtFecha_ = nullptr;
  QLabel* txtEmpresa_ = nullptr;
  QLabel* lblUsuario_ = nullptr;
  QLabel* txtUsuario_ = nullptr;
  QLabel* TipServer_ = nullptr;
  QLabel* lblIP_ = nullptr;
  QLabel* IPserver_ = nullptr;
  QLabel* ImgLogo_ = nullptr;
  QWidget* Fondo_ = nullptr;
  zbt::modulo::cModulo* Barra_ = nullptr;
  QList<zbt::modulo::cModulo*> ModuloN_;
};
