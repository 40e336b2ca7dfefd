/*
 * Builds the grid widget with its two button bars, fills it from a recordset, adds up its columns
 * and answers for its position and field values. Cargar takes the definition path or the plain
 * one; both set up the columns and then call CargarRejilla, which fills the cells and leaves the
 * column sums pending until SubTotal or a cell change asks for them. Cells are addressed with
 * titles in row 0 and row numbers in column 0, while the Qt view counts data rows and columns from
 * 0, so the positioning methods shift by one between the two.
 */
#include "ZerbatSQL/controls/RejillaEsp.h"

#include <QApplication>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <algorithm>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/GanchosRejilla.h"
#include "ZerbatSQL/controls/PintorCeldas.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/IconosEstandar.h"
#include "platform/formula/Formula.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/ui/Twips.h"

using zbt::recordset::RecordsetPtr;
using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;
using zbt::vb::Currency;

namespace {

// The new-record window of the source form, unless another way was installed.
bool AbrirNuevoRegistro(const QString& form, const QString& inicial, QString& devuelto) {
  QString clase = QStringLiteral("FrmNR");
  return OpenNR(form, clase, devuelto, 1, inicial);
}

// The opener shared by all grids, held in a function-local static so that it exists from the first
// call on, whatever order other static objects are built in.
RejillaEsp::AbridorNuevoRegistro& Abridor() {
  static RejillaEsp::AbridorNuevoRegistro abridor = AbrirNuevoRegistro;
  return abridor;
}

RejillaEsp::PermisoBoton& Permiso() {
  static RejillaEsp::PermisoBoton permiso;
  return permiso;
}

bool Permitido(const Sesion* sesion, const char* codigo) {
  return !Permiso() || Permiso()(sesion, QString::fromLatin1(codigo));
}

// These values are positions in btRej_ and the Index BtRej_Click receives, so the button table in
// construir has to keep the same order.
enum { kNuevo, kEditar, kCancelar, kGuardar, kEliminar };

// Field definitions address grid columns 1 to 50.
constexpr int kUltimoIndice = 49;
// One slot per grid column 0 to 50, matching the 51 entries of datosColumna_ and formaGenerarCol_;
// slot 0 belongs to the row numbers and gets no definition. formOrigenCol_ has the same size but
// is addressed by field Index, one lower than the column.
constexpr int kColumnas = 51;

// tema: the icon theme's picture, where the style's is too pale to tell an
// enabled button from a disabled one.
QToolButton* Boton(QWidget* padre, QStyle::StandardPixmap icono, const QString& ayuda, int left, const char* tema = nullptr) {
  auto* b = new QToolButton(padre);
  b->setIcon(tema ? zbt::ui::iconoTema(padre, QLatin1String(tema), icono) : zbt::ui::iconoEstandar(padre, icono));
  b->setToolTip(ayuda);
  b->setAutoRaise(true);
  b->setGeometry(twipsRect(left, 0, 360, 300));
  return b;
}

// The row-number column. Qt measures every shown number's text again
// whenever the header is moved or resized (the window shown, every resize of
// it), although only the numbers, the font or the style change the width;
// a grid of thousands of rows paid that measure each time. The width Qt
// measured is kept until one of those changes.
class NumerosFila : public QHeaderView {
 public:
  explicit NumerosFila(QWidget* padre) : QHeaderView(Qt::Vertical, padre) {
    // As the table's own row header is made.
    setSectionsClickable(true);
    setHighlightSections(true);
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { olvidar(); });
  }
  void setModel(QAbstractItemModel* modelo) override {
    // The connections to the previous model are cut first, or changes in a model no longer shown
    // would go on discarding the width.
    for (const auto& c : conexiones_) disconnect(c);
    conexiones_.clear();
    if (modelo) {
      const auto olvida = [this] { olvidar(); };
      // For a newly bound model these connections are made before the base class makes its own,
      // and Qt runs slots in connection order: the old width is gone before the header reacts and
      // may ask for sizeHint.
      conexiones_ = {connect(modelo, &QAbstractItemModel::modelReset, this, olvida),
                     connect(modelo, &QAbstractItemModel::layoutChanged, this, olvida),
                     connect(modelo, &QAbstractItemModel::rowsInserted, this, olvida),
                     connect(modelo, &QAbstractItemModel::rowsRemoved, this, olvida),
                     connect(modelo, &QAbstractItemModel::rowsMoved, this, olvida),
                     connect(modelo, &QAbstractItemModel::headerDataChanged, this,
                             [this](Qt::Orientation o, int, int) {
                               // New column titles do not touch the row numbers, so only a
                               // vertical change drops the width.
                               if (o == Qt::Vertical) olvidar();
                             })};
    }
    olvidar();
    QHeaderView::setModel(modelo);
  }
  QSize sizeHint() const override {
    if (!medida_) medida_ = medir();
    return *medida_;
  }

