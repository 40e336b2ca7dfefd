#pragma once
// "Opciones", the approval dialog a window opens with Ctrl+F5 on the record
// it shows: approve it or revert the approval, annul it or revert the
// annulment, and ask the next synchronisation to delete the record or revert
// its approval (or deactivate such a request). The opener hands in the data
// environment through the context (ED) and sets the table, the key column
// and the key value as properties before showing it modally.
//
// The buttons are set once when the dialog is shown, from the record as it
// is then; each action reads the record again where it must, so pressing a
// button twice does no harm. "Aceptar" is the default and cancel button.
#include <QDialog>
#include <array>

#include "ZerbatSQL/accounting/AprobacionRegistro.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"

class QGroupBox;
class QPushButton;

class dlgAP : public QDialog, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(QString TablaPrincipal READ TablaPrincipal WRITE setTablaPrincipal)
  Q_PROPERTY(QString CampoLlave READ CampoLlave WRITE setCampoLlave)
  Q_PROPERTY(QString VrCampoLlave READ VrCampoLlave WRITE setVrCampoLlave)

 public:
  explicit dlgAP(QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override;

  QString TablaPrincipal() const { return registro_.Tabla; }
  void setTablaPrincipal(const QString& t) { registro_.Tabla = t; }
  QString CampoLlave() const { return registro_.CampoLlave; }
  void setCampoLlave(const QString& c) { registro_.CampoLlave = c; }
  QString VrCampoLlave() const { return registro_.Llave; }
  void setVrCampoLlave(const QString& v) { registro_.Llave = v; }

  // The buttons from the record; done once, when the dialog is first shown.
  void Cargar();

  void cmdAprobar_Click();
  void cmdDesaprobar_Click();
  void cmdAnular_Click(int Index);
  void cmdEDS_Click(int Index);

  QPushButton* cmdAprobar() const { return cmdAprobar_; }
  QPushButton* cmdDesaprobar() const { return cmdDesaprobar_; }
  QPushButton* cmdAnular(int i) const { return cmdAnular_[i]; }
  QPushButton* cmdEDS(int i) const { return cmdEDS_[i]; }
  QPushButton* Boton(int) const { return aceptar_; }
  QGroupBox* FraAnulacion() const { return fraAnulacion_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Construir();

  RegistroAprobacion registro_;
  QString tipoDoc_;
  bool cargado_ = false;
  QPushButton* cmdAprobar_ = nullptr;
  QPushButton* cmdDesaprobar_ = nullptr;
  std::array<QPushButton*, 2> cmdAnular_{};
  std::array<QPushButton*, 4> cmdEDS_{};
  QPushButton* aceptar_ = nullptr;
  QGroupBox* fraAnulacion_ = nullptr;
};
