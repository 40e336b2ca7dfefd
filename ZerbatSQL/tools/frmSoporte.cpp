/*
 * Maintains forms and reports kept in a support database: files dropped on a view are imported, a
 * double click exports an item and opens it, and an item dropped on the bin is deleted after
 * authorization. Drags inside the window carry no data of use; the source records its name in
 * origen_, and the drop handlers decide by that name. The report tree is built from the menu rows
 * in RsMenu_, with nodos_ finding each node by its key. The context and the connection, through
 * setED, must be in place before the first show, because the forms are loaded then and just once.
 */
#include "ZerbatSQL/tools/frmSoporte.h"

#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Recursos.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/tools/DefinicionesSoporte.h"
#include "ZerbatSQL/tools/SoporteTecnico.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/IconosEstandar.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowFactory.h"

using zbt::ado::NombreSQL;
using zbt::ado::ValorSQL;
using zbt::ui::twipsToPixels;

namespace {

// Data role of an item's key: the form code in the list, the unique node key in the tree.
constexpr int kClave = Qt::UserRole;
// Data role of a node's tag. Nodes of stored reports carry kEtiquetaReporte, and deleting or
// exporting from the tree requires it.
constexpr int kEtiqueta = Qt::UserRole + 1;
const QString kEtiquetaReporte = QStringLiteral("RPT");

// Keeps local files alone; a drag that began in this window carries plain text and so yields an
// empty list.
QStringList Archivos(const QMimeData* datos) {
  QStringList rutas;
  for (const QUrl& u : datos->urls())
    if (u.isLocalFile()) rutas << u.toLocalFile();
  return rutas;
}

QString TablaForms() { return Programa().NombreTablaForms; }
QString TablaReportes() { return Programa().NombreTablaReportes; }

}  // namespace

// --- the controls ----------------------------------------------------------

VistaArrastre::VistaArrastre(frmSoporte* ventana, QWidget* parent) : QTreeWidget(parent), ventana_(ventana) {
  setDragEnabled(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(false);
  setDragDropMode(QAbstractItemView::DragDrop);
}

// Replaces Qt's own startDrag, which would remove the dragged row after a move; here a row goes
// away only once its deletion has succeeded.
void VistaArrastre::startDrag(Qt::DropActions acciones) {
  QTreeWidgetItem* item = currentItem();
  if (!item) return;
  // Both views share this class, so the source is told by comparing with the window's list. A tree
  // node that is no report sets an empty origin, which the bin ignores.
  const bool esLista = this == ventana_->LstForms();
  if (esLista)
    ventana_->IniciarArrastre(frmSoporte::kLista);
  else
    ventana_->IniciarArrastre(item->data(0, kEtiqueta).toString().compare(kEtiquetaReporte, Qt::CaseInsensitive) == 0
                                  ? frmSoporte::kArbol
                                  : QString());
  auto* drag = new QDrag(this);
  auto* datos = new QMimeData;
  datos->setText(item->text(0));
  drag->setMimeData(datos);
  // exec returns after the drop was handled, so the origin has to be recorded before this call.
  drag->exec(acciones | Qt::MoveAction);
}

// Everything is accepted while hovering; what the drop means is decided by the window's handler.
void VistaArrastre::dragEnterEvent(QDragEnterEvent* e) { e->acceptProposedAction(); }
void VistaArrastre::dragMoveEvent(QDragMoveEvent* e) { e->acceptProposedAction(); }

void VistaArrastre::dropEvent(QDropEvent* e) {
  e->acceptProposedAction();
  const QStringList archivos = Archivos(e->mimeData());
  if (this == ventana_->LstForms())
    ventana_->LstForms_OLEDragDrop(archivos);
  else
    ventana_->tv_OLEDragDrop(archivos);
}

Papelera::Papelera(frmSoporte* ventana, QWidget* parent) : QLabel(parent), ventana_(ventana) {
  setAcceptDrops(true);
  setPixmap(zbt::ui::iconoEstandar(this, QStyle::SP_TrashIcon).pixmap(48, 48));
  setToolTip(QStringLiteral("Papelera"));
}

// The drag starts on the press itself, without waiting for the mouse to move. Dropped back on the
// bin it does nothing, since picPapelera_OLEDragDrop has no case for that origin.
void Papelera::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  ventana_->IniciarArrastre(frmSoporte::kPapelera);
  auto* drag = new QDrag(this);
  auto* datos = new QMimeData;
  datos->setText(frmSoporte::kPapelera);
  drag->setMimeData(datos);
  drag->setPixmap(pixmap());
  drag->exec(Qt::MoveAction);
}