 protected:
  bool event(QEvent* e) override {
    switch (e->type()) {
      case QEvent::FontChange:
      case QEvent::StyleChange:
      case QEvent::LayoutDirectionChange:
      case QEvent::Polish:
        // Dropped before the base class handles the event, so that a size asked for meanwhile is
        // measured with the new font or style.
        olvidar();
        break;
      default:
        break;
    }
    return QHeaderView::event(e);
  }

 private:
  void olvidar() { medida_.reset(); }
  // Qt's measure, over the same sections (the first and the last hundred
  // shown), each form of label measured once: a row number is as wide as its
  // count of digits (a font's figures share one width), any other text is
  // its own form. A reload of a few hundred rows measured each number anew.
  QSize medir() const {
    QSize medida(0, 0);
    // The forms already measured. With 3000 visible rows labelled 1 to 3000, the first hundred
    // give "0", "00" and "000" and the last hundred only "0000", so four measures stand for two
    // hundred labels.
    QSet<QString> formas;
    const auto medirSeccion = [&](int i) {
      if (isSectionHidden(i)) return 0;
      const QString texto = model() ? model()->headerData(i, orientation()).toString() : QString();
      const bool cifras = !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
      const QString forma = cifras ? QString(texto.size(), u'0') : texto;
      if (!formas.contains(forma)) {
        formas.insert(forma);
        medida = medida.expandedTo(sectionSizeFromContents(i));
      }
      return 1;
    };
    const int n = count();
    int i = 0;
    for (int vistas = 0; vistas < 100 && i < n; ++i) vistas += medirSeccion(i);
    // Starting no lower than i keeps a short grid from visiting a section twice: with 150 visible
    // rows the first loop takes 0 to 99 and this one 149 down to 100. Hidden sections return 0 and
    // do not count towards the hundred.
    for (int j = n - 1, vistas = 0; j >= std::max(i, n - 100) && vistas < 100; --j) vistas += medirSeccion(j);
    return medida;
  }
  mutable std::optional<QSize> medida_;
  std::vector<QMetaObject::Connection> conexiones_;
};

}  // namespace

void RejillaEsp::InstalarAbridorNuevoRegistro(AbridorNuevoRegistro abridor) {
  Abridor() = abridor ? std::move(abridor) : AbrirNuevoRegistro;
}
void RejillaEsp::InstalarPermisoBoton(PermisoBoton permiso) { Permiso() = std::move(permiso); }

RejillaEsp::RejillaEsp(QWidget* parent) : QWidget(parent) { construir(); }

