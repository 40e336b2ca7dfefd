#pragma once
// "Cierre de Mes": the close of the active month of the active branch. The
// window runs four integrity reviews in order, each a named view listing the
// records still inconsistent; while a review lists records the user opens
// them from the grid (a double click opens the step's correction form on the
// key of column 2) and runs it again. When every review came back empty,
// "PreAprobar Documentos" pre-approves and approves the whole month with the
// month script, all or nothing on the session's data environment. With
// "Solo Revisar" ticked the user steps through the reviews by hand and the
// close is never offered. Nothing is stored: a new window reviews again.
//
// Child of the main window, opened maximised by the launcher; never a data
// window. The exit button is the default and cancel button.
#include <QWidget>
#include <array>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "platform/recordset/Recordset.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;
class RejillaEsp;

class frmCierreMes : public QWidget, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(bool EsFormDatos READ EsFormDatos)

 public:
  struct Paso {
    QString Descripcion;  // "FIN" ends the sequence
    QString Vista;
    bool Revisado = false;
    QString FormCorreccion;
    int ColumnaLink = 0;
  };

  explicit frmCierreMes(QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override;
  bool EsFormDatos() const { return false; }

  std::array<Paso, 7> PasoRevision;
  int PasoActual = 0;

  void chkSR_Click();
  void cmdMas_Click();
  void cmdMenos_Click();
  void cmdOpcion_Click();
  void cmdAprobarMes_Click();
  void cmdSalir_Click();
  // The grid in browse mode, loaded with the current result.
  void ActualizarRejilla();

  QCheckBox* chkSR() const { return chkSR_; }
  QPushButton* cmdMas() const { return cmdMas_; }
  QPushButton* cmdMenos() const { return cmdMenos_; }
  QPushButton* cmdOpcion(int) const { return cmdOpcion_; }
  QPushButton* cmdAprobarMes() const { return cmdAprobarMes_; }
  QPushButton* cmdSalir() const { return cmdSalir_; }
  RejillaEsp* RejillaDoc() const { return RejillaDoc_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Construir();
  void LlenarPasos();
  bool SoloRevisar() const;
  void PonerCaption(const QString& prefijo, int paso);
  void RevisarPaso();

  ContextoVentana contexto_;
  zbt::recordset::RecordsetPtr resultado_;
  QGroupBox* FraDoc_ = nullptr;
  RejillaEsp* RejillaDoc_ = nullptr;
  QFrame* barra_ = nullptr;
  QCheckBox* chkSR_ = nullptr;
  QPushButton* cmdMenos_ = nullptr;
  QPushButton* cmdMas_ = nullptr;
  QPushButton* cmdOpcion_ = nullptr;
  QPushButton* cmdAprobarMes_ = nullptr;
  QPushButton* cmdSalir_ = nullptr;
  bool maximizada_ = false;
};
