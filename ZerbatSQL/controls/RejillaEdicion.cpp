// The grid's cells as the user works them: which characters a cell takes by
// its data type, the function keys, the checks when the cursor leaves a cell
// (a pick-list column's value against its list, the receivables rule), the
// work when it enters one (descriptions, values of the row picked in a list,
// the remembered concept and third party, the account's tax base), and the
// row save when the cursor leaves a row, which the host may veto.
//
// The inner grid reports a move before it happens through its selection
// model (SeleccionRejilla), so a refused save or a value that must be picked
// keeps the cursor where it is; the cell editor (EditorCeldas) judges each
// character before the cell sees it.
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/ExpansionSQL.h"
#include "ZerbatSQL/controls/PintorCeldas.h"
#include "ZerbatSQL/controls/GanchosRejilla.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/data/SqlVistas.h"
#include "ZerbatSQL/general/ProcedimientosComunes.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/shell/Calculadora.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Criterios.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/VbError.h"

using zbt::recordset::RecordsetPtr;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::vb::Currency;

namespace {

bool Es(const QString& texto, const char* valor) { return texto.trimmed().compare(QLatin1String(valor), Qt::CaseInsensitive) == 0; }

}  // namespace

// The cell editor: a line editor whose characters the grid judges, opened
// only where typing is allowed; a boolean cell is ticked in place.
class EditorCeldas : public PintorCeldas {
 public:
  EditorCeldas(RejillaEsp* rej, QObject* parent) : PintorCeldas(parent), rej_(rej) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int col = index.column() + 1;
    if (!rej_->celdaDigitable(col)) return nullptr;
    // Only the current cell is typed into: a move the grid refused (a row
    // that could not be saved, a value to pick) leaves the cursor where it
    // was, and an editor opened on the cell it aimed at would take the
    // user's typing somewhere the grid does not show as current.
    if (index != rej_->rejilla_->currentIndex()) return nullptr;
    auto* editor = qobject_cast<QLineEdit*>(PintorCeldas::createEditor(parent, option, index));
    if (!editor) return nullptr;
    editor->setFrame(false);
    // A cell takes no more than its column holds, typed or pasted.
    if (const qint64 largo = rej_->largoCelda(col); largo > 0) editor->setMaxLength(int(std::min<qint64>(largo, 32767)));
    editor->installEventFilter(rej_);
    QObject::connect(editor, &QLineEdit::textEdited, rej_, [r = rej_] { r->textoEditado(); });
    rej_->editor_ = editor;
    return editor;
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* le = qobject_cast<QLineEdit*>(editor);
    if (!le || le->text() == model->data(index, Qt::EditRole).toString()) return;
    PintorCeldas::setModelData(editor, model, index);
    rej_->edicionTerminada(index.row() + 1, index.column() + 1);
  }

  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    if (!(index.flags() & Qt::ItemIsUserCheckable)) return PintorCeldas::editorEvent(event, model, option, index);
    if (!rej_->modoEdicion_) return false;
    const QString antes = rej_->celdas_->TextMatrix(index.row() + 1, index.column() + 1);
    const bool r = PintorCeldas::editorEvent(event, model, option, index);
    if (rej_->celdas_->TextMatrix(index.row() + 1, index.column() + 1) != antes)
      rej_->edicionTerminada(index.row() + 1, index.column() + 1);
    return r;
  }

 private:
  RejillaEsp* rej_;
};

// The inner grid's cursor: every move asks the grid first, and the grid's
// entry rules run once the move is made.
class SeleccionRejilla : public QItemSelectionModel {
 public:
  SeleccionRejilla(QAbstractItemModel* model, RejillaEsp* rej) : QItemSelectionModel(model, rej), rej_(rej) {}