void Papelera::dragEnterEvent(QDragEnterEvent* e) { e->acceptProposedAction(); }

void Papelera::dropEvent(QDropEvent* e) {
  e->acceptProposedAction();
  ventana_->picPapelera_OLEDragDrop();
}

// --- the window ------------------------------------------------------------

frmSoporte::frmSoporte(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmSoporte"));
  setWindowTitle(QStringLiteral("Soporte Tecnico"));
  Construir();
}

frmSoporte::~frmSoporte() = default;

void frmSoporte::RecibirContexto(const ContextoVentana& contexto) { contexto_ = contexto; }

QObject* frmSoporte::EDObjeto() const { return ed_.data(); }

// An object that is not a ZbtADO leaves the window without a connection. The window adopts a
// connection that has no parent and later deletes it when replaced; one with another parent stays
// with its owner.
void frmSoporte::setED(QObject* ed) {
  auto* nuevo = qobject_cast<zbt::ado::ZbtADO*>(ed);
  if (ed_ && ed_ != nuevo && ed_->parent() == this) ed_->deleteLater();
  ed_ = nuevo;
  if (ed_ && !ed_->parent()) ed_->setParent(this);
}

// The order of the addTab calls fixes the tab numbers that SstAct_Click relies on: 1 is the report
// tree and 3 the buttons.
void frmSoporte::Construir() {
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("SstAct"));
  lista_ = new VistaArrastre(this, nullptr);
  lista_->setObjectName(QStringLiteral("LstForms"));
  lista_->setRootIsDecorated(false);
  lista_->setHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("Titulo"), QStringLiteral("Fecha"),
                           QStringLiteral("Nota")});
  lista_->setSelectionMode(QAbstractItemView::SingleSelection);
  arbol_ = new VistaArrastre(this, nullptr);
  arbol_->setObjectName(QStringLiteral("tv"));
  arbol_->setHeaderHidden(true);
  // Node texts may be edited in place; what is typed is not stored.
  arbol_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  vistas_ = new QListWidget;
  vistas_->setObjectName(QStringLiteral("ListVistas"));
  mantenimiento_ = new QFrame;
  mantenimiento_->setObjectName(QStringLiteral("fraMantenimiento"));
  auto* botones = new QVBoxLayout(mantenimiento_);
  const char* const textos[] = {"Exportar << forms >> del Archivo de recursos",
                                "Exportar << vistas >> del Archivo de recursos",
                                "Exportar << Carpeta/Item >> del Archivo de recursos"};
  for (int i = 0; i < 3; ++i) {
    exportar_[i] = new QPushButton(QString::fromUtf8(textos[i]), mantenimiento_);
    exportar_[i]->setObjectName(QStringLiteral("cmdExportar(%1)").arg(i));
    // The index is captured by value and selects the branch in cmdExportar_Click, so the order of
    // textos must match the branches there.
    connect(exportar_[i], &QPushButton::clicked, this, [this, i] { cmdExportar_Click(i); });
    botones->addWidget(exportar_[i]);
  }
  botones->addStretch();
  tabs_->addTab(lista_, QStringLiteral("Formularios"));
  tabs_->addTab(arbol_, QStringLiteral("Reportes"));
  tabs_->addTab(vistas_, QStringLiteral("Vistas"));
  tabs_->addTab(mantenimiento_, QStringLiteral("&Archivo de Recursos"));
  // A child of the window rather than of a tab, so it floats over whichever tab is open and must
  // be raised above it.
  papelera_ = new Papelera(this, this);
  papelera_->setObjectName(QStringLiteral("picPapelera"));
  papelera_->resize(52, 52);
  // Connected once the tabs and the bin exist, because adding the first tab already emits
  // currentChanged and the slot uses papelera_.
  connect(tabs_, &QTabWidget::currentChanged, this, &frmSoporte::SstAct_Click);
  connect(lista_, &QTreeWidget::itemDoubleClicked, this, [this] { LstForms_DblClick(); });
  connect(arbol_, &QTreeWidget::itemDoubleClicked, this, [this] { tv_DblClick(); });
  resize(twipsToPixels(11000), twipsToPixels(7000));
}

