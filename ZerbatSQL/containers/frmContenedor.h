#pragma once
// The container browser: containers found by the beginning of their code,
// each with its document groups in a tree; a group's documents in the list;
// the container's report, and the transfer of its shipment documents into
// transfer entries ("Trasladar" TR, "Generar" CO) with the process log shown
// at the end. One container object for the window's life, reloaded for each
// container chosen in the tree.
#include <QWidget>
#include <memory>

#include "ZerbatSQL/containers/cContenedor.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"

class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace zbt::modulo {
class cModulo;
struct cOpcion;
}  // namespace zbt::modulo

class frmContenedor : public QWidget, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit frmContenedor(QWidget* parent = nullptr);
  ~frmContenedor() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  // What the user does, also reached by the tests.
  void Buscar();
  void NodoClick(QTreeWidgetItem* nodo);
  void ListaDobleClick();
  void OpcionBarra(const QString& caption);

  QLineEdit* txtConte = nullptr;
  QToolButton* cmdBuscar = nullptr;
  QTreeWidget* tv = nullptr;
  zbt::modulo::cModulo* BarraM = nullptr;
  QTreeWidget* Lista = nullptr;
  cContenedor& Contenedor() { return *contenedor_; }

 private:
  void AgregarRaiz(int imagen);
  void Imprimir();
  void Trasladar(const QString& tipo);

  ContextoVentana contexto_;
  std::unique_ptr<cContenedor> contenedor_;
};
