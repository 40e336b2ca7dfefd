// The grid's filter panel and sort buttons. Conditions are built from a
// field, an operator of the program's operator table and a value, joined by
// AND in the filter of the grid's own recordset; the sort is the recordset's
// sort. Both work in memory: the grid is reloaded from the recordset's
// visible rows and no query goes to the server.
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QMouseEvent>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/data/AyudasRecordset.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/ui/ErrorStep.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"
#include "libs/ZbtAdoDB/Criterios.h"

using zbt::ui::twipsRect;

namespace {

// The types an operator slot applies to is a plain text ("TEXTO, NUMERO,
// FECHA"); slots 0 to 10 are offered.
constexpr int kSlotsOfrecidos = 11;

QListWidget* Lista(QWidget* padre, const QRect& r) {
  auto* l = new QListWidget(padre);
  l->setGeometry(r);
  return l;
}

}  // namespace

// Lets const callers reach the panel's widgets although these are created on first use. The cast
// is valid only while no RejillaEsp object is itself declared const.
RejillaEsp& RejillaEsp::panelFiltro() const {
  auto& yo = const_cast<RejillaEsp&>(*this);
  yo.construirFiltro();
  return yo;
}

// Builds the panel once, hidden, and does nothing on later calls. The other handlers call it
// before they touch a panel widget, as either they or the grid's cmdFiltros_ button may come
// first.
void RejillaEsp::construirFiltro() {
  if (fraFiltro_) return;
  fraFiltro_ = new QFrame(this);
  fraFiltro_->setFrameShape(QFrame::Box);
  fraFiltro_->setAutoFillBackground(true);
  fraFiltro_->resize(zbt::ui::twipsSize(10575, 3615));
  fraFiltro_->hide();
  fraFiltro_->installEventFilter(this);
  auto* titulo = new QLabel(QStringLiteral("Opciones de filtro"), fraFiltro_);
  titulo->setGeometry(twipsRect(120, 0, 3000, 260));
  QFont etiquetas(QStringLiteral("MS Sans Serif"));
  etiquetas.setPointSizeF(9.75);
  auto* campo = new QLabel(QStringLiteral("Campo"), fraFiltro_);
  campo->setFont(etiquetas);
  campo->setGeometry(twipsRect(120, 260, 3000, 280));
  cmbCampos_ = Lista(fraFiltro_, twipsRect(120, 540, 3000, 2950));
  listaOperadores_ = Lista(fraFiltro_, twipsRect(3240, 260, 2400, 3230));
  QFont operadores(QStringLiteral("MS Sans Serif"));
  operadores.setPointSize(12);
  listaOperadores_->setFont(operadores);
  auto* sugerencias = new QLabel(QStringLiteral("Sugerencias"), fraFiltro_);
  sugerencias->setFont(etiquetas);
  sugerencias->setGeometry(twipsRect(5760, 260, 4680, 280));
  listaSugerencias_ = Lista(fraFiltro_, twipsRect(5760, 540, 4680, 1200));
  auto* valor = new QLabel(QStringLiteral("Valor"), fraFiltro_);
  valor->setFont(etiquetas);
  valor->setGeometry(twipsRect(5760, 1780, 4680, 280));
  valorFiltro_ = new QLineEdit(fraFiltro_);
  valorFiltro_->setGeometry(twipsRect(5760, 2060, 4680, 480));
  QPalette fondo = valorFiltro_->palette();
  fondo.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
  valorFiltro_->setPalette(fondo);
  QFont fuenteValor(QStringLiteral("Times New Roman"));
  fuenteValor.setPointSizeF(14.25);
  valorFiltro_->setFont(fuenteValor);
  const std::array<const char*, 3> textos{"&Aplicar", "&Quitar", "&Ocultar"};
  for (size_t i = 0; i < textos.size(); ++i) {
    botonesFiltro_[i] = new QPushButton(QString::fromLatin1(textos[i]), fraFiltro_);
    // Steps of 1580 twips with a width of 1500 leave a gap of 80. The third button starts at 5760
    // + 2 * 1580 = 8920 and ends at 10420, inside the panel's 10575.
    botonesFiltro_[i]->setGeometry(twipsRect(5760 + int(i) * 1580, 2700, 1500, 420));
  }
  // itemClicked is emitted for the user's clicks, not for setCurrentRow, so code that selects a
  // row itself must also call the handler.
  connect(cmbCampos_, &QListWidget::itemClicked, this, [this] { CmbCamposFil_Click(); });
  connect(listaSugerencias_, &QListWidget::itemClicked, this, [this] { ListaSugerencias_Click(); });
  connect(botonesFiltro_[0], &QPushButton::clicked, this, &RejillaEsp::CmdFiltrarEsp_Click);
  connect(botonesFiltro_[1], &QPushButton::clicked, this, &RejillaEsp::CmdQuitarFil_Click);
  connect(botonesFiltro_[2], &QPushButton::clicked, this, &RejillaEsp::cmdFiltros_Click);
}