void frmSoporte::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (cargada_) return;
  // Set before loading, so a failed load is not repeated when the window is shown again.
  cargada_ = true;
  Cargar();
}

void frmSoporte::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int m = twipsToPixels(60);
  // The size is kept at 1 or more, so a tiny window does not produce a negative one.
  tabs_->setGeometry(m, m, std::max(width() - 2 * m, 1), std::max(height() - 2 * m, 1));
  papelera_->move(tabs_->x() + tabs_->width() - papelera_->width() - twipsToPixels(360),
                  tabs_->y() + tabs_->height() - papelera_->height() - twipsToPixels(480));
  papelera_->raise();
}

// The forms of the company's type: codes of five characters always, longer
// ones when their last character is the type.
void frmSoporte::Cargar() {
  tabs_->setCurrentIndex(0);
  // Beyond this check the session is used without a test, so a window with a connection needs its
  // context too.
  if (!ed_) {
    zbt::ui::message(QStringLiteral("No se ha establecido conexion com ") + kSitioSoporte);
    return;
  }
  ed_->VariablesEntorno();
  const QString tipo = QString::number(contexto_.sesion->CodTipoEmpresa);
  const QString t = NombreSQL(TablaForms());
  // The variable lives on the connection, so it must be set on the same one before the query reads
  // it.
  ed_->ExecuteSQL(QStringLiteral("SET @TipEmp = ") + tipo + QLatin1Char(';'));
  // TE is the last character of a long code and the company's own type for a short one, so short
  // codes match in any case. For type 2, "F0101" and "F01012" are listed and "F01013" is not.
  const auto rs = ed_->OpenRS(QStringLiteral("SELECT * FROM (SELECT ") + t +
                              QStringLiteral(" .*, MID(CodForm, 2,2) Modulo, IF(LENGTH(CodForm)>5, RIGHT(CodForm,1), "
                                             "@TipEmp) TE FROM ") +
                              t + QStringLiteral(" ) f WHERE TE = @TipEmp  ORDER BY Modulo, CodForm"));
  if (!rs) {
    zbt::ui::message(QStringLiteral("No se ha podido conectar a ") + kDominioSoporte);
    return;
  }
  // Cleared after the query succeeded, so a failure leaves the earlier rows in place.
  lista_->clear();
  for (auto& fila : zbt::recordset::eachRow(*rs)) {
    auto* item = new QTreeWidgetItem(lista_);
    const QString clave = fila.value(QStringLiteral("CodForm")).toString();
    item->setText(0, clave);
    item->setData(0, kClave, clave);
    // Columns 1 to 3 are taken by position, so the table's own column order has to match the
    // headings Titulo, Fecha and Nota. A row with fewer fields leaves the rest blank.
    for (int c = 1; c <= 3 && c < fila.fields().size(); ++c) {
      const QVariant v = fila.value(c);
      item->setText(c, v.typeId() == QMetaType::QDateTime ? v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"))
                                                          : v.toString());
    }
  }
}

// Forgets an unfinished drag at each tab change. The report tree is built anew every time its tab
// is opened, so it shows the current tables but loses which nodes were expanded.
void frmSoporte::SstAct_Click(int pestana) {
  origen_.clear();
  papelera_->raise();
  if (pestana == 1) CargarReportes();
  papelera_->setVisible(pestana != 3);  // the bin is not offered beside the buttons
}