void RejillaEsp::construir() {
  encab_ = new QWidget(this);
  btSup_[0] = Boton(encab_, QStyle::SP_ArrowUp, QStringLiteral("Ordenar Ascendente"), 120);
  btSup_[1] = Boton(encab_, QStyle::SP_ArrowDown, QStringLiteral("Ordenar Descendente"), 525);
  btExp_ = Boton(encab_, QStyle::SP_DialogSaveButton, QStringLiteral("Exportar a Excel"), 1440);
  btImp_ = Boton(encab_, QStyle::SP_DialogOpenButton, QStringLiteral("Importar de Excel"), 1845);
  cmdFiltros_ = Boton(encab_, QStyle::SP_FileDialogContentsView, QStringLiteral("Activar Filtros"), 2280);
  lblSup_ = new QLabel(QStringLiteral("Titulo"), encab_);
  lblSup_->setAlignment(Qt::AlignCenter);
  lblSup_->setGeometry(twipsRect(3360, 0, 8040, 300));

  pie_ = new QWidget(this);
  const struct {
    QStyle::StandardPixmap icono;
    const char* ayuda;
    const char* tema;
  } botones[] = {
      {QStyle::SP_FileIcon, "Nuevo", "document-new"},
      {QStyle::SP_FileDialogDetailedView, "Editar", nullptr},
      {QStyle::SP_DialogCancelButton, "Cancelar", nullptr},
      {QStyle::SP_DialogSaveButton, "Guardar", nullptr},
      {QStyle::SP_TrashIcon, "Eliminar", "user-trash"},
  };
  const std::array<int, 5> lefts{60, 450, 840, 1240, 1640};
  for (size_t i = 0; i < std::size(botones); ++i) {
    btRej_[i] = Boton(pie_, botones[i].icono, QString::fromUtf8(botones[i].ayuda), lefts[i], botones[i].tema);
    // This starting state holds for a plain display, since cargarPlano leaves the buttons alone;
    // cargarDefinicion sets them again from the rights.
    btRej_[i]->setEnabled(i == kNuevo || i == kEliminar);
  }
  // A new row may be asked for while the cell being edited is not valid yet.
  btRej_[kNuevo]->setFocusPolicy(Qt::NoFocus);
  lblInf_ = new QLabel(QStringLiteral("Resumen"), pie_);
  lblInf_->setAlignment(Qt::AlignCenter);
  lblInf_->setGeometry(twipsRect(2640, 0, 3600, 300));

  celdas_ = new CeldasRejilla(this);
  // The pending sums read the cells themselves, so they must be worked out before a value is
  // overwritten; otherwise an edit made before the first SubTotal would slip into the totals of
  // the load.
  celdas_->setAntesDeCambiar([this] { sumarPendiente(); });
  rejilla_ = new QTableView(this);
  rejilla_->setVerticalHeader(new NumerosFila(rejilla_));
  rejilla_->setModel(celdas_);
  rejilla_->setSelectionMode(QAbstractItemView::SingleSelection);
  rejilla_->setWordWrap(false);
  conectarEdicion();
  rejilla_->verticalHeader()->setDefaultSectionSize(twipsToPixels(240) + 2);
  rejilla_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  rejilla_->horizontalHeader()->setHighlightSections(false);
  connect(celdas_, &CeldasRejilla::columnaCambiada, this, &RejillaEsp::aplicarAncho);
  // A reset can bring another set of columns, so the widths kept in the cells are applied to the
  // view again, the row-number column included.
  connect(celdas_, &QAbstractItemModel::modelReset, this, [this] {
    for (int c = 0; c < celdas_->Cols(); ++c) aplicarAncho(c);
  });
  connect(celdas_, &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex&, int first, int last) {
    // The model leaves out the row-number column: its column j is grid column j + 1.
    for (int j = first; j <= last; ++j) aplicarAncho(j + 1);
  });

  for (int i = 0; i < 2; ++i) connect(btSup_[size_t(i)], &QToolButton::clicked, this, [this, i] { BtSup_Click(i); });
  connect(cmdFiltros_, &QToolButton::clicked, this, &RejillaEsp::cmdFiltros_Click);
  connect(btImp_, &QToolButton::clicked, this, &RejillaEsp::BtImp_Click);
  connect(btExp_, &QToolButton::clicked, this, &RejillaEsp::BtExp_Click);
  for (int i = 0; i < 5; ++i) connect(btRej_[size_t(i)], &QToolButton::clicked, this, [this, i] { BtRej_Click(i); });

  resize(zbt::ui::twipsSize(13920, 4515));
}

void RejillaEsp::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width(), h = height();
  encab_->setGeometry(0, 0, w, twipsToPixels(360));
  pie_->setGeometry(0, h - twipsToPixels(390), w, twipsToPixels(390));
  // The grid ends 300 twips above the bottom edge while the footer begins 390 above it: at a
  // height of 4515 the grid reaches 4215 and the footer starts at 4125. The footer is therefore
  // raised over the overlap. The lower bound of 0 avoids negative sizes in a very small window.
  rejilla_->setGeometry(0, twipsToPixels(360), std::max(0, w - twipsToPixels(70)), std::max(0, h - twipsToPixels(660)));
  lblSup_->resize(std::max(0, w - twipsToPixels(70)), lblSup_->height());
  lblInf_->resize(std::max(0, w - twipsToPixels(2600)), lblInf_->height());
  pie_->raise();
}

