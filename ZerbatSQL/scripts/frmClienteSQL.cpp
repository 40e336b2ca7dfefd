/*
 * An SQL editor window: a text box for one statement, a numbered list of stored statements and a
 * grid with the rows of the last query. Text goes from the box into the list with CmdLst_Click and
 * comes back when another row is entered. Statements from either place run through
 * ejecutarConAviso, which calls ExecuteSentencia and tells the failures; a query's rows go to the
 * grid and stay held for the export. A script file takes another path, straight to the connection.
 * The connection comes from the context given to RecibirContexto, so that must arrive before
 * anything can run.
 */
#include "ZerbatSQL/scripts/frmClienteSQL.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/data/EjecutarScript.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/TablaLibro.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/RecordsetModel.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Strings.h"
#include "platform/workbook/TableExport.h"

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

namespace {

using zbt::vb::kCrLf;
const QString kNombreExportado = QStringLiteral("DatosExportados.xlsx");

// The rows of a query as the grid shows them: the system's flags (tinyint
// columns) as check boxes.
class CasillasConsulta : public QIdentityProxyModel {
 public:
  // rs must be the recordset behind the source model: the column numbers of the model are used
  // directly as field numbers of rs.
  CasillasConsulta(zbt::recordset::RecordsetPtr rs, QObject* parent) : QIdentityProxyModel(parent), rs_(std::move(rs)) {}
  QVariant data(const QModelIndex& index, int role) const override {
    if (!esCasilla(index.column())) return QIdentityProxyModel::data(index, role);
    // The check box stands for the value, so the number is not drawn beside it.
    if (role == Qt::DisplayRole) return {};
    if (role == Qt::CheckStateRole) {
      const QVariant v = QIdentityProxyModel::data(index, Qt::EditRole);
      // A null flag answers no check state, so its cell shows no box at all, which tells it apart
      // from an unchecked 0. Any other number than 0, -1 included, shows as checked.
      if (!v.isValid() || v.isNull()) return {};
      return v.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  bool esCasilla(int columna) const {
    return columna >= 0 && columna < rs_->fieldCount() && rs_->fields()[columna].type == zbt::recordset::adTinyInt;
  }
  zbt::recordset::RecordsetPtr rs_;
};

// The two refusals the editor names itself; anything else goes to the error
// prompt. The server words them in the session's language (Spanish), or in
// English when it could not switch.
QString avisoDeSentencia(long numero, const QString& descripcion) {
  // Both ends of the Spanish text are tested because the table's name stands between them, as in
  // "La tabla 'x' no existe".
  const bool sinTabla = (descripcion.startsWith(QLatin1String("La tabla '")) && descripcion.endsWith(QLatin1String("' no existe"))) ||
                        (descripcion.startsWith(QLatin1String("Table '")) && descripcion.contains(QLatin1String("doesn't exist")));
  if (sinTabla) return QStringLiteral("Nombre de tabla o consulta incorrecto");
  if (zbt::ado::EsCampoDesconocido(numero) || descripcion.contains(QLatin1String("error en su sintaxis SQL")) ||
      descripcion.contains(QLatin1String("error in your SQL syntax")))
    return QStringLiteral("La Sentencia se ejecuto con errores, Revise las Palabras Reservadas o los Nombres de Campo");
  // Empty tells ejecutarConAviso to hand the failure to the error prompt.
  return {};
}

// Line ends are first brought down to "\n" and then all widened, so a text that mixes both kinds
// comes out even. Widening directly would turn an existing CR LF into CR CR LF.
QString conCrLf(QString texto) { return texto.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\n'), kCrLf); }

}  // namespace

// A table whose row numbers count the heading as row 0, while QTableWidget numbers its data rows
// from 0: row 1 here is row 0 there. The methods that take a row make that shift, and callers must
// not mix the two numberings.
ListaSentencias::ListaSentencias(QWidget* parent) : QTableWidget(parent) {
  setObjectName(QStringLiteral("LstScript"));
  setColumnCount(2);
  setHorizontalHeaderLabels({QString(), QStringLiteral("Sentencia")});
  verticalHeader()->hide();
  setColumnWidth(0, twipsToPixels(600));
  setColumnWidth(1, twipsToPixels(8000));
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setWordWrap(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The heading and one blank statement row.
  setRows(2);
  connect(this, &QTableWidget::currentCellChanged, this, [this](int fila, int columna) {
    // Qt reports row -1 when no cell is current; the last remembered cell is then kept.
    if (fila < 0) return;
    fila_ = fila + 1;
    col_ = columna;
  });
}

// The count includes the heading: 5 leaves 4 data rows, and 0 or 1 leaves none.
void ListaSentencias::setRows(int filas) { setRowCount(std::max(filas - 1, 0)); }

// Only the remembered position changes. The table's current cell stays where it is, so no
// currentCellChanged is raised and the form loads no statement.
void ListaSentencias::setRow(int fila) { fila_ = fila; }
void ListaSentencias::setCol(int columna) { col_ = columna; }

QString ListaSentencias::TextMatrix(int fila, int columna) const {
  if (fila == 0) return horizontalHeaderItem(columna) ? horizontalHeaderItem(columna)->text() : QString();
  // A cell never written has no item, and reads as empty text.
  const QTableWidgetItem* celda = item(fila - 1, columna);
  return celda ? celda->text() : QString();
}

void ListaSentencias::setTextMatrix(int fila, int columna, const QString& texto) {
  if (fila == 0) {
    setHorizontalHeaderItem(columna, new QTableWidgetItem(texto));
    return;
  }
  // Writing past the end grows the table just enough: with 2 data rows, writing row 5 makes 5, and
  // rows 3 and 4 stay blank.
  if (fila - 1 >= rowCount()) setRowCount(fila);
  auto* celda = new QTableWidgetItem(texto);
  if (columna == 0) celda->setBackground(palette().button());
  // The table takes ownership of the new item and deletes the one it replaces, so pointers to a
  // cell's item must not be kept across a write.
  setItem(fila - 1, columna, celda);
}

int ListaSentencias::RowHeight(int fila) const {
  return fila == 0 ? horizontalHeader()->height() : rowHeight(fila - 1);
}

void ListaSentencias::setRowHeight(int fila, int alto) {
  // The heading's height is not set from here; a request for row 0 does nothing.
  if (fila > 0) QTableWidget::setRowHeight(fila - 1, alto);
}

void ListaSentencias::AddItem(const QString& primeraCelda) {
  setRowCount(rowCount() + 1);
  // After the growth, rowCount() is also the new row's number in this numbering: with 3 data rows
  // before, the new one is row 4.
  setTextMatrix(rowCount(), 0, primeraCelda);
}

// Builds the fixed strip (box, list, buttons) inside superior_ and the results grid under it. The
// sizes that follow the window's width are set in resizeEvent, not here.
frmClienteSQL::frmClienteSQL(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmClienteSQL"));
  // Closing deletes the form, and with it its child widgets and the query's model.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Edito SQL"));
  resize(twipsToPixels(13005), twipsToPixels(7365));
  superior_ = new QWidget(this);
  superior_->setObjectName(QStringLiteral("PicSuperior"));
  auto* etiqueta = new QLabel(QStringLiteral("Sentencia:"), superior_);
  etiqueta->setObjectName(QStringLiteral("Label1"));
  etiqueta->setGeometry(twipsRect(120, 120, 2415, 255));
  txtSentencia_ = new QPlainTextEdit(superior_);
  txtSentencia_->setObjectName(QStringLiteral("txtSentencia"));
  txtSentencia_->setGeometry(twipsRect(120, 360, 10095, 975));
  const char* signos[] = {"+", "-"};
  for (int i = 0; i < 2; ++i) {
    cmdLst_[i] = new QPushButton(QString::fromLatin1(signos[i]), superior_);
    cmdLst_[i]->setObjectName(QStringLiteral("CmdLst_%1").arg(i));
    connect(cmdLst_[i], &QPushButton::clicked, this, &frmClienteSQL::CmdLst_Click);
  }
  lista_ = new ListaSentencias(superior_);
  lista_->move(twipsToPixels(120), twipsToPixels(1440));
  struct Boton {
    const char* texto;
    int left;
    int ancho;
  };
  // The place in this array is the index cmdEjecutar_Click receives, so reordering the buttons
  // changes what they run: 1 is the text box's statement.
  const Boton ejecutar[] = {{"Ejecutar", 120, 1095}, {"Ejecutar Seleccion", 1320, 1695}, {"Ejecutar todo", 3120, 1815}};
  for (int i = 0; i < 3; ++i) {
    cmdEjecutar_[i] = new QPushButton(QString::fromLatin1(ejecutar[i].texto), superior_);
    cmdEjecutar_[i]->setObjectName(QStringLiteral("cmdEjecutar_%1").arg(i));
    cmdEjecutar_[i]->setGeometry(twipsRect(ejecutar[i].left, 3360, ejecutar[i].ancho, 375));
    connect(cmdEjecutar_[i], &QPushButton::clicked, this, [this, i] { cmdEjecutar_Click(i); });
  }
  cargarTxt_ = new QPushButton(QStringLiteral("Abrir Script..."), superior_);
  cargarTxt_->setObjectName(QStringLiteral("CargarTxt"));
  cargarTxt_->setGeometry(twipsRect(6600, 3360, 1695, 375));
  exportar_ = new QPushButton(QStringLiteral("Exportar..."), superior_);
  exportar_->setObjectName(QStringLiteral("cmdExportar"));
  exportar_->setGeometry(twipsRect(8400, 3360, 1215, 375));
  salir_ = new QPushButton(QStringLiteral("Salir"), superior_);
  salir_->setObjectName(QStringLiteral("cmdSalir"));
  salir_->setGeometry(twipsRect(9720, 3360, 1575, 375));
  connect(cargarTxt_, &QPushButton::clicked, this, &frmClienteSQL::CargarTxt_Click);
  connect(exportar_, &QPushButton::clicked, this, &frmClienteSQL::cmdExportar_Click);
  connect(salir_, &QPushButton::clicked, this, &frmClienteSQL::cmdSalir_Click);

  rejilla_ = new QTableView(this);
  rejilla_->setObjectName(QStringLiteral("Rejilla"));
  rejilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  connect(txtSentencia_, &QPlainTextEdit::textChanged, this, [this] { modificada_ = true; });
  // The row being left is noted before the new one is entered. Moving sideways within row 3
  // therefore arrives with 3 as both the previous and the new row, and alEntrarCelda leaves the
  // text being edited alone.
  connect(lista_, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
    if (anterior >= 0) filaAnterior_ = anterior + 1;
    alEntrarCelda(fila + 1);
  });
  modificada_ = false;
}

void frmClienteSQL::RecibirContexto(const ContextoVentana& contexto) { contexto_ = contexto; }

void frmClienteSQL::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  const int W = width();
  const int H = height();
  // The strip's height is fixed and must hold its lowest controls: the buttons start at 3360 twips
  // and are 375 high, ending at 3735 of the 3855. The grid takes the rest of the window.
  const int alto = twipsToPixels(3855);
  superior_->setGeometry(0, 0, W, alto);
  // The 2000 twips left free at the right hold the two small buttons, placed at 1500 and 1000 from
  // the edge. The lower limits keep the widths positive in a very narrow window.
  txtSentencia_->resize(std::max(W - twipsToPixels(2000), twipsToPixels(1000)), txtSentencia_->height());
  cmdLst_[0]->setGeometry(std::max(W - twipsToPixels(1500), 0), twipsToPixels(960), twipsToPixels(375), twipsToPixels(375));
  cmdLst_[1]->setGeometry(std::max(W - twipsToPixels(1000), 0), twipsToPixels(960), twipsToPixels(375), twipsToPixels(375));
  lista_->resize(std::max(W - twipsToPixels(400), twipsToPixels(1000)), twipsToPixels(1695));
  rejilla_->setGeometry(0, alto, W, std::max(H - alto - twipsToPixels(500), twipsToPixels(500)));
}

void frmClienteSQL::alEntrarCelda(int fila) {
  // Row 0 arrives when the list has no current cell. The row already noted is skipped, since
  // loading it again would overwrite what the user typed.
  if (fila < 1 || fila == filaAnterior_) return;
  txtSentencia_->setPlainText(lista_->TextMatrix(fila, 1));
  filaAnterior_ = fila;
}

void frmClienteSQL::CmdLst_Click() {
  const QString texto = txtSentencia_->toPlainText().trimmed();
  // modificada_ goes back to false after storing, so a second click without a change adds no
  // duplicate.
  if (texto.isEmpty() || !modificada_) return;
  const QSignalBlocker bloqueo(lista_);  // storing moves no statement into the box
  AgregarTextoLog(*lista_, conCrLf(texto));
  modificada_ = false;
}

// Runs one statement and answers whether it worked; the caller reads the reason of a failure from
// the connection. Sentencia comes back trimmed. Resultado is filled only for a statement that is
// not a SELECT, with the count of rows affected.
bool frmClienteSQL::ExecuteSentencia(QString& Sentencia, QString& Resultado) {
  Sentencia = Sentencia.trimmed();
  zbt::ado::ZbtADO* ed = contexto_.ED;
  if (!ed) return false;
  // Only a first word SELECT opens a recordset for the grid; everything else is executed for its
  // row count.
  if (zbt::basic::ZbtCadenas::PrimeraPalabra(Sentencia) == QLatin1String("SELECT")) {
    zbt::ui::CursorEspera espera;
    const auto rs = ed->OpenRS(Sentencia, 1, 3, false, true);
    // A failed query leaves the previous rows in the grid, and they remain the ones exported.
    if (rs) mostrarConsulta(rs);
    return rs != nullptr;
  }
  long filas = 0;
  if (!ed->ExecuteSQL(Sentencia, filas, QString())) return false;
  filasAfectadas_ = filas;
  Resultado = QStringLiteral("Se afectaron ") + QString::number(filas) + QStringLiteral(" Registros");
  return true;
}

// Puts a new query's rows in the grid through two layers: the recordset's model and, over it, the
// one that draws flags as check boxes.
void frmClienteSQL::mostrarConsulta(const zbt::recordset::RecordsetPtr& rs) {
  QObject* anterior = modelo_;
  auto* modelo = new zbt::recordset::RecordsetModel(rs, false, this);
  // Owned by modelo, so deleting modelo later takes both layers.
  auto* casillas = new CasillasConsulta(rs, modelo);
  casillas->setSourceModel(modelo);
  rejilla_->setModel(casillas);
  modelo_ = modelo;
  // Deleted only now that the view is on the new model. setModel does not take ownership, so
  // without this each query would leave its models alive until the form closes.
  delete anterior;
  // Kept for cmdExportar_Click, which writes from the recordset and not from the grid.
  rsConsulta_ = rs;
}

// Runs one statement and tells its failure in one of two ways: a plain message for the refusals
// avisoDeSentencia knows, the error prompt for the rest. True also when the user chose to ignore
// the error, so a run of the whole list goes on past it; resultado is then left empty.
bool frmClienteSQL::ejecutarConAviso(QString& sentencia, QString& resultado) {
  QString aviso;
  const auto paso = [&]() -> std::optional<zbt::ui::StepError> {
    if (ExecuteSentencia(sentencia, resultado)) return std::nullopt;
    // Read straight after the failure, before another statement can replace the connection's last
    // error. Without a connection there is nothing to ask, so a fixed number stands in.
    const long numero = contexto_.ED ? contexto_.ED->LastErrorNumber() : zbt::ado::kSinConexion;
    const QString descripcion = contexto_.ED ? contexto_.ED->LastErrorDesc() : QString();
    aviso = avisoDeSentencia(numero, descripcion);
    // No error is handed to runStep here, so it opens no prompt; the message is shown once the
    // step has ended, and aviso tells this case from a success.
    if (!aviso.isEmpty()) return std::nullopt;
    return zbt::ui::StepError{numero, descripcion, sentencia};
  };
  const auto resultadoPaso = zbt::ui::runStep(paso);
  if (!aviso.isEmpty()) {
    zbt::ui::message(aviso);
    return false;
  }
  return resultadoPaso == zbt::ui::StepResult::Done || resultadoPaso == zbt::ui::StepResult::Ignored;
}

void frmClienteSQL::cmdEjecutar_Click(int indice) {
  if (indice == 1) {
    QString sentencia = txtSentencia_->toPlainText().trimmed();
    QString resultado;
    if (ejecutarConAviso(sentencia, resultado)) zbt::ui::message(resultado);
    return;
  }
  // Rows() counts the heading, so 5 rows are 4 statements, numbered 1 to 4 as TextMatrix expects.
  const int n = lista_->Rows() - 1;
  if (zbt::ui::message(QStringLiteral("Esta seguro de Ejecutar todo es Script") + kCrLf + QStringLiteral("Se ejecutaran ") +
                           QString::number(n) + QStringLiteral(" Sentencias"),
                       zbt::ui::Buttons::YesNo) != zbt::ui::Answer::Yes)
    return;
  QStringList informe;
  for (int i = 1; i <= n; ++i) {
    QString sentencia = lista_->TextMatrix(i, 1).trimmed();
    QString resultado;
    // The first statement that fails and is not ignored ends the run without the report. No
    // transaction is opened around the loop, so it does not take back the statements already run.
    if (!ejecutarConAviso(sentencia, resultado)) return;
    informe << QStringLiteral("Sentencia No. ") + QString::number(i) + QStringLiteral(": ") + resultado;
  }
  zbt::ui::message(informe.join(kCrLf));
}

// Runs a whole script file chosen by the user directly on the connection; its statements do not
// pass through the list or ejecutarConAviso. A cancelled dialog or a missing connection ends it
// before anything is remembered or run.
void frmClienteSQL::CargarTxt_Click() {
  zbt::ui::FileRequest pedido;
  pedido.title = QStringLiteral("Abrir Script");
  pedido.filter = QStringLiteral("Access (*.sql)|*.sql");
  pedido.folder = zbt::basic::sistemaArchivos().RutaApp() + QLatin1Char('/');
  const zbt::ui::FileResult archivo = zbt::ui::dialogs().openFile(pedido);
  if (archivo.cancelled() || archivo.path.isEmpty() || !contexto_.ED) return;
  archivoScript_ = archivo.path;
  bool finalizadoOk = false;
  // finalizadoOk decides what is told: on success only the file's name, otherwise the full report
  // in its own text window.
  const QString informe = contexto_.ED->ExecuteScript(archivoScript_, QString(), finalizadoOk, true);
  const QString nombre = QFileInfo(archivoScript_).fileName();
  if (finalizadoOk)
    zbt::ui::message(QStringLiteral("El script ") + nombre + QStringLiteral(" se ejecutó completo"), zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::Information, QStringLiteral("Abrir Script"));
  else
    MostrarTexto(informe, QStringLiteral("El script ") + nombre + QStringLiteral(" no se ejecutó"));
  // Back to the first statement of the list.
  lista_->setCurrentCell(0, 1);
  lista_->scrollToTop();
}

void frmClienteSQL::cmdExportar_Click() {
  // The name is fixed, so each export goes to the same path in the program's folder.
  const QString ruta = QDir(zbt::basic::sistemaArchivos().RutaApp()).filePath(kNombreExportado);
  // The reason told when there is no open recordset: the condition then stops before writeTables,
  // which receives this same text to fill in when writing fails. The order of the tests also keeps
  // a closed recordset from being turned into a table.
  QString error = QStringLiteral("No hay datos para exportar");
  if (rsConsulta_ && rsConsulta_->isOpen() &&
      zbt::workbook::writeTables(ruta, {zbt::ado::TablaDeRecordset(rsConsulta_, QStringLiteral("Hoja1"))}, &error)) {
    zbt::ui::message(QStringLiteral("Ok"));
    return;
  }
  zbt::ui::message(QStringLiteral("No fue posible exportar los datos a ") + ruta + kCrLf + error, zbt::ui::Buttons::Ok,
                   zbt::ui::Icon::Critical);
}

void frmClienteSQL::cmdSalir_Click() {
  if (zbt::ui::message(QStringLiteral("¿Esta seguro que desea salir del EDITOR?"), zbt::ui::Buttons::YesNo,
                       zbt::ui::Icon::None, QStringLiteral("Salir del Editor")) != zbt::ui::Answer::Yes)
    return;
  // Inside an MDI area this widget is only the content of a frame, so the frame is the window to
  // close; standing alone, the form closes itself.
  if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) marco->close();
  else close();
}
