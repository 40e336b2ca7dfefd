/*
 * Edits the rights one user has on one form and turns the outcome into an UPDATE statement, which
 * it builds but does not run. setFrmPadre reads the parent's current privilege row to decide which
 * boxes may be used, and the user then ticks rights and gathers filter codes in a list. Codes are
 * typed or picked with F11 into the third text box, and the + and - buttons move them between that
 * box and the list. Both closing buttons only hide the dialog, so Ok, Filtro and GenerarSQL can be
 * read afterwards.
 */
#include "ZerbatSQL/login/dlgPermiso.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/login/AyudasUsuarios.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

// Every filter kind and the rows its pick list offers; the value taken is the
// first column.
const struct {
  // Keep these in capitals: ListaDeFiltro raises the kind it is asked for before comparing, but
  // not this column.
  const char* tipo;
  const char* sql;
  const char* anchos;
} kListasFiltro[] = {
    {"ESCOGERCOMPROBANTE", "SELECT * FROM comprobantes WHERE IdComprobante like '%'", "800; 4000"},
    {"ESCOGERCOMPCXC", "SELECT * FROM comprobantes WHERE IdComprobante IN ('RC', 'DC', 'DE', 'ND', 'NC', 'CS', 'CA')",
     "800; 4000"},
    {"ESCOGERCOMPCXP", "SELECT * FROM comprobantes WHERE IdComprobante IN ('CE', 'DP', 'DS', 'ND', 'NC', 'CS', 'CA')",
     "800; 4000"},
    {"ESCOGERCOMPCONTE", "SELECT * FROM comprobantes WHERE IdComprobante IN ('GC', 'CC', 'CM', 'CS', 'CA')", "800; 4000"},
    {"ESCOGERTD",
     "SELECT * FROM comprobantes WHERE SubModulo IN ('ENTRADAS', 'CONTEOFISICO', 'INV_INI', 'SALIDAS', 'COTIZACIONES') "
     "AND (NOT FormEspecifico)",
     "800; 4000"},
    {"ESCOGERDE", "SELECT * FROM comprobantes WHERE SubModulo IN ('ENTRADAS', 'CONTEOFISICO', 'INV_INI') AND (NOT FormEspecifico)",
     "800; 4000"},
    {"ESCOGERDS", "SELECT * FROM comprobantes WHERE SubModulo IN ('SALIDAS', 'COTIZACIONES') AND (NOT FormEspecifico)",
     "800; 4000"},
    {"DEVCLT", "SELECT * FROM comprobantes WHERE CategoriaDoc = 'DEVCLT'", "800; 4000"},
    {"DEVPROV", "SELECT * FROM comprobantes WHERE CategoriaDoc = 'DEVPROV'", "800; 4000"},
    {"ESCOGERCTACXC", "SELECT Codigo as Cuenta, Descripcion FROM 06cuentas WHERE ManejaSaldosIniciales AND Codigo LIKE '1%' ",
     "1200; 4000"},
    {"ESCOGERCTACXP", "SELECT Codigo as Cuenta, Descripcion FROM 06cuentas WHERE ManejaSaldosIniciales AND Codigo LIKE '2%' ",
     "1200; 4000"},
    {"ESCOGERCUENTA", "SELECT Codigo as Cuenta, Descripcion FROM 06cuentas", "1200; 4000"},
};

}  // namespace

dlgPermiso::dlgPermiso(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Asignar permiso..."));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  Construir();
}

void dlgPermiso::RecibirContexto(const ContextoVentana& contexto) { contexto_ = contexto; }

