/*
 * Builds a WHERE condition from a picked field, an operator and a typed value, adds it to the
 * running filter and reruns the form's SELECT with it. Each exec() reloads the lists and starts
 * the filter again from the form definition, so frmOrigen and the context must be in place before
 * it. A click then goes through condicion for the new piece, sentencia for the whole statement and
 * the connection for the data set, which the host receives. filtro_ carries the conditions from
 * one click to the next. List rows and operator positions double as indexes into the section's
 * fields and into kOperadores, so their orders must stay in step.
 */
#include "ZerbatSQL/controls/dlgFiltro.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPainter>
#include <QRegularExpression>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/controls/ColoresBoton.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/data/SqlVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Numbers.h"

using zbt::ui::twipsRect;

namespace {

// One operator: the text shown, its SQL form, and the wildcards put before and after the value.
// The wildcards also decide which side of a text value is trimmed in condicion.
struct Operador {
  const char* titulo;
  const char* sql;
  const char* prefijo;
  const char* sufijo;
};

// In the order the list shows them; "Igual" is the one selected at first.
constexpr Operador kOperadores[] = {
    {"Mayor Que", ">", "", ""},      {"Menor Que", "<", "", ""}, {"Mayor o Igual", ">=", "", ""},
    {"Menor o Igual", "<=", "", ""}, {"Igual", "=", "", ""},     {"Diferente", "<>", "", ""},
    {"Contiene", "LIKE", "%", "%"},  {"Comienza Por", "LIKE", "", "%"},
};
// Position of "Igual" in kOperadores, counted from 0; it has to move along if a row is inserted
// above it.
constexpr int kIgual = 4;

QFont Fuente(const char* familia, double puntos) {
  QFont f(QString::fromLatin1(familia));
  f.setPointSizeF(puntos);
  return f;
}

QLabel* Etiqueta(const QString& texto, QWidget* padre, const QRect& lugar) {
  auto* l = new QLabel(texto, padre);
  l->setGeometry(lugar);
  l->setFont(Fuente("MS Sans Serif", 9.75));
  return l;
}

// The rounded outline drawn around the closing button, in the desktop's colour.
class Contorno : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ColorDesdeBGR(TranslateColor(0x80000001u)), 1));
    // A quarter of the shorter side: an outline 41 pixels high gets a radius of 10.
    const int radio = std::min(width(), height()) / 4;
    // The half-pixel inset keeps the one-pixel pen inside the widget; on the bare rectangle half
    // of the line would fall outside and be clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radio, radio);
  }
};

}  // namespace