// Carries one column's width from the cells to the view. For a data column 0 hides it, a positive
// width shows and sizes it, and a negative one shows it at the width the view already has. Column
// 0 is the vertical header, where a negative width changes nothing.
void RejillaEsp::aplicarAncho(int c) {
  const int twips = celdas_->ColWidth(c);
  if (c == 0) {
    if (twips >= 0) rejilla_->verticalHeader()->setFixedWidth(twipsToPixels(twips));
    return;
  }
  rejilla_->setColumnHidden(c - 1, twips == 0);
  if (twips > 0) rejilla_->setColumnWidth(c - 1, twipsToPixels(twips));
}

void RejillaEsp::setTituloSup(const QString& texto) { lblSup_->setText(texto); }
void RejillaEsp::setTituloInf(const QString& texto) { lblInf_->setText(texto); }
void RejillaEsp::setVerBarraEstado(bool ver) { pie_->setVisible(ver); }
void RejillaEsp::setVerEncabezado(bool ver) { encab_->setVisible(ver); }

void RejillaEsp::deshabilitarBotones() {
  for (QToolButton* b : btRej_) b->setEnabled(false);
}

// A missing or closed recordset counts as no fields and, below, no rows, so the loads and totals
// need no check of their own.
int RejillaEsp::camposRs() const { return rsDatos_ && rsDatos_->isOpen() ? rsDatos_->fieldCount() : 0; }
int RejillaEsp::filasRs() const { return rsDatos_ && rsDatos_->isOpen() ? int(rsDatos_->recordCount()) : 0; }

// --- loading

void RejillaEsp::Cargar(RecordsetPtr& rsSecun, const QVariant&, const QVector<int16_t>&, const QVariant& Relacion) {
  // The guard restores the flag on every way out, including the early return when a step of
  // cargarDefinicion is aborted.
  const QScopedValueRollback<bool> recarga(recargando_, true);
  if (FrmCfg) cargarDefinicion(rsSecun, Relacion);
  else cargarPlano(rsSecun);
}

void RejillaEsp::cargarPlano(RecordsetPtr& rsSecun) {
  Modo = 1;
  if (!rsSecun) return;
  rsDatos_ = rsSecun;
  cargando_ = true;
  const int F = camposRs();
  // Going down to the row-number column first drops the columns of an earlier load, its marker
  // column included, before the new ones are made.
  celdas_->setCols(1);
  celdas_->setCols(F + 1);
  for (int f = 0; f < F; ++f) celdas_->setTextMatrix(0, f + 1, rsDatos_->fields().at(f).name);
  CargarRejilla(false);
  cargando_ = false;
}

// The width is set for every class; a class that is neither logical, number nor text gets nothing
// else. A number without a Formato leaves the column's format as it is, while a text column has
// its format cleared.
void RejillaEsp::tiparColumna(int c, const zbt::app::cCampo& campo) {
  celdas_->setColWidth(c, campo.AnchoCampo);
  if (campo.Clase == zbt::ado::TipoValor::Logico) {
    celdas_->setColDataType(c, ColumnaLogica);
  } else if (campo.Clase == zbt::ado::TipoValor::Numero) {
    if (!campo.Formato.isEmpty()) celdas_->setColFormat(c, campo.Formato.trimmed());
  } else if (zbt::ado::EsTipoTexto(campo.Clase)) {
    celdas_->setColDataType(c, ColumnaTexto);
    celdas_->setColFormat(c, QString());
  }
}

