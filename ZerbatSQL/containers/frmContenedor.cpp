/*
 * Finds import containers by the beginning of their code, shows each in a tree with its document
 * groups, and lists the documents of the group that is clicked. The tree drives everything: a
 * group node finds its container through its parent's text, and its own caption selects the
 * statement to run. A single container object is shared by the whole window, so printing and
 * transferring act on the container last chosen in the tree. The connection and the session arrive
 * through RecibirContexto, which has to run before a search or a bar command can do its work.
 */
#include "ZerbatSQL/containers/frmContenedor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ZerbatSQL/containers/ListaRecordset.h"
#include "ZerbatSQL/containers/SentenciasContenedor.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"

using zbt::ado::ValorSQL;
using zbt::recordset::RecordsetPtr;

namespace {

// NodoClick compares a node's key with this one to recognise the root and ignore clicks on it.
const QString kRaiz = QStringLiteral("Root");
const QString kResaltado = QStringLiteral("Representante de ventas");
// Custom roles on column 0, counted from Qt::UserRole so that they cannot collide with the roles
// Qt uses for text and icon.
constexpr int kLlave = Qt::UserRole;
constexpr int kImagen = Qt::UserRole + 1;

// The groups under each container: key suffix, caption, picture.
struct Grupo {
  // Appended to the container's key to keep the group's key unique: container A10 has the key
  // K1-A10, and its second group K1-A10-2.
  const char* sufijo;
  // More than a label: SentenciaGrupo compares this caption in upper case, so renaming a group
  // here without changing its branch there leaves the group without a list.
  const char* texto;
  int imagen;
};
const Grupo kGrupos[] = {{"-1", "GiuasRec", 5}, {"-2", "GuiasEnv", 5}, {"-3", "Traslados", 2}, {"-4", "Cuentas de Cobro", 7}};

// The statement that lists a group's documents, by the group's caption in
// upper case; empty for a group without list.
QString SentenciaGrupo(const QString& grupo, const QString& conte) {
  // The argument conte is already a quoted SQL value (NodoClick passes it through ValorSQL), since
  // the statement further down joins it in as it stands.
  if (grupo == QLatin1String("GUIASENV")) return SentenciasContenedor::Documentos(QStringLiteral("SB"), conte);
  if (grupo == QLatin1String("TRASLADOS")) return SentenciasContenedor::Documentos(QStringLiteral("TR"), conte);
  // The condition on r.Cuenta sits in the WHERE, so the LEFT JOIN to diario does not keep
  // documents without a journal line: a transfer with nothing posted to an account starting with
  // 13050 is not listed.
  if (grupo == QLatin1String("CUENTAS DE COBRO"))
    return SentenciasContenedor::Lineas(
        {QStringLiteral("SELECT TipoComprobante, NumeroComp, t.Fecha, c.Codigo Marca, c.Nombre, SUM(Cant) Bultos, "
                        "ROUND(SUM(Debito)) Valor, d.Transaccion, IdDocEnt "),
         QStringLiteral("FROM (((documentosentrada d JOIN itemsentradas i ON d.IdDocEnt = i.DocRelacionado)  "),
         QStringLiteral("LEFT JOIN terceros c ON c.IdTercero = d.CodTercero)  "),
         QStringLiteral("LEFT JOIN transacciones t ON d.Transaccion = t.IdTransaccion)  "),
         QStringLiteral("LEFT JOIN diario r ON t.IdTransaccion = r.CodTransaccion "),
         QStringLiteral("WHERE TipoDocumento = 'TR' AND Contenedor = ") + conte +
             QStringLiteral(" AND r.Cuenta LIKE '13050%' GROUP BY DocRelacionado, CodTransaccion "),
         QStringLiteral("ORDER BY c.Codigo, d.Orden ")});
  return {};
}

// Building the item with its parent hands it to the tree, which is why no caller deletes nodes and
// tv->clear() frees them.
QTreeWidgetItem* Nodo(QTreeWidgetItem* padre, const QString& llave, const QString& texto, int imagen) {
  auto* n = new QTreeWidgetItem(padre, QStringList{texto});
  n->setData(0, kLlave, llave);
  n->setData(0, kImagen, imagen);
  return n;
}

// Enter searches; every typed letter shows in upper case.
class FiltroBusqueda : public QObject {
 public:
  // The filter is a child of the window and is destroyed with it.
  FiltroBusqueda(frmContenedor* v) : QObject(v), v_(v) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        v_->Buscar();
        // Returning true ends the key press here, so the line edit does not handle Enter a second
        // time.
        return true;
      }
    }
    return QObject::eventFilter(o, e);
  }

 private:
  frmContenedor* v_;
};

}  // namespace