// Compares the key exactly, letter case included, and gives null when no row has it.
QTreeWidgetItem* frmSoporte::ItemLista(const QString& clave) const {
  for (int i = 0; i < lista_->topLevelItemCount(); ++i)
    if (lista_->topLevelItem(i)->data(0, kClave).toString() == clave) return lista_->topLevelItem(i);
  return nullptr;
}

void frmSoporte::LstForms_DblClick() {
  QTreeWidgetItem* item = lista_->currentItem();
  if (!item || !ed_) return;
  // An empty path means there is no file to open, so nothing follows.
  const QString ruta = ExportarForm(*ed_, TablaForms(), item->data(0, kClave).toString());
  if (!ruta.isEmpty()) AbrirArchivo(ruta);
}

// A drop that started inside the window: an item back on its own view ends
// the drag; the bin would undo a deletion, which is not offered. True when
// the drop carried no files from outside.
bool frmSoporte::DropInterno(const QString& propio) {
  if (origen_ == propio) {
    origen_.clear();
    return true;
  }
  if (origen_ == kPapelera) {
    zbt::ui::message(QStringLiteral("La opcion de Deshacer Eleminar esta en desarrolo"));
    return true;
  }
  // Without a connection the drop also counts as finished, so the callers may use ed_ unchecked
  // afterwards.
  return !ed_;
}

// Imports the files and updates the list from the results without a new query. A code already
// listed has its row updated instead of getting a second one, and the date shown is today's.
void frmSoporte::LstForms_OLEDragDrop(const QStringList& archivos) {
  if (DropInterno(kLista)) return;
  const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  for (const FormImportado& f : ImportarForms(*ed_, TablaForms(), archivos)) {
    QTreeWidgetItem* item = ItemLista(f.CodForm);
    if (!item) {
      item = new QTreeWidgetItem(lista_);
      item->setText(0, f.CodForm);
      item->setData(0, kClave, f.CodForm);
    }
    item->setText(1, f.Titulo);
    item->setText(2, hoy);
    item->setText(3, f.Nota);
  }
}

// Asks for a user and password with the given question; -1 is the one answer taken as consent.
// Without a session it refuses, so nothing can be deleted.
bool frmSoporte::Autorizado(const QString& texto) {
  return contexto_.sesion &&
         AutorizarProcedimiento(*contexto_.sesion, QStringLiteral("12¬800"), 5, QStringLiteral("root"),
                                QStringLiteral("FORZARAUT"),
                                texto + QStringLiteral("\r\n") + QStringLiteral("Digite Nombre de Usuario y Contraseña"),
                                QStringLiteral("BD")) == -1;
}

void frmSoporte::picPapelera_OLEDragDrop() {
  const QString origen = origen_;
  // Cleared before anything else, so every way out below leaves no old origin for the next drop.
  origen_.clear();
  if (origen == kLista) {
    QTreeWidgetItem* item = lista_->currentItem();
    if (!item) return;
    // The code is trimmed and put in upper case, so it may differ from the row's key; QuitarForm
    // allows for that.
    const QString codigo = item->text(0).trimmed().toUpper();
    if (Autorizado(QStringLiteral("Si esta seguro que desea Eliminar el Form << ") + codigo + QStringLiteral(" >>")))
      QuitarForm(codigo);
  } else if (origen == kArbol) {
    QTreeWidgetItem* nodo = arbol_->currentItem();
    if (!nodo || !nodo->parent() ||
        nodo->data(0, kEtiqueta).toString().compare(kEtiquetaReporte, Qt::CaseInsensitive) != 0)
      return;
    const QString clave = ClaveNodo(nodo);
    // A report's key is its parent's key followed by the report's ID, so cutting the parent's
    // length leaves the ID: "F010112" under "F0101" gives "12".
    const QString id = clave.mid(ClaveNodo(nodo->parent()).size());
    if (Autorizado(QStringLiteral("Si esta seguro que desea Eliminar el Reporte << ") + id + QStringLiteral(" >>")))
      QuitarRpt(clave, id);
  }
}

