#pragma once
// "Soporte Tecnico": the user root's window on the configuration database.
// Tab "Formularios" lists the form definitions for the company's type; a
// double-click writes one to FormsBD of the program folder and opens it;
// files dropped on the list are stored as definitions. Tab "Reportes" shows
// the launcher menu as a tree (modules, tabs, items) with each item's report
// definitions; a double-click on a report writes it to ReportesBD and opens
// it; dropped .ini files are stored and shown under their menu item. A form
// or report dragged onto the bin is deleted after a supervisor's
// authorisation. The window works on the connection its opener hands it (ED)
// and owns it from then on.
//
// Drags inside the window leave a marker saying where they started (the
// list, a report node or the bin), which tells a drop what it carries.
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <QWidget>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/Recordset.h"

class QPushButton;
class QTabWidget;
class QListWidget;
class QFrame;
class frmSoporte;

// The list, the tree and the bin pass their drags and drops to the window.
class VistaArrastre : public QTreeWidget {
  Q_OBJECT
 public:
  VistaArrastre(frmSoporte* ventana, QWidget* parent);

 protected:
  void startDrag(Qt::DropActions acciones) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  frmSoporte* ventana_;
};

class Papelera : public QLabel {
  Q_OBJECT
 public:
  Papelera(frmSoporte* ventana, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  frmSoporte* ventana_;
};

class frmSoporte : public QWidget, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(QObject* ED READ EDObjeto WRITE setED)

 public:
  explicit frmSoporte(QWidget* parent = nullptr);
  ~frmSoporte() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  zbt::ado::ZbtADO* ED() const { return ed_; }
  QObject* EDObjeto() const;
  void setED(QObject* ed);

  // The markers of a drag under way.
  static inline const QString kLista = QStringLiteral("LSTFORMS");
  static inline const QString kArbol = QStringLiteral("TVRPTS");
  static inline const QString kPapelera = QStringLiteral("PAPELERA");
  const QString& OrigenArrastre() const { return origen_; }
  void IniciarArrastre(const QString& origen) { origen_ = origen; }

  // The handlers, as the controls call them.
  void SstAct_Click(int pestana);
  void LstForms_DblClick();
  void LstForms_OLEDragDrop(const QStringList& archivos);
  void tv_DblClick();
  void tv_OLEDragDrop(const QStringList& archivos);
  void picPapelera_OLEDragDrop();
  void cmdExportar_Click(int Index);
  // Rebuilds the report tree from the menu of the configuration database.
  void CargarReportes();
  QTreeWidgetItem* ObtenerNodo(const QString& ClaveNodo) const;
  static QString ClaveNodo(const QTreeWidgetItem* nodo);

  QTabWidget* SstAct() const { return tabs_; }
  QTreeWidget* LstForms() const { return lista_; }
  QTreeWidget* tv() const { return arbol_; }
  QLabel* picPapelera() const { return papelera_; }
  QPushButton* cmdExportar(int i) const { return exportar_[i]; }

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Construir();
  void Cargar();
  void QuitarForm(const QString& IdKey);
  void QuitarRpt(const QString& IdKey, const QString& IdRpt);
  bool Autorizado(const QString& texto);
  bool DropInterno(const QString& propio);
  QTreeWidgetItem* AgregarNodo(QTreeWidgetItem* padre, const QString& clave, const QString& texto, int imagen,
                               const QString& etiqueta = {});
  void MostrarReporte(const QString& ID, const QString& NombreBase, const QString& Titulo, bool existia);
  QTreeWidgetItem* ItemLista(const QString& clave) const;

  ContextoVentana contexto_;
  QPointer<zbt::ado::ZbtADO> ed_;
  bool cargada_ = false;
  QString origen_;
  zbt::recordset::RecordsetPtr RsMenu_;
  QHash<QString, QTreeWidgetItem*> nodos_;
  QTabWidget* tabs_ = nullptr;
  VistaArrastre* lista_ = nullptr;
  VistaArrastre* arbol_ = nullptr;
  QListWidget* vistas_ = nullptr;
  QFrame* mantenimiento_ = nullptr;
  QPushButton* exportar_[3] = {};
  Papelera* papelera_ = nullptr;
};

void RegistrarVentanaSoporte();
