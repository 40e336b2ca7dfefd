/*
 * Builds three stacked group boxes, of which MostrarOpcion leaves at most one visible, and a menu
 * below that switches them. The search button and Enter only emit buscarPedido, since the panel
 * holds no document; the receiver answers by calling Buscar with one. Buscar and CargarMarcadores
 * fill their trees with nodes that carry a key and a page number, and alClicResultado turns a
 * click in either tree into paginaElegida.
 */
#include "ZbtReportes/vista/PanelIzq.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ZbtReportes/salida/cDocumento.h"
#include "platform/ui/Twips.h"

namespace zbt::report {

namespace {
constexpr int kClave = Qt::UserRole;
constexpr int kPagina = Qt::UserRole + 1;

QTreeWidget* arbol(QWidget* padre, const QString& nombre) {
  auto* t = new QTreeWidget(padre);
  t->setObjectName(nombre);
  t->setHeaderHidden(true);
  t->setColumnCount(1);
  // A click on an already selected node edits its caption; this works only because nodo also sets
  // the editable flag.
  t->setEditTriggers(QAbstractItemView::SelectedClicked);
  return t;
}

// Key and page are kept as item data, apart from the caption, so editing the text does not change
// where the node leads. The node is returned without a parent: the caller must hang it in a tree,
// which then owns it.
QTreeWidgetItem* nodo(const QString& clave, const QString& texto, int pagina) {
  auto* n = new QTreeWidgetItem(QStringList{texto});
  n->setData(0, kClave, clave);
  n->setData(0, kPagina, pagina);
  n->setFlags(n->flags() | Qt::ItemIsEditable);
  return n;
}
}  // namespace

PanelIzq::PanelIzq(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PanelIzq"));
  setFixedWidth(ui::twipsToPixels(2895));
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(2, 2, 2, 2);
  static const char* const titulos[] = {"Busqueda", "Marcadores ", "Exportar "};
  for (int i = 0; i < 3; ++i) {
    opciones_[i] = new QGroupBox(QLatin1String(titulos[i]), this);
    opciones_[i]->setObjectName(QStringLiteral("FraOpciones%1").arg(i));
    opciones_[i]->hide();
    columna->addWidget(opciones_[i], 1);
  }

  auto* busqueda = new QVBoxLayout(opciones_[0]);
  txtBusqueda_ = new QLineEdit(opciones_[0]);
  txtBusqueda_->setObjectName(QStringLiteral("TxtBusqueda"));
  cmdBuscar_ = new QPushButton(QStringLiteral("Buscar..."), opciones_[0]);
  tvBusqueda_ = arbol(opciones_[0], QStringLiteral("tvBusqueda"));
  tvBusqueda_->hide();
  busqueda->addWidget(txtBusqueda_);
  busqueda->addWidget(cmdBuscar_);
  busqueda->addWidget(tvBusqueda_, 1);
  connect(cmdBuscar_, &QPushButton::clicked, this, &PanelIzq::buscarPedido);
  connect(txtBusqueda_, &QLineEdit::returnPressed, this, &PanelIzq::buscarPedido);
  connect(tvBusqueda_, &QTreeWidget::itemClicked, this, &PanelIzq::alClicResultado);

  auto* marcadores = new QVBoxLayout(opciones_[1]);
  tvMarcadores_ = arbol(opciones_[1], QStringLiteral("tvMarcadores"));
  marcadores->addWidget(tvMarcadores_);
  connect(tvMarcadores_, &QTreeWidget::itemClicked, this, &PanelIzq::alClicResultado);

  auto* exportar = new QVBoxLayout(opciones_[2]);
  cmdOp_ = new QPushButton(QStringLiteral("Enviar..."), opciones_[2]);
  exportar->addWidget(cmdOp_);
  exportar->addStretch();

  menu_ = new QToolBar(this);
  menu_->setObjectName(QStringLiteral("ToolbarMenu"));
  menu_->setToolTip(QStringLiteral("Finaliza la vista previa"));
  menu_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Three captions do not fit across the panel: the menu stands in a column.
  menu_->setOrientation(Qt::Vertical);
  static const char* const botones[] = {"Busqueda", "Marcadores", "Exportar"};
  for (int k = 0; k < 3; ++k) {
    menu_->addAction(QLatin1String(botones[k]), this, [this, k] { MostrarOpcion(k); });
  }
  columna->addWidget(menu_);
}

void PanelIzq::MostrarOpcion(int n) {
  for (int i = 0; i < 3; ++i) {
    if (i != n) opciones_[i]->hide();
  }
  // Tested after the loop above, so an n out of range hides the three boxes and leaves
  // opcionActual_ as it was.
  if (n < 0 || n > 2) return;
  opciones_[n]->show();
  opcionActual_ = n;
  // Trimming matters because some titles are built with a trailing blank: "Marcadores " has to
  // compare equal to "MARCADORES".
  const QString titulo = opciones_[n]->title().trimmed().toUpper();
  if (titulo == QLatin1String("BUSQUEDA")) tvBusqueda_->show();
  if (titulo == QLatin1String("MARCADORES")) tvMarcadores_->show();
}

void PanelIzq::Buscar(cDocumento* doc) {
  const QString texto = txtBusqueda_->text().trimmed();
  if (doc && !texto.isEmpty() && doc->getPaginas().RsObjetos && doc->getPaginas().RsObjetos->totalFilas() > 0) {
    // The filter goes on a clone, not on the document's own list. With a blank text or no drawn
    // objects this step is skipped and the previous result, if there is one, is listed again.
    rsBusqueda_ = doc->getPaginas().RsObjetos->clone();
    rsBusqueda_->setFilter(criterioContiene(QStringLiteral("Dato"), texto));
  }
  // Leaves before clear(), so a search without hits keeps the tree as it was.
  if (!rsBusqueda_ || rsBusqueda_->count() == 0) return;
  tvBusqueda_->clear();
  auto* raiz = nodo(QStringLiteral("Root"), QStringLiteral("%1 Resultados").arg(rsBusqueda_->count()), 0);
  tvBusqueda_->addTopLevelItem(raiz);
  for (int i = 0; i < rsBusqueda_->count(); ++i) {
    const FilaObjeto& fila = rsBusqueda_->fila(i);
    raiz->addChild(nodo(QStringLiteral("R-%1").arg(i + 1), fila.Dato, fila.Pagina));
  }
  raiz->setExpanded(true);
}

void PanelIzq::CargarMarcadores(cDocumento* doc) {
  if (!doc) return;
  Marcadores& marcadores = doc->getMarcadores();
  tvMarcadores_->clear();
  auto* raiz = nodo(QStringLiteral("Root"), QStringLiteral("Hay %1 Marcadores").arg(marcadores.Count()), 0);
  tvMarcadores_->addTopLevelItem(raiz);
  // Keys are upper case, so a Parent of "cap1" finds the bookmark "Cap1". Only bookmarks already
  // passed can be found, and when a name repeats, later children hang under the last one.
  QMap<QString, QTreeWidgetItem*> porNombre;
  for (const auto& m : marcadores.items()) {
    // A parent that is not (yet) in the tree hangs the bookmark under the root.
    QTreeWidgetItem* padre = raiz;
    if (!m->Parent.isEmpty() && m->Parent != QLatin1String("0")) padre = porNombre.value(m->Parent.toUpper(), raiz);
    auto* n = nodo(m->Name, m->Descripcion, m->Page);
    padre->addChild(n);
    porNombre.insert(m->Name.toUpper(), n);
  }
  raiz->setExpanded(true);
  MostrarOpcion(1);
}

void PanelIzq::alClicResultado(QTreeWidgetItem* n) {
  // Each node carries the page of the result or bookmark it was made from, so
  // a node left from an earlier search still leads where it says.
  if (!n || n->data(0, kClave).toString().toUpper() == QLatin1String("ROOT")) return;
  emit paginaElegida(n->data(0, kPagina).toInt());
}

}  // namespace zbt::report