void RejillaEsp::cargarDefinicion(RecordsetPtr& rsSecun, const QVariant& Relacion) {
  using zbt::ui::StepError;
  zbt::ui::StepOptions opciones;
  opciones.title = QStringLiteral("Error inesperado  [Bt Sub Cargar]");
  // Runs one step of the load, where a returned StepError means failure. In debug mode an error
  // aborts at once; otherwise runStep handles it with the title above. Only an Aborted result ends
  // the load.
  const auto paso = [&](const std::function<std::optional<StepError>()>& p) {
    if (zbt::ui::debugMode()) return p() ? zbt::ui::StepResult::Aborted : zbt::ui::StepResult::Done;
    return zbt::ui::runStep(p, opciones);
  };
  const auto fuera = [](int i) {
    StepError e;
    e.number = 9;
    e.description = QStringLiteral("El campo de Index %1 no cabe en la rejilla (0 a %2)").arg(i).arg(kUltimoIndice);
    return e;
  };

  valorRelacion_ = Relacion;
  regNuevo_ = false;
  deshabilitarBotones();
  const zbt::app::cSeccion& seccion = EsPrincipal ? FrmCfg->SeccionM() : FrmCfg->SeccionD();
  // A detail grid keeps all five buttons disabled here and gets them from ModoBt; a main grid
  // takes its rights at once, with Cancelar and Guardar still off.
  if (EsPrincipal) {
    btRej_[kNuevo]->setEnabled(SePuedeInsertar);
    btRej_[kEditar]->setEnabled(SePuedeActualizar);
    btRej_[kEliminar]->setEnabled(SePuedeEliminar);
  }
  // Pressing either button asks again; this only decides whether they show.
  btExp_->setVisible(Permitido(contexto_.sesion.get(), "12_800"));
  btImp_->setVisible(Permitido(contexto_.sesion.get(), "12_801"));
  NombreLlave = seccion.LlaveUnica;
  llaveSec1_ = seccion.Llave1;
  llaveSec2_ = seccion.Llave2;
  IdxLlave = seccion.IdxLlaveUnica;
  NombreLlaveBD = NombreLlave;
  rsDatos_ = rsSecun;

  const int F = camposRs();
  celdas_->setCols(1);
  celdas_->setCols(F + 1);
  int ultimo = 0;
  if (cmps) {
    for (const zbt::app::cCampoPtr& campo : *cmps) {
      const int i = campo->Index;
      const auto r = paso([&]() -> std::optional<StepError> {
        // Index 50 passes this first test because formOrigenCol_ has a slot for it, but its grid
        // column would be 51. It is therefore refused further down when the recordset is wide
        // enough to have that column, and otherwise only its source form is kept. An Index of -1
        // or 51 is refused in either case.
        if (i < 0 || i > kUltimoIndice + 1) return fuera(i);
        formOrigenCol_[size_t(i)] = campo->FormOrigen;
        if (i + 1 >= celdas_->Cols()) return std::nullopt;
        if (i > kUltimoIndice) return fuera(i);
        tiparColumna(i + 1, *campo);
        return std::nullopt;
      });
      if (r == zbt::ui::StepResult::Aborted) return;
      ultimo = i;
    }
  }
  // Hides the recordset's fields that follow the definition visited last, which relies on cmps
  // running in Index order. With F = 8 and ultimo = 4 the loop sets columns 6, 7 and 8 to width 0,
  // that is fields 5 to 7. Without definitions ultimo stays 0 and only field 0 remains shown.
  for (int i = ultimo; i < F - 1;) celdas_->setColWidth(++i + 1, 0);

  CargarRejilla(false);

  const auto& contrapartida = GanchosDeRejilla().ContrapartidaTipo;
  ContraPartidaTD = TD.isEmpty() || !ED || !contrapartida ? QString() : contrapartida(*ED, TD);
  // The nature is the opposite of the counterpart: DEBITO in any letter case gives CREDITO, any
  // other text gives DEBITO, and no counterpart leaves it empty.
  NaturalezaTD = ContraPartidaTD.isEmpty()                                           ? QString()
                 : ContraPartidaTD.compare(QLatin1String("DEBITO"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CREDITO")
                                                                                    : QStringLiteral("DEBITO");

  if (cmps) {
    for (const zbt::app::cCampoPtr& campo : *cmps) {
      const int c = campo->Index + 1;
      // Definitions without a column in this recordset are passed over, and the last test keeps c
      // inside the per-column arrays.
      if (c < 1 || c >= celdas_->Cols() || c >= kColumnas) continue;
      datosColumna_[size_t(c)] = DatosColumna{campo->FormaGenerar, campo->TipoOri,   campo->SqlEL,
                                              campo->SqlColDep,    campo->SqlColRet, campo->AnchoCols,
                                              campo->CantCampos,   campo->Forzarlista, campo->Formula,
                                              campo->Nombre};
      celdas_->setTextMatrix(0, c, campo->Titulo);
      formaGenerarCol_[size_t(c)] = campo->FormaGenerar;
      // TDLLAVE keeps its earlier value when no definition with a column in the grid has the key's
      // Index.
      if (campo->Index == IdxLlave) TDLLAVE = campo->SepTD;
    }
  }
  rejilla_->viewport()->update();
  Enlazo = true;
}

void RejillaEsp::CargarRejilla(bool ActualizarDatos) {
  if (ActualizarDatos) rsDatos_ = rsDatos_ && ED ? ED->OpenRS(rsDatos_->source(), 1, 3, false, true) : nullptr;
  // Reached with no recordset given, with no ED to reopen it through, or when the reopening
  // returned null. The rows already in the cells are not touched here.
  if (!rsDatos_) {
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras intentaba actualizar datos\nSe recomienda cerrar el "
                                    "Formulario y abrilo de nuevo, Si el problema persiste consulte a Soporte Tecnico"));
    return;
  }
  // The load and its totals pass reach the views as one reset.
  const int columnas = celdas_->Cols();
  // The sums are put off only once the cells are filled. Registered before, they could be worked
  // out over the old rows by a change the load itself makes.
  celdas_->CargarFilasMarcadas(rsDatos_);
  sumarFilas(columnas);
  marcaAnexada();
}