frmContenedor::frmContenedor(QWidget* parent) : QWidget(parent), contenedor_(std::make_unique<cContenedor>()) {
  setWindowTitle(QStringLiteral("Contenedor"));
  setObjectName(QStringLiteral("frmContenedor"));
  auto* fila = new QHBoxLayout(this);
  auto* izq = new QVBoxLayout;
  izq->addWidget(new QLabel(QStringLiteral("Contenedor"), this));
  auto* busqueda = new QHBoxLayout;
  txtConte = new QLineEdit(this);
  txtConte->setObjectName(QStringLiteral("txtConte"));
  txtConte->setFont(QFont(QStringLiteral("Times New Roman"), 18));
  txtConte->setAlignment(Qt::AlignCenter);
  txtConte->setStyleSheet(QStringLiteral("background-color: palette(tooltip-base);"));
  txtConte->installEventFilter(new FiltroBusqueda(this));
  // textEdited fires for the user's edits only, so the setText inside does not call this slot
  // again. setText also moves the cursor to the end; without putting the position back, typing in
  // the middle of a code would scatter the letters.
  connect(txtConte, &QLineEdit::textEdited, this, [this](const QString& t) {
    const int pos = txtConte->cursorPosition();
    txtConte->setText(t.toUpper());
    txtConte->setCursorPosition(pos);
  });
  cmdBuscar = new QToolButton(this);
  cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
  cmdBuscar->setText(QStringLiteral("Buscar"));
  cmdBuscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  connect(cmdBuscar, &QToolButton::clicked, this, &frmContenedor::Buscar);
  busqueda->addWidget(txtConte, 1);
  busqueda->addWidget(cmdBuscar);
  izq->addLayout(busqueda);
  tv = new QTreeWidget(this);
  tv->setObjectName(QStringLiteral("tv"));
  tv->setHeaderHidden(true);
  connect(tv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { NodoClick(n); });
  izq->addWidget(tv, 1);
  fila->addLayout(izq, 1);

  auto* cen = new QVBoxLayout;
  BarraM = new zbt::modulo::cModulo(this);
  BarraM->setObjectName(QStringLiteral("BarraM"));
  BarraM->Descargar();
  BarraM->setTitulo(QStringLiteral("SALIDA #: "));
  BarraM->setTipo(QStringLiteral("BARRACT"));
  BarraM->ActivarTAB(2);
  for (const char* opcion : {"Imprimir", "Exportar", "Trasladar", "Generar", "Revisar"})
    BarraM->Add(QString::fromLatin1(opcion), QString(), QString::fromLatin1(opcion));
  BarraM->Mostrar();
  BarraM->setFixedHeight(90);
  // The number of the option is ignored and its caption decides, so the captions added above must
  // match the ones OpcionBarra compares.
  connect(BarraM, &zbt::modulo::cModulo::Click, this,
          [this](int, const zbt::modulo::cOpcion& o) { OpcionBarra(o.Caption); });
  cen->addWidget(BarraM);
  Lista = new QTreeWidget(this);
  Lista->setObjectName(QStringLiteral("Lista"));
  Lista->setRootIsDecorated(false);
  Lista->setColumnCount(0);
  connect(Lista, &QTreeWidget::itemDoubleClicked, this, [this] { ListaDobleClick(); });
  cen->addWidget(Lista, 1);
  fila->addLayout(cen, 3);
  AgregarRaiz(1);
  resize(1000, 600);
}

