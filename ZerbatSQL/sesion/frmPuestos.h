#pragma once
// The window where the user switches the session's workstation: the list of
// workstations, the session's month, date and database, and the chosen
// workstation's name in large letters. Leaving with another workstation
// chosen asks, then reloads the workstation and what hangs from it.
#include <QWidget>
#include <cstdint>

#include "ZerbatSQL/contexto/ContextoVentana.h"

class QLabel;
class QListWidget;
class QPushButton;

class frmPuestos : public QWidget, public VentanaDeSesion {
  Q_OBJECT
  // The window shows no data of the working month.
  Q_PROPERTY(bool EsFormDatos MEMBER EsFormDatos)
 public:
  explicit frmPuestos(QWidget* parent = nullptr);
  ~frmPuestos() override;
  // The session whose workstation it switches: its month, date and list.
  void RecibirContexto(const ContextoVentana& contexto) override;

  bool EsFormDatos = false;

  QListWidget* ListPuestos() const { return ListPuestos_; }
  QLabel* lblPuesto() const { return lblPuesto_; }
  QLabel* lblInfo(int i) const { return lblInfo_[i]; }
  // The exit button (also Enter and Esc).
  void cmdSalir_Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void cargarLista();
  void elegir(int fila);

  QListWidget* ListPuestos_ = nullptr;
  QLabel* lblInfo_[3] = {};
  QLabel* lblPuesto_ = nullptr;
  QPushButton* cmdSalir_ = nullptr;
  QWidget* marcoInfo_ = nullptr;
  std::uint8_t puestoInicial_ = 0;
  std::uint8_t puestoElegido_ = 0;
  QString nombreElegido_;
  ContextoVentana contexto_;
};