// --- totals

void RejillaEsp::anexarMarca(int n) {
  celdas_->setCols(celdas_->Cols() + 1);
  celdas_->setColWidth(celdas_->Cols() - 1, 0);
  if (n > 0) celdas_->NumerarYMarcar(n, celdas_->Cols() - 1);
  marcaAnexada();
}

void RejillaEsp::marcaAnexada() {
  // This is the column count, one more than the marker's own position: with 10 columns the marker
  // is column 9 and ultimaCol_ is "10".
  ultimaCol_ = QString::number(celdas_->Cols());
  regNuevo_ = false;
  filaModificada_ = false;
}

void RejillaEsp::sumarFilas(int columnas) { sumaPendiente_ = SumaPendiente{camposRs(), filasRs(), columnas}; }

void RejillaEsp::sumarPendiente() const {
  // Taking the request out before summing makes it run once. Field i is read from column i + 1, so
  // with 5 fields but only 4 columns at the time of the pass, fields 0 to 2 are summed. Rows past
  // the loaded count, such as one added for a new record, stay out.
  const std::optional<SumaPendiente> p = std::exchange(sumaPendiente_, std::nullopt);
  if (!p) return;
  totales_.Reiniciar(p->campos);
  const int campos = std::min(p->campos, p->columnas - 1);
  for (int r = 1; r <= p->filas && r < celdas_->Rows(); ++r)
    for (int i = 0; i < campos; ++i) totales_.Sumar(i, celdas_->Numero(r, i + 1));
}

void RejillaEsp::TotalizarRejilla() {
  // Registered before the marker column is appended, so that the column count it keeps does not
  // include it.
  sumarFilas(celdas_->Cols());
  anexarMarca(filasRs());
}

// Unlike the pending pass, this one sums at once and files each total under the grid column
// instead of the field: SubTotal for index 2 then gives column 2, which is field 1, where
// TotalizarRejilla would give field 2. It also runs to the last grid row, not just the loaded
// ones.
void RejillaEsp::totalizarPorColumna(int primeraFila) {
  // A pass still pending would otherwise run at the next SubTotal and replace these totals.
  sumaPendiente_.reset();
  const int F = camposRs(), N = filasRs();
  totales_.Reiniciar(F);
  if (N > 0)
    for (int r = primeraFila; r < celdas_->Rows(); ++r)
      for (int c = 1; c < F; ++c) totales_.Sumar(c, celdas_->Numero(r, c));
  anexarMarca(N);
}

void RejillaEsp::TotalizarRejillaX() { totalizarPorColumna(1); }
void RejillaEsp::TotalizarRejilla1() { totalizarPorColumna(0); }

Currency RejillaEsp::SubTotal(int32_t Operacion, int IdxCampo) const {
  sumarPendiente();
  return totales_.Valor(Operacion, IdxCampo);
}

// --- row toolbar and saving

bool RejillaEsp::ultimaFilaVacia() const {
  const int ultima = celdas_->Rows() - 1;
  bool vacia = ultima >= 1;
  // Column 0 is skipped because it holds the row number, while the marker column is included: a
  // stored record whose fields are all blank still has its -1 there and is not taken for the empty
  // row. The title row does not qualify either, as ultima must be at least 1.
  for (int c = 1; vacia && c < celdas_->Cols(); ++c) vacia = celdas_->TextMatrix(ultima, c).isEmpty();
  return vacia;
}