dlgFiltro::dlgFiltro(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgFiltro"));
  setWindowTitle(QStringLiteral("Opciones"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(zbt::ui::twipsSize(9525 - 90, 4530 - 400));
  auto* marco = new QGroupBox(QStringLiteral("Opciones de filtro"), this);
  marco->setObjectName(QStringLiteral("FraFiltroEsp"));
  marco->setGeometry(twipsRect(120, 120, 9255, 3495));
  Etiqueta(QStringLiteral("Campos"), marco, twipsRect(120, 360, 2535, 255));
  campos_ = new QListWidget(marco);
  campos_->setObjectName(QStringLiteral("ListaCampos"));
  campos_->setGeometry(twipsRect(120, 720, 3015, 2580));
  campos_->setFont(Fuente("MS Sans Serif", 12));
  Etiqueta(QStringLiteral("Operador"), marco, twipsRect(3480, 360, 975, 255));
  operadores_ = new QComboBox(marco);
  operadores_->setObjectName(QStringLiteral("ListaOperadores"));
  operadores_->setGeometry(twipsRect(3480, 720, 3855, 435));
  operadores_->setFont(Fuente("Times New Roman", 14.25));
  Etiqueta(QStringLiteral("Valor"), marco, twipsRect(3480, 1440, 1575, 375));
  valor_ = new QLineEdit(marco);
  valor_->setObjectName(QStringLiteral("Valor"));
  valor_->setGeometry(twipsRect(3480, 1800, 5535, 570));
  valor_->setFont(Fuente("Times New Roman", 14.25));
  QPalette p = valor_->palette();
  p.setColor(QPalette::Base, QColor(255, 255, 192));
  valor_->setPalette(p);
  auto* aplicar = new QPushButton(QStringLiteral("A&plicar"), marco);
  aplicar->setObjectName(QStringLiteral("CmdFiltrarEsp"));
  aplicar->setGeometry(twipsRect(4440, 2760, 1455, 375));
  aplicar->setAutoDefault(false);
  connect(aplicar, &QPushButton::clicked, this, &dlgFiltro::CmdFiltrarEsp_Click);
  // "Quitar" and ">>" carry no action.
  auto* quitar = new QPushButton(QStringLiteral("&Quitar"), marco);
  quitar->setObjectName(QStringLiteral("CmdQuitarFil"));
  quitar->setGeometry(twipsRect(6360, 2760, 1455, 375));
  quitar->setAutoDefault(false);
  auto* mas = new QPushButton(QStringLiteral(">>"), this);
  mas->setObjectName(QStringLiteral("Command1"));
  mas->setGeometry(twipsRect(120, 3720, 375, 735));
  mas->setAutoDefault(false);
  auto* pie = new QWidget(this);
  pie->setObjectName(QStringLiteral("Picture1"));
  // The footer fills the bottom 855 twips of the client height set above: 4530 - 400 - 855 = 3275
  // from the top. A change to the dialog's size has to be repeated here.
  pie->setGeometry(twipsRect(0, 4530 - 400 - 855, 9525 - 90, 855));
  pie->setAutoFillBackground(true);  // over the ">>" button, as designed
  auto* contorno = new Contorno(pie);
  contorno->setObjectName(QStringLiteral("ShapeBt"));
  contorno->setGeometry(twipsRect(7080, 120, 2295, 615));
  // The outline is decoration around the button, so clicks on it pass through. The button is
  // created after it and therefore lies on top.
  contorno->setAttribute(Qt::WA_TransparentForMouseEvents);
  aceptar_ = new ZbtButton(pie);
  aceptar_->setObjectName(QStringLiteral("Boton"));
  aceptar_->setCaption(QStringLiteral("Aceptar"));
  aceptar_->setGeometry(twipsRect(7320, 240, 1815, 375));
  connect(aceptar_, &ZbtButton::Click, this, &QDialog::accept);
}

// Enter closes the dialog without applying what is typed in the value box; conditions are added
// through the "A&plicar" button. Other keys keep the QDialog behaviour, such as Escape to reject.
void dlgFiltro::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void dlgFiltro::RecibirContexto(const ContextoVentana& contexto) { contexto_ = contexto; }

int dlgFiltro::exec() {
  // Loads before the dialog is shown, so a second run does not carry over the conditions added in
  // the first.
  cargar();
  valor_->setFocus();
  return QDialog::exec();
}

void dlgFiltro::cargar() {
  filtro_.clear();
  campos_->clear();
  operadores_->clear();
  frm_ = frmOrigen ? frmOrigen->FrmCfg() : nullptr;
  // Without a host or a definition the lists stay empty and frm_ is null, which
  // CmdFiltrarEsp_Click checks before it does anything.
  if (!frm_) return;
  // The form's own filter, without its word WHERE.
  static const QRegularExpression kWhere(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
  filtro_ = frm_->FiltroWhere;
  filtro_.remove(kWhere);
  const auto& seccion = frm_->SeccionM();
  // Fields count from 1 and list rows from 0, and no field is skipped, so row r is field r + 1.
  // CmdFiltrarEsp_Click relies on that.
  for (int i = 1; i <= seccion.Campos().Count(); ++i) campos_->addItem(seccion.Campos().Item(i)->Titulo);
  if (campos_->count() > 0) campos_->setCurrentRow(0);
  for (const Operador& o : kOperadores) operadores_->addItem(QString::fromUtf8(o.titulo));
  operadores_->setCurrentIndex(kIgual);
}

// Gives one condition without outer brackets, its form chosen by the field's type. An empty result
// means a date field got a value that is no date, and the caller turns that into a message.
QString dlgFiltro::condicion(int operador, const QString& columna, zbt::ado::TipoValor tipo, const QString& valor) const {
  const Operador& o = kOperadores[operador];
  const QString nombre = zbt::ado::NombreSQL(columna);
  const QString op = QString::fromLatin1(o.sql);
  if (zbt::ado::EsTipoTexto(tipo)) {
    // The value trimmed where no wildcard stands beside it, then only itself.
    QString v = valor;
    const QString prefijo = QString::fromLatin1(o.prefijo), sufijo = QString::fromLatin1(o.sufijo);
    // For "Comienza Por" the value "  ab " becomes "ab ": the left side has no wildcard and is
    // trimmed, while the blank before the % is kept. "Igual" trims both sides, "Contiene" neither.
    if (prefijo.isEmpty()) v.remove(QRegularExpression(QStringLiteral("^\\s+")));
    if (sufijo.isEmpty()) v.remove(QRegularExpression(QStringLiteral("\\s+$")));
    if (op == QLatin1String("LIKE")) return zbt::ado::CondicionLike(nombre, v, prefijo, sufijo);
    return nombre + QLatin1Char(' ') + op + QLatin1Char(' ') + zbt::ado::ValorSQL(v);
  }
  if (tipo == zbt::ado::TipoValor::Fecha) {
    if (!zbt::vb::IsDate(valor.trimmed())) return {};
    // Only the date part goes into the condition; a time typed with it is dropped.
    return nombre + QLatin1Char(' ') + op + QLatin1Char(' ') +
           zbt::ado::ValorSQL(FechaSQL(zbt::vb::CDate(valor.trimmed()).date()));
  }
  // The statement receives the number that Val reads from the text, never the text itself, so no
  // quoting is needed.
  return nombre + QLatin1Char(' ') + op + QLatin1Char(' ') + zbt::ado::Literal(zbt::vb::Val(valor));
}

// Wraps the section's record source in a SELECT and ends it with filtro_. It needs frm_ to be set
// and filtro_ to hold a condition already, since the word WHERE is written in any case. No value
// means that no statement can be built for this section.
std::optional<QString> dlgFiltro::sentencia() const {
  const auto& seccion = frm_->SeccionM();
  const QString tipo = seccion.TipoSQL.toUpper();
  const QString salto = QStringLiteral("\r\n");
  if (tipo == QLatin1String("VISTA")) {
    if (!contexto_.ED) return std::nullopt;
    // The view's SQL has to be resolved through the connection first; it then becomes a derived
    // table named z, so the filter applies to the view's result columns.
    const auto sql =
        SqlDeVista(*contexto_.ED, PeticionVista{seccion.ObjetoSQL, {QStringLiteral("Llave = %")}, {}, contexto_.sesion.get()});
    if (!sql) return std::nullopt;
    return QStringLiteral("SELECT * FROM ") + salto + QLatin1Char('(') + *sql + QStringLiteral(")z ") + salto +
           QStringLiteral("WHERE ") + filtro_;
  }
  // The section's own SELECT is bracketed as table z in the same way, so the filter stays outside
  // it and cannot mix with its own WHERE.
  if (tipo == QLatin1String("SQL"))
    return QStringLiteral("SELECT * FROM ") + salto + QLatin1Char('(') + seccion.SQL + QStringLiteral(")z ") + salto +
           QStringLiteral("WHERE ") + filtro_;
  // Here the text follows FROM without brackets or an alias, so it has to be something that can
  // stand there as it is, such as a view's name.
  if (tipo == QLatin1String("VIEW"))
    return QStringLiteral("SELECT * FROM  ") + seccion.SQL + QLatin1Char(' ') + salto + QStringLiteral("WHERE ") + filtro_;
  return std::nullopt;
}

void dlgFiltro::CmdFiltrarEsp_Click() {
  if (!frm_ || campos_->currentRow() < 0 || operadores_->currentIndex() < 0) return;
  const auto campo = frm_->SeccionM().Campos().Item(campos_->currentRow() + 1);
  if (!campo) return;
  // A value of blanks alone counts as missing, but the text is passed on untrimmed, because
  // condicion decides which blanks matter.
  if (valor_->text().trimmed().isEmpty()) {
    zbt::ui::message(QStringLiteral("Especifique Palabra Clave"), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information,
                     QStringLiteral("Buscar..."));
    return;
  }
  const QString cond = condicion(operadores_->currentIndex(), campo->Nombre, campo->Clase, valor_->text());
  if (cond.isEmpty()) {
    zbt::ui::message(QStringLiteral("El valor << ") + valor_->text() + QStringLiteral(" >> no es una fecha"),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Buscar..."));
    return;
  }
  // Kept so that a refused condition can be taken back; otherwise it would make each later
  // statement fail as well.
  const QString anterior = filtro_;
  // The first condition stands alone. With a filter of A = 1 and a new B = 2 the result is A = 1
  // AND (B = 2), so conditions narrow the data step by step.
  filtro_ = filtro_.isEmpty() ? cond : QLatin1Char(' ') + filtro_ + QStringLiteral(" AND (") + cond + QStringLiteral(") ");
  const auto sql = sentencia();
  // Stored before the query runs, so Sentencia() also gives a statement that the server then
  // refuses.
  sentencia_ = sql.value_or(QString());
  if (!sql || !contexto_.ED) return;
  const auto datos = contexto_.ED->OpenRS(*sql, 1, 3, false, true);
  if (!datos) {
    // The host keeps what it showed; the condition the server refused goes.
    filtro_ = anterior;
    zbt::ui::StepError e;
    e.number = contexto_.ED->LastErrorNumber();
    e.description = contexto_.ED->LastErrorDesc();
    zbt::ui::message(zbt::ui::errorPromptText(e), zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation,
                     QStringLiteral("Opciones"));
    return;
  }
  // frmOrigen needs no check here: frm_ is set only when cargar found a host.
  frmOrigen->MostrarConjuntoDatos(datos);
}