frmContenedor::~frmContenedor() = default;

// The container object receives the session as a bare pointer, so the session has to stay alive as
// long as the container may use it.
void frmContenedor::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  contenedor_->ED = contexto.ED;
  if (contexto.sesion) {
    contenedor_->setSesion(contexto.sesion.get());
    contenedor_->setUsuario(contexto.sesion->NombreUsuarioActivo);
    contenedor_->setTipoEmpresa(contexto.sesion->CodTipoEmpresa);
  }
}

// Callers clear the tree first and then reach the root as topLevelItem(0). Its text also matters:
// NodoClick takes a node for a container when the parent's caption is this one.
void frmContenedor::AgregarRaiz(int imagen) {
  auto* raiz = new QTreeWidgetItem(tv, QStringList{QStringLiteral("Contenedores")});
  raiz->setData(0, kLlave, kRaiz);
  raiz->setData(0, kImagen, imagen);
}

// The tree is emptied before the query, so a failed search leaves just the root and no results of
// an earlier one. With an empty box only the trailing "%" remains as the pattern, and containers
// are listed whatever their code.
void frmContenedor::Buscar() {
  tv->clear();
  AgregarRaiz(1);
  if (!contexto_.ED) return;
  // The typed text matches only itself: "%" and "_" are letters of a code.
  const QString sql = QStringLiteral("SELECT Salida, Fecha, Tamano FROM contenedores WHERE ") +
                      zbt::ado::CondicionLike(QStringLiteral("Salida"), txtConte->text().trimmed(), QString(),
                                              QStringLiteral("%")) +
                      QStringLiteral(" ORDER BY Salida");
  RecordsetPtr rs = contexto_.ED->OpenRS(sql, 1, 3);
  // The query is repeated once, and only when the error was a lost connection that could be
  // reopened; any other error goes straight to the message.
  if (!rs && zbt::ado::EsConexionPerdida(contexto_.ED->LastErrorNumber()) && contexto_.ED->ReAbrirCN())
    rs = contexto_.ED->OpenRS(sql, 1, 3);
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error abriendo el DataSet Contenedores"));
    return;
  }
  QTreeWidgetItem* raiz = tv->topLevelItem(0);
  for (zbt::recordset::Recordset& fila : zbt::recordset::eachRow(*rs)) {
    const QString salida = fila.value(QStringLiteral("Salida")).toString();
    const QString llave = QStringLiteral("K1-") + salida;
    QTreeWidgetItem* conte = Nodo(raiz, llave, salida, 4);
    for (const Grupo& g : kGrupos) Nodo(conte, llave + QLatin1String(g.sufijo), QString::fromUtf8(g.texto), g.imagen);
  }
  if (rs->recordCount() > 0) raiz->setExpanded(true);
}

void frmContenedor::NodoClick(QTreeWidgetItem* nodo) {
  if (!nodo || nodo->data(0, kLlave).toString() == kRaiz || !nodo->parent()) return;
  QTreeWidgetItem* padre = nodo->parent();
  // Tells the two kinds of node apart: under the root the node's own text is the container code,
  // under a container the code is the parent's text.
  const bool esContenedor = padre->text(0).toUpper() == QLatin1String("CONTENEDORES");
  // A click on a container reloads it each time, while a click on a group reloads only when its
  // container is not the loaded one. With A10 loaded, clicking "Traslados" under B20 loads B20
  // first, so the bar commands match the list shown.
  if (esContenedor || padre->text(0) != contenedor_->IdConte()) {
    contenedor_->ED = contexto_.ED;
    const QString codigo = esContenedor ? nodo->text(0) : padre->text(0);
    contenedor_->setIdConte(codigo);
    txtConte->setText(codigo);
    BarraM->setTitulo(QStringLiteral("SALIDA: ") + codigo);
    // The rows belong to the container that was loaded before.
    Lista->clear();
  }
  const QString sql = SentenciaGrupo(nodo->text(0).toUpper(), ValorSQL(padre->text(0).trimmed()));
  // A container node normally ends here, because its caption is a code and not the name of a
  // group; the container is loaded and the list stays empty.
  if (sql.isEmpty()) return;
  txtConte->setText(padre->text(0));
  RecordsetPtr rs = contexto_.ED ? contexto_.ED->OpenRS(sql, 1, 3) : nullptr;
  if (!rs && contexto_.ED) {
    zbt::ui::message(QString::number(contexto_.ED->LastErrorNumber()) + QLatin1Char(' ') + contexto_.ED->LastErrorDesc(),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical);
    // Rows left from the previous group would pass for the documents of the one just clicked.
    Lista->clear();
    return;
  }
  Recordset_a_ListView(rs, *Lista, kResaltado, QColor(Qt::blue));
}

