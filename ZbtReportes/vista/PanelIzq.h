#pragma once
// The left side panel of the preview: a text search over the document's
// drawn texts with its results tree, the tree of the document's bookmarks,
// and the export panel, one at a time, switched by a menu at the bottom.
#include <QGroupBox>
#include <QWidget>

#include "ZbtReportes/salida/ListaObjetos.h"

class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace zbt::report {

class cDocumento;

class PanelIzq : public QWidget {
  Q_OBJECT
 public:
  explicit PanelIzq(QWidget* parent = nullptr);

  // Shows option n (0 search, 1 bookmarks, 2 export) and hides the others;
  // any other n hides all three.
  void MostrarOpcion(int n);
  int OpcionActual() const { return opcionActual_; }

  // Searches the body list of the document for the text of TxtBusqueda.
  void Buscar(cDocumento* doc);
  // Fills the bookmarks tree from the document and switches to it.
  void CargarMarcadores(cDocumento* doc);

  QGroupBox* FraOpciones(int i) const { return opciones_[i]; }
  QLineEdit* TxtBusqueda() const { return txtBusqueda_; }
  QPushButton* CmdBuscar() const { return cmdBuscar_; }
  QPushButton* CmdOp() const { return cmdOp_; }
  QTreeWidget* tvBusqueda() const { return tvBusqueda_; }
  QTreeWidget* tvMarcadores() const { return tvMarcadores_; }
  QToolBar* ToolbarMenu() const { return menu_; }
  ListaPtr RsBusqueda() const { return rsBusqueda_; }

 signals:
  void buscarPedido();
  // A result or a bookmark leading to a page was clicked.
  void paginaElegida(int pagina);

 private:
  void alClicResultado(QTreeWidgetItem* nodo);

  QGroupBox* opciones_[3] = {};
  QLineEdit* txtBusqueda_ = nullptr;
  QPushButton* cmdBuscar_ = nullptr;
  QPushButton* cmdOp_ = nullptr;
  QTreeWidget* tvBusqueda_ = nullptr;
  QTreeWidget* tvMarcadores_ = nullptr;
  QToolBar* menu_ = nullptr;
  int opcionActual_ = 0;
  ListaPtr rsBusqueda_;
};

}  // namespace zbt::report