  void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
    if (rej_->quitandoFila_) return QItemSelectionModel::setCurrentIndex(index, command);
    const QModelIndex antes = currentIndex();
    // A move the rows' own load makes (the columns set again) is no user
    // leaving the cell: a refused value is not asked about again there.
    if (antes.isValid() && index.isValid() && antes != index && !rej_->recargando_) {
      // The value being typed is the cell's value the checks look at.
      if (QLineEdit* editor = rej_->EditorAbierto()) emit rej_->editorCeldas_->commitData(editor);
      if (rej_->antesDeMover(antes.row() + 1, antes.column() + 1, index.row() + 1, index.column() + 1)) return;
    }
    QItemSelectionModel::setCurrentIndex(index, command);
    if (index.isValid() && antes != index)
      rej_->despuesDeMover(antes.isValid() ? antes.row() + 1 : 0, antes.isValid() ? antes.column() + 1 : 0,
                           index.row() + 1, index.column() + 1);
  }

 private:
  RejillaEsp* rej_;
};

void RejillaEsp::conectarEdicion() {
  editorCeldas_ = new EditorCeldas(this, rejilla_);
  rejilla_->setItemDelegate(editorCeldas_);
  connect(editorCeldas_, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
    if (editor == editor_) editor_ = nullptr;
  });
  rejilla_->setSelectionModel(new SeleccionRejilla(celdas_, this));
  rejilla_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  rejilla_->installEventFilter(this);
  rejilla_->viewport()->installEventFilter(this);
  celdas_->setEditable(true);
  connect(celdas_, &CeldasRejilla::celdaCambiada, this, [this](int fila, int) {
    if (!cargando_ && fila > 0) Enlazo = false;
  });
}

bool RejillaEsp::EdicionPermitida() const { return EsPrincipal ? modoEdicion_ : PrincipalModEdit; }

zbt::app::cCampoPtr RejillaEsp::campoDeColumna(int col) const {
  if (!cmps || col < 1 || col > cmps->Count()) return nullptr;
  return cmps->Item(col);
}

bool RejillaEsp::celdaDigitable(int col) const {
  if (!modoEdicion_ || col < 1 || col >= celdas_->Cols() - 1) return false;
  return col >= int(formaGenerarCol_.size()) || !Es(formaGenerarCol_[size_t(col)], "AUTO");
}

bool RejillaEsp::caracterAdmitido(int col, QChar c) const {
  if (!celdaDigitable(col) || col >= int(formaGenerarCol_.size())) return false;
  const zbt::app::cCampoPtr campo = campoDeColumna(col);
  if (!campo || campo->Clase != zbt::ado::TipoValor::Numero) return true;
  return c.isDigit() || c == u',' || c == u'.' || c == u'-';
}

bool RejillaEsp::eventoCelda(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::MouseButtonDblClick && objeto == rejilla_->viewport()) {
    dobleClic();
    return true;
  }
  if (evento->type() != QEvent::KeyPress) return QWidget::eventFilter(objeto, evento);
  auto* tecla = static_cast<QKeyEvent*>(evento);
  const int k = tecla->key();
  if (objeto == rejilla_) {
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return teclaRejilla(k);
    return false;
  }
  if (objeto != EditorAbierto()) return QWidget::eventFilter(objeto, evento);
  // The cell editor: F11 picks from the list, other function keys do nothing
  // there, and every character is judged by the column's type.
  if (k == Qt::Key_F11) return teclaRejilla(k);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F35) return true;
  if (k == Qt::Key_Backspace || k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Return || k == Qt::Key_Enter ||
      k == Qt::Key_Escape)
    return false;
  const QString texto = tecla->text();
  if (texto.isEmpty() || !texto.at(0).isPrint()) return false;
  for (QChar c : texto)
    if (!caracterAdmitido(Col(), c)) return true;
  return false;
}

void RejillaEsp::anexarFilaSiUltima() {
  if (Row() == celdas_->Rows() - 1 && !filaModificada_) celdas_->AddItem(QString::number(celdas_->Rows()));
}

void RejillaEsp::recalcularNuevo() {
  const int fila = Row();
  regNuevo_ = fila > 0 && celdas_->TextMatrix(fila, celdas_->Cols() - 1).isEmpty();
}

void RejillaEsp::textoEditado() {
  anexarFilaSiUltima();
  filaModificada_ = true;
}

void RejillaEsp::edicionTerminada(int fila, int col) {
  if (celdas_->ColDataType(col) == ColumnaLogica) {
    const bool marcada = celdas_->TextMatrix(fila, col) == QLatin1String("-1");
    celdas_->setTextMatrix(fila, col, marcada ? QStringLiteral("-1") : QStringLiteral("0"));
  }
  if (fila == celdas_->Rows() - 1 && !filaModificada_) celdas_->AddItem(QString::number(celdas_->Rows()));
  filaModificada_ = true;
  regNuevo_ = celdas_->TextMatrix(fila, celdas_->Cols() - 1).isEmpty();
}