// Deletes in the database first and touches the list only if that worked. The :: is needed because
// the method hides the free function of the same name.
void frmSoporte::QuitarForm(const QString& IdKey) {
  if (!ed_ || !::QuitarForm(*ed_, TablaForms(), IdKey)) return;
  // Codes are compared as the server compares them: letter case aside.
  for (int i = lista_->topLevelItemCount() - 1; i >= 0; --i)
    if (lista_->topLevelItem(i)->data(0, kClave).toString().compare(IdKey, Qt::CaseInsensitive) == 0)
      delete lista_->takeTopLevelItem(i);
}

// IdKey finds the node in the tree, IdRpt the row in the table. The node stays if the database
// refuses the deletion.
void frmSoporte::QuitarRpt(const QString& IdKey, const QString& IdRpt) {
  if (!ed_ || !::QuitarRpt(*ed_, TablaReportes(), IdRpt)) return;
  if (QTreeWidgetItem* nodo = ObtenerNodo(IdKey)) {
    // Taken out of the index before the node is deleted, so nodos_ keeps no pointer to a freed
    // node.
    nodos_.remove(IdKey);
    delete nodo;
  }
}

// --- the report tree -------------------------------------------------------

QString frmSoporte::ClaveNodo(const QTreeWidgetItem* nodo) { return nodo ? nodo->data(0, kClave).toString() : QString(); }

QTreeWidgetItem* frmSoporte::ObtenerNodo(const QString& clave) const { return nodos_.value(clave, nullptr); }

// Adds a node to the tree and to nodos_ together; a null padre makes it a top-level node. The null
// result for a key in use matters to the callers, which keep their current parent or skip the row.
QTreeWidgetItem* frmSoporte::AgregarNodo(QTreeWidgetItem* padre, const QString& clave, const QString& texto, int imagen,
                                         const QString& etiqueta) {
  if (nodos_.contains(clave)) return nullptr;  // a key is unique in the tree
  auto* nodo = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(arbol_);
  nodo->setText(0, texto);
  nodo->setData(0, kClave, clave);
  nodo->setData(0, kEtiqueta, etiqueta);
  nodo->setFlags(nodo->flags() | Qt::ItemIsEditable);
  static const QStyle::StandardPixmap iconos[] = {QStyle::SP_ComputerIcon, QStyle::SP_DirIcon, QStyle::SP_DirOpenIcon,
                                                 QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView};
  // Maps the image number to an icon: up to 1 the computer, 2 the folder, 6 the file, 7 the
  // detailed view, and the others the open folder.
  const int i = imagen <= 1 ? 0 : imagen == 2 ? 1 : imagen == 6 ? 3 : imagen == 7 ? 4 : 2;
  nodo->setIcon(0, zbt::ui::iconoEstandar(this, iconos[i]));
  nodos_.insert(clave, nodo);
  return nodo;
}

