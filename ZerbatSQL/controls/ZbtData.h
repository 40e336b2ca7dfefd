#pragma once
// The record navigator bar: steps through the rows of a recordset its host
// hands it, shows the position and the row count, jumps to a typed position,
// deletes the current item row (by the statement the documents area
// installs: an exit document's item row) and asks
// its host to add or export. Sizes are kept in twips, as the host places it.
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QRect>
#include <QWidget>
#include <array>

#include "ZerbatSQL/controls/ZbtButton.h"
#include "platform/recordset/Recordset.h"

namespace zbt::ado {
class ZbtADO;
}

class ZbtData : public QWidget {
  Q_OBJECT
 public:
  explicit ZbtData(QWidget* parent = nullptr);

  // The data environment the delete runs on and the recordset is reopened on; set by the host.
  zbt::ado::ZbtADO* ED = nullptr;

  // Lays the bar out under FactorEscala.
  void AjustarTamaño();
  // Sizes the bar to an object's width (twips) and lays it out with the larger sizes.
  void Encajar(int AnchoPadreTwips);

  zbt::recordset::RecordsetPtr RecordSet() const { return rs_; }
  // Binds the recordset; the display follows its next move.
  void setRecordSet(zbt::recordset::RecordsetPtr NuevoRS);
  float FactorEscala() const { return factor_; }
  void setFactorEscala(float f) { factor_ = f; }
  bool PermitirEliminar() const { return permitirEliminar_; }
  void setPermitirEliminar(bool v);
  bool PermitirAdicionar() const { return permitirAdicionar_; }
  void setPermitirAdicionar(bool v);
  bool PermitirImprimir() const { return permitirImprimir_; }
  void setPermitirImprimir(bool v);

  // The buttons: 0 first, 1 previous, 2 next, 3 last, 4 delete, 5 add, 6 export.
  ZbtButton* Boton(int i) const { return cmd_[i]; }
  QLineEdit* CajaPosicion() const { return txtAP_; }
  QLineEdit* CajaTotal() const { return textRC_; }
  // Places in twips: index 0-6 the buttons, 7 the position box, 8 the label, 9 the count box.
  QRect PosicionTwips(int control) const { return lugar_[control]; }
  QSize TamañoTwips() const { return tamaño_; }

  // What a press of button i does.
  void CmdMove_Click(int i);

 signals:
  void SeMovio();
  void BeforeAdd(bool& Ok);
  void AfterAdd(bool& Ok);
  void BeforeDelete(bool& Ok);
  void AfterDelete(bool& Ok);
  void SolicitarAccion(QString& Accion, bool& Ok);

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override;

 private:
  struct Medidas {
    int alto;
    int anchoBoton, altoBoton;
    int anchoCaja, altoCaja;
    int anchoEtiqueta;
    int anchoOpcional, altoOpcional;
  };
  void Distribuir(const Medidas& m);
  void Colocar(int control, int left, int top, int width, int height);
  void FijarTamaño(int anchoTwips, int altoTwips);
  void MovimientoCompleto();
  void Eliminar();
  void TeclaPosicion(int tecla, bool& tragar);
  void PedirAccion(const QString& accion);

  std::array<ZbtButton*, 7> cmd_{};
  QLineEdit* txtAP_ = nullptr;
  QLabel* lbl_ = nullptr;
  QLineEdit* textRC_ = nullptr;
  std::array<QRect, 10> lugar_{};
  QSize tamaño_{6045, 555};
  zbt::recordset::RecordsetPtr rs_;
  QMetaObject::Connection conexionRs_;
  float factor_ = 1.0f;
  bool permitirEliminar_ = false;
  bool permitirAdicionar_ = false;
  bool permitirImprimir_ = false;
};