// --- function keys

bool RejillaEsp::teclaRejilla(int tecla) {
  if (tecla != Qt::Key_F8 && !EdicionPermitida()) return true;
  const int fila = Row(), col = Col();
  switch (tecla) {
    case Qt::Key_F11:
      elegirEnCelda();
      break;
    case Qt::Key_F3: {
      // A record made from a cell goes into that cell: none for a cell
      // nothing may be typed into.
      if (!celdaDigitable(col)) break;
      const QVariant v = CrearItem();
      if (!v.toString().isEmpty() && fila > 0) celdas_->setTextMatrix(fila, col, v.toString());
      rejilla_->setFocus();
      break;
    }
    case Qt::Key_F7:
      celdas_->AddItem(QString::number(celdas_->Rows()));
      break;
    case Qt::Key_F4: {
      if (fila < 1 || !rsDatos_ || col < 1 || col > camposRs()) break;
      const QString campo = rsDatos_->fields().at(col - 1).name.toUpper();
      if (campo == QLatin1String("DEBITO")) celdas_->setTextMatrix(fila, col, (CREDITOS - DEBITOS).toString());
      else if (campo == QLatin1String("CREDITO")) celdas_->setTextMatrix(fila, col, (DEBITOS - CREDITOS).toString());
      filaModificada_ = true;
      recalcularNuevo();
      break;
    }
    case Qt::Key_F8:
      cmdFiltros_Click();
      break;
    case Qt::Key_F9: {
      if (fila < 1 || !celdaDigitable(col)) break;
      cargando_ = true;
      QString numero = celdas_->TextMatrix(fila, col);
      Currency resultado;
      if (UsarCalculadora(numero, resultado, -1)) {
        filaModificada_ = true;
        recalcularNuevo();
        celdas_->setTextMatrix(fila, col, resultado.toString());
      }
      rejilla_->setFocus();
      cargando_ = false;
      break;
    }
    default:
      return false;
  }
  return true;
}

void RejillaEsp::elegirEnCelda() {
  const int fila = Row(), col = Col();
  const zbt::app::cCampoPtr campo = campoDeColumna(col);
  if (!campo || fila < 1 || !ED) return;
  if (!Es(campo->FormaGenerar, "ESCOGER")) return;
  const std::optional<QString> sql = sqlLista(col, fila);
  if (!sql) return;
  if (zbt::ui::debugMode()) MostrarTexto(*sql);
  QLineEdit* editor = EditorAbierto();
  const QString inicial = editor && !editor->text().isEmpty() ? editor->text() : celdas_->TextMatrix(fila, col);
  OrigenLista origen;
  origen.SQLLista = *sql;
  EleccionLista eleccion;
  if (!ElegirDeLista(*ED, campo->AnchoCols, inicial, campo->SqlColDep, origen, eleccion)) {
    rejilla_->setFocus();
    return;
  }
  if (eleccion.ValorDev.isEmpty()) return;
  anexarFilaSiUltima();
  filaModificada_ = true;
  recalcularNuevo();
  if (editor) editor->setText(eleccion.ValorDev);
  celdas_->setTextMatrix(fila, col, eleccion.ValorDev);
  rejilla_->setFocus();
}

// --- the lists of pick-list columns

std::optional<QString> RejillaEsp::sqlLista(int col, int fila) {
  const DatosColumna& d = datosColumna_[size_t(col)];
  if (!Es(d.TipoOri, "VISTA")) return ConvertirSQL(d.SqlEL, fila);
  PeticionVista peticion{d.SqlEL.trimmed(), {}, {QStringLiteral("DescribirRegistro = 0")}, contexto_.sesion.get()};
  if (rsDatos_ && rsDatos_->isOpen())
    for (const auto& f : rsDatos_->fields()) {
      bool ok = false;
      const QVariant v = Field(f.name, ok);
      if (ok) peticion.ParametrosSiExisten << f.name + QStringLiteral(" = ") + v.toString();
    }
  const std::optional<QString> sql = ED ? SqlDeVista(*ED, peticion) : std::nullopt;
  if (!sql) zbt::ui::message(QStringLiteral("Ocurrio un Error Abriendo el DataSet"));
  return sql;
}