// Swaps the tree's contents for the root and one node named after the row's first column. The
// containers found before are gone from the tree until the next search.
void frmContenedor::ListaDobleClick() {
  QTreeWidgetItem* fila = Lista->currentItem();
  if (!fila) return;
  const QString texto = fila->text(0);
  tv->clear();
  AgregarRaiz(2);
  Nodo(tv->topLevelItem(0), texto, texto, 5);
  tv->topLevelItem(0)->setExpanded(true);
}

// "Trasladar" and "Generar" run the same process and differ only in the type of the entries, TR or
// CO. A caption that matches no branch does nothing.
void frmContenedor::OpcionBarra(const QString& caption) {
  const QString c = caption.toUpper();
  if (c == QLatin1String("IMPRIMIR")) Imprimir();
  else if (c == QLatin1String("TRASLADAR")) Trasladar(QStringLiteral("TR"));
  else if (c == QLatin1String("GENERAR")) Trasladar(QStringLiteral("CO"));
}

void frmContenedor::Imprimir() {
  if (!contenedor_->ED) contenedor_->ED = contexto_.ED;
  if (!contenedor_->ED || !contexto_.sesion || !contexto_.anfitrion) return;
  RecordsetPtr rs = contenedor_->ED->OpenRS(
      QStringLiteral("SELECT * FROM contenedores WHERE SALIDA = ") + ValorSQL(contenedor_->IdConte()), 1, 3);
  if (!rs) return;
  qint32 destino = 1;
  QString nombre, carpeta;
  quint8 tipo = 0;
  bool excel = false, enumerar = false;
  // Each company type has its own base name for the report: type 2 gives 07Contenedores2.
  const QString base = QStringLiteral("07Contenedores") + QString::number(contexto_.sesion->CodTipoEmpresa);
  // The dialog works on the variables above through references, and a false result leaves without
  // printing.
  if (!DialogoImpresion(contexto_, destino, base, nombre, tipo, carpeta, QStringLiteral("FrmContenedores"), excel,
                        enumerar))
    return;
  ZbtImpresora generador(*contexto_.sesion, *contexto_.anfitrion);
  // The generator gets the name without its extension: 07Contenedores2.ini goes in as
  // 07Contenedores2.
  generador.GenRpt(QString(nombre).remove(QStringLiteral(".ini")), rs, false, 0, nullptr, nullptr, destino, QString(),
                   carpeta, excel);
}

void frmContenedor::Trasladar(const QString& tipo) {
  // A local copy is needed because the container's Trasladar takes the type by reference and
  // rewrites it in upper case.
  QString tipoDoc = tipo;
  bool cancelar = false;
  RecordsetPtr huerfanos;
  // The log has to be open before the transfer writes to it, and its file name carries the
  // container's code, so a container must have been chosen by now. FinalizarLog(true) shows the
  // log when the run ends.
  contenedor_->IniciarLog();
  contenedor_->Trasladar(tipoDoc, cancelar, huerfanos);
  contenedor_->FinalizarLog(true);
}