void dlgPermiso::Construir() {
  // Box 0 holds the form's code, 1 its title and 2 the filter code being typed. CmdMas_ does not
  // exist yet when the handler is connected, so no text may be set before the buttons are built.
  // Whichever box changes, the test looks at box 2 only.
  for (int i = 0; i < 3; ++i) {
    txtCampo_[i] = new QLineEdit(this);
    txtCampo_[i]->setEnabled(false);
    txtCampo_[i]->setObjectName(QStringLiteral("txtCampo(%1)").arg(i));
    connect(txtCampo_[i], &QLineEdit::textChanged, this,
            [this] { CmdMas_->setEnabled(!txtCampo_[2]->text().trimmed().isEmpty()); });
  }
  txtCampo_[0]->setFrame(false);
  txtCampo_[1]->setFrame(false);
  // The order matters: 0 is viewing, 1 to 3 the main section and 4 to 6 the secondary one.
  // setFrmPadre and GenerarSQL reach the boxes by these numbers.
  const char* const titulos[] = {"Ver en el Menu Principal", "Adicionar", "Modificar", "Eliminar",
                                 "Adicionar", "Modificar", "Eliminar"};
  for (int i = 0; i < 7; ++i) {
    ChkP_[i] = new QCheckBox(QString::fromUtf8(titulos[i]), this);
    ChkP_[i]->setObjectName(QStringLiteral("ChkP(%1)").arg(i));
    // Only viewing can be ticked from the start; setFrmPadre opens the others according to the
    // privilege row.
    ChkP_[i]->setEnabled(i == 0);
  }
  ListaF_ = new QListWidget(this);
  CmdMas_ = new QPushButton(QStringLiteral("+"), this);
  CmdMenos_ = new QPushButton(QStringLiteral("-"), this);
  cmdAceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
  CmdCancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
  // The filter controls start closed and open only when setFrmPadre finds a filter in the row.
  for (QWidget* w : {static_cast<QWidget*>(ListaF_), static_cast<QWidget*>(CmdMas_), static_cast<QWidget*>(CmdMenos_)})
    w->setEnabled(false);
  txtCampo_[2]->installEventFilter(this);

  auto* principal = new QGroupBox(QStringLiteral("Permisos Seccion Principal:  "), this);
  auto* lp = new QVBoxLayout(principal);
  auto* secundaria = new QGroupBox(QStringLiteral("Permisos Seccion Secundaria:  "), this);
  auto* ls = new QVBoxLayout(secundaria);
  for (int i = 1; i <= 3; ++i) lp->addWidget(ChkP_[i]);
  for (int i = 4; i <= 6; ++i) ls->addWidget(ChkP_[i]);
  fraFiltro_ = new QGroupBox(QStringLiteral("Filtro"), this);
  auto* lf = new QGridLayout(fraFiltro_);
  lf->addWidget(txtCampo_[2], 0, 0);
  lf->addWidget(CmdMas_, 0, 1);
  lf->addWidget(CmdMenos_, 0, 2);
  lf->addWidget(ListaF_, 1, 0, 1, 3);

  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(new QLabel(QStringLiteral("Codigo:"), this), 0, 0);
  rejilla->addWidget(txtCampo_[0], 0, 1);
  rejilla->addWidget(new QLabel(QStringLiteral("Titulo:"), this), 1, 0);
  rejilla->addWidget(txtCampo_[1], 1, 1, 1, 2);
  rejilla->addWidget(ChkP_[0], 2, 0, 1, 2);
  rejilla->addWidget(principal, 3, 0, 1, 2);
  rejilla->addWidget(secundaria, 3, 2);
  rejilla->addWidget(fraFiltro_, 0, 3, 4, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(cmdAceptar_);
  botones->addWidget(CmdCancelar_);
  rejilla->addLayout(botones, 4, 0, 1, 4);
  // 9600 x 4320 twips.
  resize(640, 288);

  connect(CmdMas_, &QPushButton::clicked, this, &dlgPermiso::Mas);
  connect(CmdMenos_, &QPushButton::clicked, this, &dlgPermiso::Menos);
  connect(ListaF_, &QListWidget::itemClicked, this, [this] { CmdMenos_->setEnabled(ListaF_->count() > 0); });
  // Hiding ends exec() without an accepted result, so the answer has to be read from Ok.
  connect(cmdAceptar_, &QPushButton::clicked, this, [this] {
    Ok = true;
    hide();
  });
  connect(CmdCancelar_, &QPushButton::clicked, this, [this] {
    Ok = false;
    hide();
  });
}

void dlgPermiso::setFrmPadre(PadrePermiso* padre) {
  padre_ = padre;
  const auto rs = padre ? padre->RsPriv() : nullptr;
  // Without a parent or a current row the dialog stays as Construir left it, with only the viewing
  // box enabled.
  if (!rs || rs->eof() || rs->bof()) return;
  if (!rs->value(u"Filtro").toString().isEmpty())
    for (QWidget* w : {static_cast<QWidget*>(txtCampo_[2]), static_cast<QWidget*>(ListaF_), static_cast<QWidget*>(CmdMas_),
                       static_cast<QWidget*>(CmdMenos_)})
      w->setEnabled(true);
  // Setting the code fires textChanged, which judges the + button anew: with nothing typed in the
  // filter box it goes off again although it was enabled just above.
  txtCampo_[0]->setText(rs->value(u"CodForm").toString().toUpper());
  // The six rights are shifted by one because box 0 is viewing. A right that is not set in the row
  // leaves its box disabled, and GenerarSQL then writes it as 0.
  for (int i = 0; i < 6; ++i) ChkP_[i + 1]->setEnabled(isFlagSet(rs->value(QString::fromLatin1(kDerechosForma[i]))));
}

// Gives the codes as a quoted list ready for an IN clause: RC and DC in the list become 'RC',
// 'DC'. An empty list gives an empty string.
QString dlgPermiso::Filtro() const {
  QStringList codigos;
  for (int i = 0; i < ListaF_->count(); ++i) {
    const QString linea = ListaF_->item(i)->text();
    if (!linea.trimmed().isEmpty()) codigos << QLatin1Char('\'') + linea + QLatin1Char('\'');
  }
  return codigos.join(QStringLiteral(", "));
}

// The reverse of Filtro: the quotes are dropped, the text is raised to capitals and cut at the
// commas, so 'rc', 'DC' fills the list with RC and DC. A code therefore cannot contain a comma.
// Blank pieces are skipped.
void dlgPermiso::setFiltro(const QString& valor) {
  ListaF_->clear();
  for (const QString& pieza : QString(valor).remove(QLatin1Char('\'')).toUpper().split(QLatin1Char(','))) {
    if (!pieza.trimmed().isEmpty()) ListaF_->addItem(pieza.trimmed());
  }
}

QString dlgPermiso::GenerarSQL(const QString& CodUser) const {
  // A tick counts only while its box is enabled, except for viewing. True is written as -1.
  const auto valor = [this](int i) {
    const bool marcada = ChkP_[i]->isChecked() && (i == 0 || ChkP_[i]->isEnabled());
    return marcada ? QStringLiteral("-1") : QStringLiteral("0");
  };
  const QString codigo = zbt::ado::ValorSQL(txtCampo_[0]->text().trimmed());
  // User and form code together pick the row, and the code set is the same one searched for, so
  // the key does not change. The filter carries quotes of its own and goes through ValorSQL to be
  // stored as one text.
  return QStringList{QStringLiteral("UPDATE privilegios SET "),
                     QStringLiteral("CodForm = ") + codigo + QStringLiteral(", "),
                     QStringLiteral("Ver = ") + valor(0) + QStringLiteral(", "),
                     QStringLiteral("PriInsertar = ") + valor(1) + QStringLiteral(", "),
                     QStringLiteral("PriEditar = ") + valor(2) + QStringLiteral(", "),
                     QStringLiteral("Prieliminar = ") + valor(3) + QStringLiteral(", "),
                     QStringLiteral("Filtro = ") + zbt::ado::ValorSQL(Filtro()) + QStringLiteral(", "),
                     QStringLiteral("SecInsertar = ") + valor(4) + QStringLiteral(", "),
                     QStringLiteral("SecEditar = ") + valor(5) + QStringLiteral(", "),
                     QStringLiteral("SecEliminar = ") + valor(6) + QStringLiteral(" "),
                     QStringLiteral("WHERE CodUser = ") + zbt::ado::ValorSQL(CodUser) + QStringLiteral(" AND CodForm = ") +
                         codigo + QStringLiteral(";")}
      .join(QStringLiteral("\r\n"));
}

dlgPermiso::ListaFiltro dlgPermiso::ListaDeFiltro(const QString& tipo) {
  for (const auto& l : kListasFiltro)
    if (tipo.toUpper() == QLatin1String(l.tipo)) return {QString::fromUtf8(l.sql), QString::fromUtf8(l.anchos)};
  // An unknown kind gives an empty query, which BuscarCodigo takes as having no list to offer.
  return {};
}

void dlgPermiso::Mas() {
  const QString codigo = txtCampo_[2]->text().trimmed();
  // A code already in the list is not added twice; it stays in the box, which is cleared only
  // after a real addition.
  if (ListaF_->findItems(codigo, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
    ListaF_->addItem(codigo);
    txtCampo_[2]->clear();
  }
  txtCampo_[2]->setFocus();
}

// Takes the selected code out of the list and puts it back in the box, where it can be corrected
// and added again. Without a selection the box is just emptied.
void dlgPermiso::Menos() {
  QListWidgetItem* item = ListaF_->currentItem();
  const QString texto = item && item->isSelected() ? item->text() : QString();
  // takeItem hands the item over to the caller, so it must be deleted here; its text was copied
  // beforehand.
  if (item && item->isSelected()) delete ListaF_->takeItem(ListaF_->row(item));
  txtCampo_[2]->setText(texto);
  txtCampo_[2]->setFocus();
}

void dlgPermiso::BuscarCodigo() {
  const ListaFiltro lista = ListaDeFiltro(tipoFiltro_);
  if (lista.sql.isEmpty()) {
    txtCampo_[2]->clear();
    return;
  }
  if (!contexto_.ED) return;
  OrigenLista origen;
  origen.SQLLista = lista.sql;
  EleccionLista eleccion;
  // The pick lands in the box, not in the list, so the user still has to press + to add it.
  // Cancelling leaves the box as it was.
  if (ElegirDeLista(*contexto_.ED, lista.anchos, QString(), 0, origen, eleccion))
    txtCampo_[2]->setText(eleccion.ValorDev.toUpper());
}

bool dlgPermiso::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == txtCampo_[2] && evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() == Qt::Key_F11) {
      BuscarCodigo();
      return true;
    }
    // Codes are typed in capitals.
    const QString texto = tecla->text();
    // Only a small letter is replaced: "a" goes in as "A" and the key stops here. Digits, capitals
    // and control keys go on to the box as usual.
    if (!texto.isEmpty() && texto.at(0).isLetter() && texto != texto.toUpper()) {
      txtCampo_[2]->insert(texto.toUpper());
      return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}