// Takes a zero-based field position; cmps counts from 1, so row 2 reads Item(3). The definition is
// found by position and not by name, so cmps has to keep the recordset's field order. The result
// is null when neither source has a field there.
zbt::app::cCampoPtr RejillaEsp::campoFiltro(int p) const {
  if (cmps && p + 1 <= cmps->Count())
    if (zbt::app::cCampoPtr c = cmps->Item(p + 1)) return c;
  if (!rsDatos_ || p < 0 || p >= rsDatos_->fieldCount()) return nullptr;
  // A field without a definition is filtered by its own data type.
  auto hecho = std::make_shared<zbt::app::cCampo>();
  hecho->Nombre = rsDatos_->fields().at(p).name;
  hecho->setID(hecho->Nombre);
  hecho->setTipo(TipoCampoFiltro(rsDatos_->fields().at(p).type));
  return hecho;
}

// Offers the operators whose type text contains the field's type. A null field leaves the list
// empty, and CmbCamposFil_Click relies on that.
void RejillaEsp::llenarOperadores(const zbt::app::cCampoPtr& campo) {
  construirFiltro();
  listaOperadores_->clear();
  if (!campo) return;
  const auto& tabla = Programa().OperadoresFiltro;
  for (int i = 0; i < kSlotsOfrecidos; ++i)
    if (!tabla[size_t(i)].TituloOperador.isEmpty() && tabla[size_t(i)].TiposCampo.contains(campo->Tipo()))
      listaOperadores_->addItem(tabla[size_t(i)].TituloOperador);
}

void RejillaEsp::cmdFiltros_Click() {
  construirFiltro();
  if (fraFiltro_->isVisible()) {
    fraFiltro_->hide();
    cmdFiltros_->setToolTip(QStringLiteral("Activar Filtros"));
    return;
  }
  // The clamp to 0 keeps the panel's top left corner in view when the grid is smaller: a panel 700
  // wide in a grid 500 wide would otherwise start at -100.
  fraFiltro_->move(std::max(0, (width() - fraFiltro_->width()) / 2), std::max(0, (height() - fraFiltro_->height()) / 2));
  fraFiltro_->show();
  cmdFiltros_->setToolTip(QStringLiteral("Ocultar Filtros"));
  fraFiltro_->raise();
  cmbCampos_->clear();
  if (rsDatos_ && rsDatos_->isOpen())
    for (const auto& f : rsDatos_->fields()) cmbCampos_->addItem(f.name);
  // Grid column 0 holds no field, so column n is row n - 1 of the list, and column 0 gives -1 and
  // selects nothing.
  const int p = Col() - 1;
  if (p >= 0 && p < cmbCampos_->count()) {
    cmbCampos_->setCurrentRow(p);
    CmbCamposFil_Click();
  }
  // The column's own definition, when there is one, replaces the field chosen just above, and the
  // operators are listed again with none selected. CmdFiltrarEsp_Click then falls back to the
  // first one.
  if (zbt::app::cCampoPtr c = campoDeColumna(Col())) {
    cmpAct_ = c;
    llenarOperadores(c);
    listaOperadores_->setCurrentRow(-1);
  }
}