// Builds the tree in one pass over the menu ordered by IdItem. Each row hangs from the latest
// module or tab seen before it, so the order of the query is what gives the tree its shape.
void frmSoporte::CargarReportes() {
  arbol_->clear();
  // The tree has just deleted its nodes, so the pointers in the index must go as well.
  nodos_.clear();
  QTreeWidgetItem* raiz = AgregarNodo(nullptr, QStringLiteral("Root"), QStringLiteral("Menu Principal"), 1);
  if (!ed_) return;
  const QString n = QString::number(contexto_.sesion->CodTipoEmpresa);
  // Modules and tabs come regardless of usos, other items by the company type. Where DistinguirTE
  // is set the type is appended to the report name: "Ventas" becomes "Ventas2" for type 2. The
  // result stays in RsMenu_ for MostrarReporte.
  RsMenu_ = ed_->OpenRS(
      QStringLiteral("SELECT IdItem, IF(m.Tipo = 'MOD', IdItem, m.CodForm) CodForm, m.Titulo, IF(p.DistinguirTE, "
                     "CONCAT(m.NombreRpt, '") +
      n +
      QStringLiteral("'), m.NombreRpt) NombreRpt, m.Tipo, p.DistinguirTE, p.usos \r\nFROM menu m LEFT JOIN menup p ON "
                     "m.CodForm = p.CodForm WHERE (p.usos LIKE '%") +
      n + QStringLiteral("%' OR Tipo IN('MOD', 'TAB') ) ORDER BY IdItem"));
  if (!RsMenu_) {
    zbt::ui::message(QStringLiteral("Ocurrio un error abriendo el DataSet ") + TablaReportes() + QLatin1Char(' '));
    return;
  }
  QTreeWidgetItem* modulo = raiz;
  QTreeWidgetItem* pestana = raiz;
  for (auto& fila : zbt::recordset::eachRow(*RsMenu_)) {
    const QString id = fila.value(QStringLiteral("IdItem")).toString();
    const QString tipo = fila.value(QStringLiteral("Tipo")).toString().toUpper();
    const QString titulo = fila.value(QStringLiteral("Titulo")).toString();
    if (tipo == QLatin1String("MOD")) {
      // A new module is also the current tab, so items that come before its first tab hang from
      // the module itself.
      if (auto* m = AgregarNodo(raiz, QStringLiteral("M") + id, titulo, 2)) modulo = pestana = m;
      continue;
    }
    if (tipo == QLatin1String("TAB")) {
      const QString clave = QStringLiteral("T") + id.trimmed();
      // The last digit of the key picks the icon: "T0103" gives 3 + 2 = 5, an open folder, and a
      // key ending in 0 gives 2, the closed one.
      if (auto* t = AgregarNodo(modulo, clave, titulo, clave.right(1).toInt() + 2)) pestana = t;
      continue;
    }
    QTreeWidgetItem* item = AgregarNodo(pestana, QStringLiteral("F") + id, titulo, tipo == QLatin1String("RPT") ? 7 : 6);
    if (!item) continue;
    // One query for each menu item: its stored reports are those whose NombreBase equals the
    // item's NombreRpt, type suffix included.
    const auto rpts = ed_->OpenRS(QStringLiteral("SELECT * FROM ") + NombreSQL(TablaReportes()) +
                                  QStringLiteral("  WHERE NombreBase = ") +
                                  ValorSQL(fila.value(QStringLiteral("NombreRpt")).toString()) +
                                  QStringLiteral(" ORDER BY ID"));
    // The item stays in the tree without reports when their query fails.
    if (!rpts) continue;
    for (auto& r : zbt::recordset::eachRow(*rpts))
      AgregarNodo(item, QStringLiteral("F") + id + r.value(QStringLiteral("ID")).toString().trimmed(),
                  r.value(QStringLiteral("Titulo")).toString(), 7, kEtiquetaReporte);
  }
  if (RsMenu_->recordCount() > 0) raiz->setExpanded(true);
}

// Exports reports alone; modules, tabs and menu items fail the tag test.
void frmSoporte::tv_DblClick() {
  QTreeWidgetItem* nodo = arbol_->currentItem();
  if (!ed_ || !nodo || !nodo->parent() ||
      nodo->data(0, kEtiqueta).toString().compare(kEtiquetaReporte, Qt::CaseInsensitive) != 0)
    return;
  const QString id = ClaveNodo(nodo).mid(ClaveNodo(nodo->parent()).size());
  const QString ruta = ExportarRpt(*ed_, TablaReportes(), id);
  if (!ruta.isEmpty()) AbrirArchivo(ruta);
}

// Imports the files one by one. Detener gives up the files still waiting, while Omitido passes
// over the one at hand.
void frmSoporte::tv_OLEDragDrop(const QStringList& archivos) {
  if (DropInterno(kArbol)) return;
  for (const QString& ruta : archivos) {
    RptImportado r;
    const ResultadoRpt resultado = ImportarRpt(*ed_, TablaReportes(), ruta, r);
    if (resultado == ResultadoRpt::Detener) break;
    if (resultado == ResultadoRpt::Omitido) continue;
    MostrarReporte(r.ID, r.NombreBase, r.Titulo, r.existia);
  }
}