bool RejillaEsp::EstaEnLista(long ColDep, const QString& SqlB, const QString& ValorBus) {
  if (!EdicionPermitida() || !ED) return false;
  const int col = Col();
  if (col < 1 || col >= int(datosColumna_.size()) || !Es(datosColumna_[size_t(col)].FormaGenerar, "ESCOGER")) return false;
  if (zbt::ui::debugMode()) MostrarTexto(SqlB);
  if (SqlB.size() <= 3) return false;
  const RecordsetPtr rs = ED->OpenRS(SqlB, 1, 3, false, true);
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error creando el DataSet\r\n%1: %2").arg(ED->LastErrorNumber()).arg(ED->LastErrorDesc()));
    return false;
  }
  if (rs->recordCount() <= 0 || ColDep < 0 || ColDep >= rs->fieldCount()) return false;
  const QString nombre = rs->fields().at(int(ColDep)).name;
  if (nombre.isEmpty() || ValorBus.isEmpty()) return false;
  try {
    rs->moveFirst();
    return rs->find(nombre + QStringLiteral(" = ") + zbt::ado::LiteralCriterio(ValorBus)) && !rs->eof();
  } catch (const zbt::vb::VbError&) {
    return false;  // a value that does not read as the list field's type is not in it
  }
}

// Leaving a pick-list cell: true keeps the cursor in it.
bool RejillaEsp::revisarLista(int fila, int col) {
  if (col >= int(datosColumna_.size()) || !Es(datosColumna_[size_t(col)].FormaGenerar, "ESCOGER")) return false;
  const DatosColumna& d = datosColumna_[size_t(col)];
  const QString nombre = d.Nombre.toUpper();
  const QString valor = celdas_->TextMatrix(fila, col);
  // An empty cell names nothing to look for: the cursor moves on, as out of
  // an empty seller (an empty new row must not ask for a list; the
  // receivables column keeps its own rule for an empty cell).
  if (valor.trimmed().isEmpty() && nombre != QLatin1String("CRUZARCON")) return false;
  const std::optional<QString> sql = sqlLista(col, fila);
  if (!sql) return false;
  if (EstaEnLista(d.SqlColDep, *sql, valor)) {
    rejilla_->setFocus();
    return false;
  }
  bool cancelar = false;
  if (nombre == QLatin1String("CRUZARCON")) {
    bool abrir = false;
    if (!revisarCartera(fila, col, *sql, abrir) || !abrir) return false;
  } else if (d.Forzarlista) {
  } else if (nombre == QLatin1String("VENDEDOR")) {
    if (valor == QLatin1String("*")) celdas_->setTextMatrix(fila, col, QString());
    cancelar = true;
  } else {
    if (zbt::ui::message(QStringLiteral("Desea buscar en una lista?"), Buttons::YesNo, zbt::ui::Icon::None,
                         QStringLiteral("Busqueda")) != Answer::Yes) {
      rejilla_->setFocus();
      return false;
    }
    cancelar = true;
  }
  return abrirListaCelda(fila, col, *sql, cancelar);
}