// Switches the grid between editing and browsing. The row added for a new record is numbered with
// Rows(), which counts the title row: with 4 data rows Rows() is 5 and the new row gets "5".
void RejillaEsp::ModoBt(bool ModEdicion) {
  modoEdicion_ = ModEdicion;
  if (!ModEdicion) {
    // Browsing, the grid shows stored records only: the empty row editing
    // offered for a new one goes (after a save as after a cancel).
    if (ultimaFilaVacia()) {
      regNuevo_ = false;
      quitandoFila_ = true;
      celdas_->RemoveItem(celdas_->Rows() - 1);
      quitandoFila_ = false;
    }
    deshabilitarBotones();
    return;
  }
  // One empty row to type a new record into, however often editing starts.
  if (SePuedeInsertar && !ultimaFilaVacia()) celdas_->AddItem(QString::number(celdas_->Rows()));
  btRej_[kNuevo]->setEnabled(SePuedeInsertar);
  btRej_[kEditar]->setEnabled(SePuedeActualizar);
  btRej_[kEliminar]->setEnabled(SePuedeEliminar);
  btRej_[kCancelar]->setEnabled(false);
  btRej_[kGuardar]->setEnabled(false);
}


// --- positioning

int RejillaEsp::Row() const {
  const QModelIndex i = rejilla_->currentIndex();
  return i.isValid() ? i.row() + 1 : 0;
}

int RejillaEsp::Col() const {
  const QModelIndex i = rejilla_->currentIndex();
  return i.isValid() ? i.column() + 1 : 0;
}

void RejillaEsp::setRow(int fila) {
  if (fila < 1 || fila >= celdas_->Rows()) {
    rejilla_->setCurrentIndex({});
    return;
  }
  const int col = std::max(Col(), 1);
  // The cursor keeps its column, or takes the first when there was none, limited to the last
  // column the grid has now.
  rejilla_->setCurrentIndex(celdas_->index(fila - 1, std::min(col, celdas_->Cols() - 1) - 1));
}

int RejillaEsp::TopRow() const {
  const int r = rejilla_->rowAt(0);
  return r < 0 ? 0 : r + 1;
}

void RejillaEsp::setTopRow(int fila) {
  // The upper bound is held at 1 or more because std::clamp needs its low limit not to exceed the
  // high one, and a grid without data rows would give 0.
  const int r = std::clamp(fila, 1, std::max(celdas_->Rows() - 1, 1)) - 1;
  rejilla_->verticalScrollBar()->setValue(rejilla_->verticalHeader()->sectionViewportPosition(r) +
                                          rejilla_->verticalScrollBar()->value());
}

bool RejillaEsp::RowIsVisible(int fila) const {
  if (fila < 1 || fila >= celdas_->Rows()) return false;
  const int y = rejilla_->rowViewportPosition(fila - 1);
  // Only a row shown in its full height counts; one cut off at the top or bottom edge does not.
  return y >= 0 && y + rejilla_->rowHeight(fila - 1) <= rejilla_->viewport()->height();
}

void RejillaEsp::ShowCell(int fila, int col) {
  if (fila < 1 || fila >= celdas_->Rows() || col < 1 || col >= celdas_->Cols()) return;
  rejilla_->scrollTo(celdas_->index(fila - 1, col - 1));
}

void RejillaEsp::VerUF() { setTopRow(celdas_->Rows() - 1); }

void RejillaEsp::MoverA(int32_t Posicion) {
  setRow(Posicion);
  int32_t& posicion = Programa().PosicionRegistro;
  posicion = Posicion;
  const int filas = celdas_->Rows();
  // posicion refers to the shared PosicionRegistro, so the shift stays there after the call. With
  // 10 data rows, moving to row 4 at or below the top row leaves 5, and the visibility test asks
  // for row 5, so the following row must fit too. Moving to row 10 leaves 10.
  if (Posicion >= TopRow() && Posicion < filas - 1) posicion = Posicion + 1;
  if (!RowIsVisible(posicion)) ShowCell(Posicion, 1);
  if (Posicion >= filas - 1) setTopRow(filas - 1);
}

void RejillaEsp::Enfocar() {
  rejilla_->setFocus();
  if (Row() != 0 || celdas_->Rows() < 2) return;
  setRow(1);
}

// --- keys