// The stored report's node: renamed where the menu names it, else added under
// the menu item whose base name it has; none when no item has it.
void frmSoporte::MostrarReporte(const QString& ID, const QString& NombreBase, const QString& Titulo, bool existia) {
  // Reads the menu again, so the search below sees its present rows.
  if (RsMenu_) RsMenu_->requery();
  QTreeWidgetItem* nodo = nullptr;
  if (existia) {
    const QString item = ed_->ObtenerDato(QStringLiteral("menu"), QStringLiteral("NombreRpt"), NombreBase,
                                          QStringLiteral("IdItem"), QStringLiteral("'"), QString())
                             .toString();
    // The key is put together as CargarReportes made it: "F", the menu item, then the report's ID.
    nodo = item.isEmpty() ? nullptr : ObtenerNodo(QStringLiteral("F") + item + ID);
    if (nodo) nodo->setText(0, Titulo);
  }
  if (!nodo && RsMenu_) {
    for (auto& fila : zbt::recordset::eachRow(*RsMenu_)) {
      // This compares with the name as the menu query computed it, letter case aside, and the
      // first item that matches settles the search.
      if (fila.value(QStringLiteral("NombreRpt")).toString().compare(NombreBase, Qt::CaseInsensitive) != 0) continue;
      const QString item = QStringLiteral("F") + fila.value(QStringLiteral("IdItem")).toString();
      const QString clave = item + ID.trimmed();
      // Null has two causes here: the item is not in the tree, or the report's key is already
      // taken. The test that follows reports the second.
      nodo = ObtenerNodo(item) ? AgregarNodo(ObtenerNodo(item), clave, Titulo, 7, kEtiquetaReporte) : nullptr;
      if (!nodo && ObtenerNodo(clave))
        zbt::ui::message(QStringLiteral("Ocurrio un error inesperado. [35602: La clave no es única en la colección ") +
                         clave + QLatin1Char(']'));
      break;
    }
  }
  // Without a node the current selection stays as it was.
  if (!nodo) return;
  arbol_->scrollToItem(nodo);
  arbol_->setCurrentItem(nodo);
}

// Index is the button's position in exportar_. The first two open folders under the program's
// path, the first of them once menup could be read and has rows; the third shows a resource chosen
// by the user.
void frmSoporte::cmdExportar_Click(int Index) {
  if (Index == 0) {
    if (!contexto_.ED) return;
    const auto rs = contexto_.ED->OpenRS(QStringLiteral(
        "SELECT menup.*, MID(CodForm, 2, 2) Modulo FROM menup ORDER BY MID(CodForm, 2, 2)+0 , CodForm"));
    if (!rs) {
      zbt::ui::message(QStringLiteral("No se pudo abrir la tabla [menup]"));
      return;
    }
    if (rs->recordCount() > 0) AbrirArchivo(QDir(RutaApp()).filePath(QStringLiteral("AR")));
  } else if (Index == 1) {
    AbrirArchivo(QDir(RutaApp()).filePath(QStringLiteral("AR/Vistas")));
  } else if (Index == 2) {
    zbt::basic::ZbtParametros p;
    for (const char* nombre : {"Tipo", "Item", "NombreArchivo", "Extension"})
      p.Add(QString::fromLatin1(nombre), QStringLiteral("TEXTO"));
    // A dialog that is not confirmed ends the command without a message.
    if (!MostrarDialogoParametros(p, QString())) return;
    const QString texto = LeerRecursoTexto(p.Item(QStringLiteral("Item")).Valor().toString(),
                                           p.Item(QStringLiteral("Tipo")).Valor().toString());
    // A resource that is missing its text or holds nothing but blanks opens no window.
    if (!texto.trimmed().isEmpty()) MostrarTexto(texto, QString());
  }
}

// Has to run before the window can be requested from the factory by name. Each request creates a
// new window under the given parent.
void RegistrarVentanaSoporte() {
  zbt::ui::registerWindow(QStringLiteral("frmSoporte"), [](QWidget* p) { return new frmSoporte(p); });
}