// The receivables rule of a CRUZARCON cell whose value is not in its list:
// true when it was judged; abrir says whether the list must open.
bool RejillaEsp::revisarCartera(int fila, int col, const QString&, bool& abrir) {
  abrir = false;
  CuentaContable cuenta;
  LeerCuentaContable(*ED, celdas_->TextMatrix(fila, 1), cuenta);
  NaturalezaCta = cuenta.Naturaleza;
  ManejaBase = cuenta.UsaBase;
  PorcentajeBase = cuenta.Porcentaje;
  BaseMin = cuenta.BaseMinima;
  bool ok = false;
  if (!cuenta.SaldosIniciales) {
    setField(QStringLiteral("CruzarCon"), QString(), ok);
    setField(QStringLiteral("EsPrincipal"), false, ok);
    rejilla_->setFocus();
    return true;
  }
  const QVariant marca = Field(QStringLiteral("EsPrincipal"), ok);
  marcaPrincipal_ = ok && (marca.toString() == QLatin1String("-1") || marca.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
  const QString texto = celdas_->TextMatrix(fila, col).trimmed();
  if (texto == QLatin1String("!")) {
    celdas_->setTextMatrix(fila, col, QString());
    if (zbt::ui::message(QStringLiteral("¿Desea marcar este Asiento como Principal?"), Buttons::YesNo, zbt::ui::Icon::None,
                         QStringLiteral("ZerbatSQL Cartera")) == Answer::Yes) {
      setField(QStringLiteral("EsPrincipal"), true, ok);
      marcaPrincipal_ = true;
      rejilla_->setFocus();
      return true;
    }
  } else if (texto.isEmpty() && marcaPrincipal_) {
    return true;
  }
  abrir = true;
  return true;
}

bool RejillaEsp::abrirListaCelda(int fila, int col, QString sql, bool cancelar) {
  const DatosColumna& d = datosColumna_[size_t(col)];
  const bool cartera = d.Nombre.compare(QLatin1String("CRUZARCON"), Qt::CaseInsensitive) == 0;
  if (cartera) sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") as z WHERE Saldo <> 0");
  movimientoInterno_ = false;
  OrigenLista origen;
  origen.SQLLista = sql;
  EleccionLista eleccion;
  const QString inicio = celdas_->TextMatrix(fila, col);
  bool elegida = ElegirDeLista(*ED, d.AnchoCols, inicio, d.SqlColDep, origen, eleccion);
  // A value no row begins with opens the whole list: the value must be
  // picked, and an empty list would leave the user stuck on the cell.
  if (!elegida && eleccion.NumFilas == 0 && !inicio.isEmpty() && !cartera)
    elegida = ElegirDeLista(*ED, d.AnchoCols, QString(), d.SqlColDep, origen, eleccion);
  if (elegida) {
    rsLista_ = eleccion.RsFila;
    setCollRsRet(d.Nombre, rsLista_);
    if (eleccion.ValorDev.isEmpty()) {
      cancelar = true;
    } else {
      celdas_->setTextMatrix(fila, col, eleccion.ValorDev);
      anexarFilaSiUltima();
      filaModificada_ = true;
      recalcularNuevo();
    }
    rejilla_->setFocus();
    return cancelar;
  }
  if (cartera && eleccion.NumFilas == 0) {
    zbt::ui::message(QStringLiteral("Este Cliente no tiene Saldos en Cartera, Asegurese de haber escogido el cliente Correcto"));
    const int tercero = rsDatos_ && rsDatos_->isOpen() ? rsDatos_->fieldIndex(u"TERCERO") : -1;
    if (tercero >= 0) moverInterno(fila, tercero + 1);
  }
  rejilla_->setFocus();
  return true;
}

void RejillaEsp::moverInterno(int fila, int col) {
  movimientoInterno_ = true;
  rejilla_->setCurrentIndex(celdas_->index(fila - 1, col - 1));
  movimientoInterno_ = false;
}

// --- moving between cells and rows