QString RejillaEsp::NomLlave(uint8_t OrdenLlave) const {
  if (OrdenLlave == 1) return ClavePadre;
  if (OrdenLlave == 2) return ClaveHija;
  return {};
}

// Names are compared without regard to case. As 0 is also the number of the first field, a caller
// cannot tell a missing key from the result alone; only the message shows it.
int32_t RejillaEsp::idLlave(uint8_t OrdenLlave) {
  const QString nombre = NomLlave(OrdenLlave);
  if (!nombre.isEmpty() && rsDatos_ && rsDatos_->isOpen()) {
    const auto& campos = rsDatos_->fields();
    for (int i = 0; i < campos.size(); ++i)
      if (campos.at(i).name.toUpper() == nombre.toUpper()) return i;
  }
  zbt::ui::message(QStringLiteral("Llamada erronea a la función << IdLlave >>"));
  return 0;
}

// --- minor members

void RejillaEsp::Datoscampos(const RecordsetPtr& NewRs) {
  rsDatosCampos_ = NewRs;
  const qint64 n = NewRs && NewRs->isOpen() ? NewRs->recordCount() : 0;
  zbt::ui::message(QStringLiteral("HAY %1 Registros").arg(n));
}

RecordsetPtr RejillaEsp::CrearRsTEMP() {
  if (!rsDatos_ || !rsDatos_->isOpen()) return nullptr;
  RecordsetPtr copia = rsDatos_->copy(true);
  if (copia->recordCount() > 0) copia->moveFirst();
  return copia;
}

QVariant RejillaEsp::Field(const QString& Nombre, bool& Ok) const {
  Ok = false;
  if (Nombre.toUpper() == QLatin1String("IDRELACION")) {
    Ok = true;
    return valorRelacion_;
  }
  zbt::app::cCampoPtr campo;
  if (!cmps || !cmps->ExisteCmp(Nombre, campo) || !campo) return QString();
  const int fila = Row(), col = campo->Index + 1;
  if (fila < 1 || col >= celdas_->Cols()) return QString();
  const QString texto = celdas_->TextMatrix(fila, col);
  Ok = true;
  // Only empty cells are turned into typed values; a filled one comes back as its text, so a
  // numeric cell showing 12 returns the string "12".
  if (texto.isEmpty() && campo->Clase == zbt::ado::TipoValor::Logico) return false;
  if (texto.isEmpty() && campo->Clase == zbt::ado::TipoValor::Numero) return 0;
  return texto;
}

void RejillaEsp::setField(const QString& Nombre, const QVariant& valor, bool& Ok) {
  Ok = false;
  if (!cmps || !FrmCfg) return;
  // The definition is looked up here by form code and name together: for CodForm "F1" and the name
  // "VALOR" the key is "F1-VALOR". Field passes the bare name to ExisteCmp instead.
  const zbt::app::cCampoPtr campo = cmps->Item(FrmCfg->CodForm + QLatin1Char('-') + Nombre);
  const int fila = Row();
  if (!campo || fila < 1 || campo->Index + 1 >= celdas_->Cols()) return;
  celdas_->setTextMatrix(fila, campo->Index + 1, TextoDeCelda(valor));
  Ok = true;
}

QVariant RejillaEsp::CrearItem() {
  const int c = Col();
  // Source forms are stored by field Index, so grid column 3 reads slot 2. Without a current cell,
  // past column 50, or without a source form nothing is opened.
  if (c < 1 || c > kColumnas - 1 || formOrigenCol_[size_t(c - 1)].isEmpty()) return {};
  QString devuelto;
  if (Abridor()(formOrigenCol_[size_t(c - 1)], celdas_->TextMatrix(Row(), c), devuelto)) return devuelto;
  return {};
}

RecordsetPtr RejillaEsp::CollRsRet(const QString& ID) const {
  for (const auto& [id, rs] : colRsRet_)
    if (id == ID) return rs;
  return nullptr;
}

void RejillaEsp::setCollRsRet(const QString& ID, const RecordsetPtr& rs) {
  if (!rs) return;
  // The earlier entry goes first, so an ID appears once in the list and CollRsRet finds the latest
  // recordset. A null recordset has already returned above and leaves the stored one in place.
  std::erase_if(colRsRet_, [&](const auto& e) { return e.first == ID; });
  colRsRet_.emplace_back(ID, rs);
}
