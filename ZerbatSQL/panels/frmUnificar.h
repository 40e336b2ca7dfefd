#pragma once
// "Combinar Codigos": the same product or third party entered under two
// codes is merged, the wrong code into the correct one. Products merge by
// the script "12CombinarProductos" in one transaction (items, stock summed
// per point and month, costs, prices and the per-product tables; a snapshot
// of both in productos_combinados); third parties by the server's procedure
// CambiarCliente, all or nothing as well.
//
// Child of the main window, opened maximised by the launcher; not a data
// window. Each opening keeps productos_combinados' columns up to date. The
// exit button is the cancel button; Enter in a code box moves on.
#include <QWidget>

#include "ZerbatSQL/contexto/ContextoVentana.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace zbt::ado {
class ZbtADO;
}

class frmUnificar : public QWidget, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(bool EsFormDatos READ EsFormDatos)

 public:
  explicit frmUnificar(QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override;
  bool EsFormDatos() const { return false; }

  void List1_Click();
  void Cmd1_Click();
  void Cmd2_Click();
  void cmdUnificar_Click();
  void cmdSalir_Click();

  QComboBox* List1 = nullptr;
  QGroupBox* FrameIzq = nullptr;
  QGroupBox* FrameDer = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QPushButton* Cmd1 = nullptr;
  QPushButton* Cmd2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* cmdUnificar = nullptr;
  QPushButton* cmdSalir = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Construir();
  void Buscar(QLineEdit* texto, QLabel* descripcion);
  void UnificarProductos();
  void UnificarTerceros();
  zbt::ado::ZbtADO* ED() const;

  ContextoVentana contexto_;
  QFrame* Picture1 = nullptr;
  bool maximizada_ = false;
};

// The upkeep of productos_combinados each opening does: PrecioVenta05 and
// IdComb added when missing, a numeric Sinc turned into char(1). Answers
// the failures' texts one after another ("" when all went well or the
// table cannot be read).
QString MantenerProductosCombinados(zbt::ado::ZbtADO& ed);
