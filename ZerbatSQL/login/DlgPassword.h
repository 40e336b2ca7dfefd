#pragma once
// "Cambiar Password": the logged-in user changes his own password. The boxes
// start empty (no digest reaches the program); "Guardar" is enabled once a
// box is typed into. The change itself is CambioClave.h.
#include <QDialog>
#include <array>

#include "ZerbatSQL/contexto/ContextoVentana.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class DlgPassword : public QDialog, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit DlgPassword(QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override;

  void CmdGuardar_Click();

  QGroupBox* Frame1 = nullptr;
  // 0 the user, 1 the new password, 2 its confirmation, 3 the current one.
  std::array<QLineEdit*, 4> TxtUser{};
  QPushButton* CmdGuardar = nullptr;
  QPushButton* CmdCancelar = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Cambio();
  void Avisar(const QString& texto);

  ContextoVentana contexto_;
  QString usuario_;
  bool cambiado_ = false;
  bool cargando_ = false;
  QString colorPrevio_;
};