// A save started from outside the grid (the toolbar's button or its key)
// leaves the cursor in the cell: the text in its editor is taken, and
// checked, as a move to another cell of the row takes and checks it, so
// neither is it lost nor does a value the cell refuses get written.
bool RejillaEsp::TerminarEdicionCelda() {
  QLineEdit* editor = EditorAbierto();
  if (!editor) return true;
  const QModelIndex celda = rejilla_->currentIndex();
  emit editorCeldas_->commitData(editor);
  if (celda.isValid() && antesDeMover(celda.row() + 1, celda.column() + 1, celda.row() + 1, celda.column() + 1)) return false;
  if (editor == EditorAbierto()) emit editorCeldas_->closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

bool RejillaEsp::antesDeMover(int fila, int col, int nuevaFila, int) {
  if (movimientoInterno_) return false;
  filaActual_ = fila;
  try {
    if (nuevaFila != fila) {
      if (!SecCfg || Enlazo) return false;
      if (!Guardar(fila)) return true;
      filaModificada_ = false;
      return false;
    }
    if (!EdicionPermitida() || col < 1) return false;
    return revisarLista(fila, col);
  } catch (const zbt::vb::VbError& e) {
    avisarNoGuardado(e.number(), e.description());
    return true;
  }
}

void RejillaEsp::despuesDeMover(int fila, int col, int nuevaFila, int nuevaCol) {
  if (zbt::ui::debugMode()) MensajeEstado(QStringLiteral("Fila %1   Colmna: %2").arg(nuevaFila).arg(nuevaCol));
  try {
    if (nuevaFila != fila) {
      ManejaBase = false;
      PorcentajeBase = {};
      colRsRet_.clear();
      filaActual_ = nuevaFila;
      if (fila > 0 && fila < celdas_->Rows()) celdas_->setTextMatrix(fila, 0, QString::number(fila));
      celdas_->setTextMatrix(nuevaFila, 0, QStringLiteral("*"));
      filaModificada_ = false;
      zbt::app::cCampoPtr c;
      if (cmps && cmps->ExisteCmp(QStringLiteral("Debito"), c) && c) DEBITOS = SubTotal(1, c->IndexCmp());
      if (cmps && cmps->ExisteCmp(QStringLiteral("Credito"), c) && c) CREDITOS = SubTotal(1, c->IndexCmp());
      // The key the row had when it was entered: an UPDATE of the row looks
      // for it, also after the key cell itself was changed.
      RecordarFila(nuevaFila);
      recalcularNuevo();
    } else {
      alEntrarCelda(nuevaFila, nuevaCol, col);
    }
  } catch (const zbt::vb::VbError&) {
    // Entering a cell never stops the user: a failed look-up leaves the cell as it was.
  }
  llaveActual_ = celdas_->TextMatrix(filaActual_, IdxLlave + 1);
  if (fila == nuevaFila || !rsDatos_ || !rsDatos_->isOpen() || rsDatos_->recordCount() <= 0) return;
  if (nuevaFila <= rsDatos_->recordCount()) rsDatos_->setAbsolutePosition(nuevaFila);
  lblInf_->setText(QStringLiteral("Item %1 de %2").arg(rsDatos_->absolutePosition()).arg(rsDatos_->recordCount()));
}

void RejillaEsp::alEntrarCelda(int fila, int col, int colAnterior) {
  const int F = camposRs();
  const auto campoRs = [&](int c) { return c >= 1 && c <= F ? rsDatos_->fields().at(c - 1).name.toUpper() : QString(); };
  const QString entrado = campoRs(col);
  if (modoEdicion_) {
    if (entrado == QLatin1String("CUENTA") && ED && GanchosDeRejilla().PorcentajeBase) {
      // The account is the code in the cell the cursor enters.
      PorcentajeBase = GanchosDeRejilla().PorcentajeBase(*ED, celdas_->TextMatrix(fila, col));
      if (PorcentajeBase > zbt::vb::Currency()) ManejaBase = true;
    } else if (entrado == QLatin1String("CONCEPTO") || entrado == QLatin1String("TERCERO")) {
      QString& recordado = entrado == QLatin1String("CONCEPTO") ? Concepto : Tercero;
      if (!recordado.trimmed().isEmpty() && celdas_->TextMatrix(fila, col).isEmpty()) {
        celdas_->setTextMatrix(fila, col, recordado);
        filaModificada_ = true;
      } else if (recordado.isEmpty()) {
        recordado = celdas_->TextMatrix(fila, col);
      }
    }
  }
  const QString dejado = campoRs(colAnterior);
  if (dejado == QLatin1String("CONCEPTO")) Concepto = celdas_->TextMatrix(fila, colAnterior);
  if (dejado == QLatin1String("TERCERO")) Tercero = celdas_->TextMatrix(fila, colAnterior);

  const zbt::app::cCampoPtr campo = campoDeColumna(col);
  if (!campo) return;
  const QString forma = campo->FormaGenerar.trimmed().toUpper();
  if (forma == QLatin1String("DESCRIBIR")) {
    const QStringList partes = campo->SqlEL.split(QLatin1Char('|'));
    int fuente = colAnterior;
    if (partes.size() >= 2) {
      const QString marca = partes.at(1).trimmed().toUpper();
      if (marca == QLatin1String("@COLANT") || marca == QLatin1String("@OLDCOL")) {
        if (colAnterior >= col) return;
        fuente = marca == QLatin1String("@COLANT") ? col - 1 : colAnterior;
      } else {
        fuente = partes.at(1).trimmed().toInt();
      }
    }
    celdas_->setTextMatrix(fila, col, SqlDescribir(campo->SqlEL, QStringLiteral("|"), celdas_->TextMatrix(fila, fuente)));
  } else if (forma == QLatin1String("RECUPERAR")) {
    const int guion = campo->SqlEL.indexOf(QLatin1Char('-'));
    if (guion <= 0 || guion == campo->SqlEL.size() - 1) return;
    const QString clave = campo->SqlEL.left(guion), nombre = campo->SqlEL.mid(guion + 1);
    const RecordsetPtr rs = CollRsRet(clave);
    if (!rs || !zbt::ado::ZbtAdoBL().ExisteCampoRS(rs, nombre) || rs->bof() || rs->eof()) return;
    rsLista_ = rs;
    if ((entrado == QLatin1String("DEBITO") || entrado == QLatin1String("CREDITO")) && entrado != NaturalezaTD.toUpper()) return;
    celdas_->setTextMatrix(fila, col, TextoDeCelda(rs->value(nombre)));
  }
}

// --- descriptions

QString RejillaEsp::SqlDescribir(const QString& SQL, const QString& Sep, const QString& Valor) {
  QString sentencia;
  bool dentro = false;
  for (const QString& parte : SQL.split(Sep)) {
    const QString p = parte.trimmed();
    const QString mayus = p.toUpper();
    bool esNumero = false;
    const int n = p.toInt(&esNumero);
    if (mayus == QLatin1String("@OLDCOL") || mayus == QLatin1String("@COLANT") || (esNumero && n >= 1 && n <= 100)) {
      if (Valor.isEmpty()) return {};
      // The cell goes in as a literal of its place: inside a quoted text its
      // quotes are doubled, outside it is a number or a quoted text.
      sentencia += LiteralEnSuLugar(Valor, dentro);
    } else {
      sentencia += p;
    }
    dentro = DentroDeTexto(sentencia);
  }
  if (sentencia.isEmpty()) return {};
  // Described on the session's connection; a grid without one describes on its own.
  zbt::ado::ZbtADO* ed = contexto_.sesion ? contexto_.sesion->fmED : nullptr;
  if (!ed) ed = ED;
  const RecordsetPtr rs = ed ? ed->OpenRS(sentencia, 1, 3, false, true) : nullptr;
  if (!rs) {
    if (ed) MensajeEstado(QStringLiteral("Ocurrió el error %1: %2").arg(ed->LastErrorNumber()).arg(ed->LastErrorDesc()));
    return QStringLiteral("!");
  }
  if (rs->recordCount() <= 0 || rs->fieldCount() < 1) return {};
  rs->moveFirst();
  return TextoDeCelda(rs->value(0));
}

// --- double click

void RejillaEsp::dobleClic() {
  if (!rsDatos_ || !rsDatos_->isOpen() || rsDatos_->recordCount() <= 0) return;
  if (Modo != 1 && !modoEdicion_) return;
  const int fila = Row();
  const QString inicial = celdas_->TextMatrix(fila, IdxLink);
  QString comprobante;
  const int c = CampoComprobante.isEmpty() ? -1 : rsDatos_->fieldIndex(CampoComprobante);
  if (c >= 0) comprobante = celdas_->TextMatrix(fila, c + 1);
  if (FormLink.size() > 1) AbrirFormLink(FormLink, 1, inicial, QString(), comprobante);
  const zbt::ado::TipoValor t = zbt::ado::LeerTipoValor(TDLLAVE);
  SepLlave = zbt::ado::EsTipoTexto(t) || t == zbt::ado::TipoValor::Fecha ? QStringLiteral("'") : QString();
  ArgsDobleClick args{NombreLlave, IdxLlave < rsDatos_->fieldCount() && !rsDatos_->bof() && !rsDatos_->eof()
                                       ? rsDatos_->value(IdxLlave)
                                       : QVariant(),
                      TDLLAVE};
  emit DobleClick(args);
}