// Prepares the panel for the chosen field: its operators, its suggestions and a starting value of
// the right type. A typed value that the new field can read is kept.
void RejillaEsp::CmbCamposFil_Click() {
  construirFiltro();
  listaSugerencias_->clear();
  cmpAct_ = campoFiltro(cmbCampos_->currentRow());
  llenarOperadores(cmpAct_);
  // Also the way out for a null cmpAct_, whose operator list is empty; the next lines dereference
  // it.
  if (listaOperadores_->count() == 0) return;
  listaOperadores_->setCurrentRow(0);
  const zbt::ado::TipoValor tipo = cmpAct_->Clase;
  const QString valor = valorFiltro_->text();
  const QString fecha = contexto_.sesion ? contexto_.sesion->FechaPrograma.toString(QStringLiteral("dd/MM/yyyy")) : QString();
  // "0" counts as blank because it is the default this method gives number fields. Going from a
  // number field to a text field therefore clears it instead of filtering by 0.
  if (valor.isEmpty() || valor == QLatin1String("0")) {
    if (tipo == zbt::ado::TipoValor::Numero) {
      valorFiltro_->setText(QStringLiteral("0"));
    } else if (tipo == zbt::ado::TipoValor::Fecha) {
      valorFiltro_->setText(fecha);
    } else if (tipo == zbt::ado::TipoValor::Logico) {
      listaSugerencias_->addItems({QStringLiteral("SI"), QStringLiteral("NO")});
      // ListaSugerencias_Click copies the current item, so a row must be selected before it is
      // called.
      listaSugerencias_->setCurrentRow(0);
      ListaSugerencias_Click();
    } else {
      valorFiltro_->clear();
    }
  } else if (tipo == zbt::ado::TipoValor::Numero && !NumeroDeTexto(valor)) {
    valorFiltro_->setText(QStringLiteral("0"));
  } else if (tipo == zbt::ado::TipoValor::Fecha && !zbt::vb::IsDate(valor)) {
    valorFiltro_->setText(fecha);
  }
}

void RejillaEsp::ListaSugerencias_Click() {
  construirFiltro();
  if (listaSugerencias_->count() > 0 && listaSugerencias_->currentItem())
    valorFiltro_->setText(listaSugerencias_->currentItem()->text());
}

