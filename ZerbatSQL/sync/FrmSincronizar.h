#pragma once
// "Sincronizar Datos": the window from which the master's user exchanges
// changed rows with one node and carries out the requests that node's users
// left. It does no database work of its own: it drives a cSincro made for it
// at load on the session and data environment it is handed, and shows the
// object's progress. During a run every button is disabled and Esc asks
// whether to stop after the row in progress.
#include <QDialog>
#include <array>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class cSincro;

class FrmSincronizar : public QDialog, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit FrmSincronizar(QWidget* parent = nullptr);
  ~FrmSincronizar() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  cSincro* oSinc() const { return oSinc_.get(); }
  int IdxNodoSel = 0;
  QString GrupoActual;

  void cmbNodos_Click();
  void cmdRevSol_Click();
  void cmdMR_Click(int Index);
  void cmdExec_Click();
  void cmdSincC_Click();

  QTabWidget* SSTab1 = nullptr;
  QFrame* Frame1 = nullptr;
  QPushButton* cmdRevSol = nullptr;
  QPushButton* cmdRevInt = nullptr;
  QPushButton* cmdSincC = nullptr;
  QComboBox* cmbNodos = nullptr;
  QGroupBox* fraInformacion = nullptr;
  QLabel* lblNODO = nullptr;
  QGroupBox* fraSolicitudes = nullptr;
  QPlainTextEdit* txtReg = nullptr;
  std::array<QPushButton*, 4> cmdMR{};
  QLineEdit* txtStatus = nullptr;
  QPushButton* cmdExec = nullptr;
  std::array<QCheckBox*, 4> Check1{};
  QLabel* lblState = nullptr;
  QProgressBar* BarraProgreso = nullptr;
  QPushButton* cmdCerrar = nullptr;

 public slots:
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Construir();
  void Conectar();
  void Botones(bool activos);

  ContextoVentana contexto_;
  std::unique_ptr<cSincro> oSinc_;
};
