#pragma once
// "Actualizaciones...": brings the company database up to date from the
// configuration server: the menus and forms offered for the company's type,
// the special permissions, the form, report and view definitions, and the
// SQL scripts, of which the pending ones then run once a level-5 user has
// seen them and confirmed.
//
// The configuration server is read with the account of the settings
// (section CuentasServidor; the guest by default), which needs nothing but
// reading; the company is written with the session's own account. The
// structure a download needs is made before its first transaction (DDL would
// commit it); menus and definitions are one transaction, the scripts table a
// second, and a copy that fails, is stopped with Esc or loses its
// connection rolls its transaction back.
#include <QDialog>
#include <array>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"

class CopiaTablas;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class Sesion;
class SincMenu;

// The account the configuration server and an import's remote server are
// read with: key "CuentaConfiguracion" of section "CuentasServidor" (the
// guest when unset), with the password its built-in account keeps there, or
// the key of that account's name for any other.
struct CuentaRemota {
  QString usuario;
  QString clave;
};
CuentaRemota CuentaServidorRemoto();

// The two sides of a copy from another server: the company (the session's
// server and database) with the account and password of the session's
// connection, the remote database with the account above, at the profile's
// port when it names one (else the session connection's). The remote host
// is the caller's.
void CuentasDeCopia(CopiaTablas& copia, const Sesion& sesion, const QString& baseRemota);

class dlgActualizar : public QDialog, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit dlgActualizar(QWidget* parent = nullptr);
  ~dlgActualizar() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  SincMenu* sm() const { return sm_.get(); }

  void CmdConnect_Click();
  void CmdAct_Click();

  QTabWidget* SSTab1 = nullptr;
  std::array<QCheckBox*, 5> Chk{};
  QPushButton* CmdConnect = nullptr;
  QPushButton* CmdAct = nullptr;
  QPushButton* cmdCerrar = nullptr;
  QLabel* lblState = nullptr;
  QProgressBar* BarraProgreso = nullptr;

 public slots:
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Construir();
  bool Descargar();
  bool Menus();
  void Deshacer();

  ContextoVentana contexto_;
  std::unique_ptr<SincMenu> sm_;
  QString grupo_;
  bool corriendo_ = false;
};
