#pragma once
// "Actualizaciones..." of "Importar Datos": reads the company's block
// OPCIONES_SINCRO (the remote database, its addresses on the local network,
// the wide-area network and a private network), offers those addresses and
// opens the pair of connections of an import through ZbtSincro: the company
// with the session's account, the remote database with the settings' one.
// No import is attached to "Actualizar...": it puts the engine into its
// processing state and gives the buttons back; the transaction the
// connection opened on the company is rolled back when the window closes.
#include <QDialog>
#include <QList>
#include <QPair>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class ZbtSincro;

class dlgSincro : public QDialog, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit dlgSincro(QWidget* parent = nullptr);
  ~dlgSincro() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  ZbtSincro* ms() const { return ms_.get(); }
  // The servers listed: address and label, in the order LAN, WAN, VPN.
  QList<QPair<QString, QString>> Servidores;
  QString Sucursal;
  QString PUESTO;

  void CmbIP_Click();
  void CmdConnect_Click();
  void CmdAct_Click();

  QTabWidget* SSTab1 = nullptr;
  QComboBox* CmbIP = nullptr;
  QPushButton* CmdConnect = nullptr;
  QPushButton* CmdAct = nullptr;
  QPushButton* cmdCerrar = nullptr;
  QLabel* lblState = nullptr;
  QProgressBar* BarraProgreso = nullptr;

 public slots:
  void done(int r) override;
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Construir();
  void Cargar();
  void Soltar();

  ContextoVentana contexto_;
  std::unique_ptr<ZbtSincro> ms_;
  QString grupo_;
};