// Adds one condition to the filter in three steps: settle the field and operator, write the
// condition, apply it. The steps share condicion by reference and run in the loop at the end,
// after the recordset has been checked; an aborted step stops those after it.
void RejillaEsp::CmdFiltrarEsp_Click() {
  using zbt::ui::StepError;
  QString condicion;
  const auto error = [](const QString& d) { return StepError{5, d, {}, false}; };
  const std::vector<std::function<std::optional<StepError>()>> pasos{
      [&]() -> std::optional<StepError> {
        cmpAct_ = campoFiltro(cmbCampos_->currentRow());
        if (!cmpAct_) return error(QStringLiteral("No se ha escogido un campo"));
        if (listaOperadores_->currentRow() < 1) listaOperadores_->setCurrentRow(0);
        if (!listaOperadores_->currentItem()) return error(QStringLiteral("El campo no tiene operadores de filtro"));
        return std::nullopt;
      },
      [&]() -> std::optional<StepError> {
        // The list keeps only titles, so the slot is found again by its title; two slots with the
        // same title could not be told apart.
        const OperadorFiltro& slot = Programa().OperadoresFiltro[size_t(IndiceOperador(listaOperadores_->currentItem()->text()))];
        const zbt::ado::TipoValor tipo = cmpAct_->Clase;
        const QString v = valorFiltro_->text().trimmed();
        QString texto;
        if (tipo == zbt::ado::TipoValor::Numero) {
          // The number the user typed, with either decimal mark, as the filter reads numbers.
          texto = NumeroDeTexto(v) ? NormalizarNumero(v) : v;
        } else if (tipo == zbt::ado::TipoValor::Logico) {
          static const QStringList si{QStringLiteral("VERDADERO"), QStringLiteral("V"), QStringLiteral("SI"),
                                      QStringLiteral("S"), QStringLiteral("YES"), QStringLiteral("Y")};
          // Comparison is in upper case, so "si" gives -1. Whatever is not in the list, an empty
          // value included, gives 0.
          texto = si.contains(v.toUpper()) ? QStringLiteral("-1") : QStringLiteral("0");
        } else {
          // The slot's prefix and suffix are joined before the literal is made, so they become
          // part of the compared text: with "%" for both, "ana" would be compared as "%ana%". A
          // date takes neither.
          texto = zbt::ado::LiteralCriterio(tipo == zbt::ado::TipoValor::Fecha ? v : slot.PrefijoValor + v + slot.SufijoValor);
        }
        condicion = cmbCampos_->currentItem()->text() + QLatin1Char(' ') + slot.OperadorSQL + QLatin1Char(' ') + texto;
        return std::nullopt;
      },
      [&]() -> std::optional<StepError> {
        // adFilterNone is 0, so a filter text of "0" means no filter and is not joined. With "A =
        // 1" in force, a new "B > 2" gives "A = 1 AND B > 2".
        const QString actual = rsDatos_->filterText();
        const QString filtro = actual.isEmpty() || actual == QLatin1String("0") ? condicion
                                                                                : actual + QStringLiteral(" AND ") + condicion;
        try {
          rsDatos_->setFilter(filtro);
        } catch (const zbt::vb::VbError& e) {
          // Returning here skips the reload, so the grid's rows are not rebuilt after a refused
          // filter.
          return StepError{e.number(), e.description(), {}, false};
        }
        CargarRejilla(false);
        return std::nullopt;
      },
  };
  if (!rsDatos_ || !rsDatos_->isOpen()) return;
  construirFiltro();
  zbt::ui::StepOptions opciones;
  for (const auto& paso : pasos)
    if (zbt::ui::runStep(paso, opciones) == zbt::ui::StepResult::Aborted) return;
}

// Drops all the joined conditions at once, not just the last one.
void RejillaEsp::CmdQuitarFil_Click() {
  if (!rsDatos_ || !rsDatos_->isOpen()) return;
  rsDatos_->setFilter(zbt::recordset::adFilterNone);
  CargarRejilla(false);
}

// Index 0 sorts ascending, any other value descending. Only the current column's field is used:
// column 3 sorts by fields().at(2), and a previous sort is replaced, not extended.
void RejillaEsp::BtSup_Click(int Index) {
  const int col = Col();
  if (col <= 0 || !rsDatos_ || !rsDatos_->isOpen() || col > rsDatos_->fieldCount()) return;
  const QString campo = rsDatos_->fields().at(col - 1).name;
  rsDatos_->setSort(Index == 0 ? campo : campo + QStringLiteral(" DESC"));
  CargarRejilla(false);
}

// Lets the user drag the filter panel by its frame; events of other watched objects go to
// eventoCelda.
bool RejillaEsp::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == fraFiltro_) {
    // The pointer is meaningful only in the three mouse cases below; a case for another kind of
    // event must not use it.
    auto* raton = static_cast<QMouseEvent*>(evento);
    switch (evento->type()) {
      case QEvent::MouseButtonPress:
        if (raton->button() == Qt::LeftButton) {
          arrastrando_ = true;
          arrastre_ = raton->position().toPoint();
          fraFiltro_->setCursor(Qt::SizeAllCursor);
        }
        return true;
      case QEvent::MouseMove:
        // Positions are relative to the panel, which moves too, so the press point stays fixed.
        // Pressed at x 10 and now at 14, the panel shifts by 4 and the pointer is over its x 10
        // again.
        if (arrastrando_) fraFiltro_->move(fraFiltro_->pos() + raton->position().toPoint() - arrastre_);
        return true;
      case QEvent::MouseButtonRelease:
        arrastrando_ = false;
        fraFiltro_->unsetCursor();
        return true;
      default:
        return false;
    }
  }
  return eventoCelda(objeto, evento);
}
