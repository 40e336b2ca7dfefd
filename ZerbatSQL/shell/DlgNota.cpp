/*
 * Edits a note as rows of a list: setNota splits the text into rows, the buttons move lines
 * between the text box and the list, and Nota joins the rows again. An event filter on the text
 * box handles F11 and the focus colour. RecibirContexto must have supplied a connection before the
 * account list can open; without one F11 has no effect. Cancelling does not restore the rows, so
 * the opener has to look at Ok before it reads Nota.
 */
#include "DlgNota.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QToolTip>

#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Strings.h"

using zbt::ui::twipsToPixels;

namespace {

using zbt::vb::kCrLf;

QPushButton* boton(const QString& texto, int puntos, QWidget* padre) {
  auto* b = new QPushButton(texto, padre);
  // Size 0 keeps the default font.
  if (puntos) {
    QFont f = b->font();
    f.setPointSize(puntos);
    b->setFont(f);
  }
  return b;
}

// The chosen row "Codigo=01|Descripcion=AHORROS ..." as "01 - AHORROS ...".
QString lineaDeFila(const QString& RegOF) {
  QStringList valores;
  for (const QString& par : RegOF.split(QLatin1Char('|'))) {
    const QString valor = par.section(QLatin1Char('='), 1, 1).trimmed();
    // A part without "=" gives an empty value and is left out, so no separator appears without
    // text beside it.
    if (!valor.isEmpty()) valores << valor;
  }
  return valores.join(QStringLiteral(" - "));
}

}  // namespace

DlgNota::DlgNota(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgNota"));
  setWindowTitle(QStringLiteral("Configurar Nota..."));
  // The customised frame asks for a title only, which leaves out the close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(twipsToPixels(9600), twipsToPixels(4200));

  ListaF_ = new QListWidget(this);
  ListaF_->setObjectName(QStringLiteral("ListaF"));
  ListaF_->setFont(QFont(QStringLiteral("MS Sans Serif"), 12));
  txtCampo_ = new QLineEdit(this);
  txtCampo_->setObjectName(QStringLiteral("txtCampo(2)"));
  txtCampo_->setFont(QFont(QStringLiteral("Times New Roman"), 18));
  txtCampo_->setFrame(false);
  txtCampo_->installEventFilter(this);
  CmdMas_ = boton(QStringLiteral("+"), 18, this);
  CmdMas_->setObjectName(QStringLiteral("CmdMas"));
  CmdMenos_ = boton(QStringLiteral("-"), 18, this);
  CmdMenos_->setObjectName(QStringLiteral("CmdMenos"));
  auto* aceptar = boton(QStringLiteral("Aceptar"), 0, this);
  aceptar->setObjectName(QStringLiteral("cmdAceptar"));
  auto* cancelar = boton(QStringLiteral("Cancelar"), 0, this);
  cancelar->setObjectName(QStringLiteral("CmdCancelar"));
  // In a dialog, Enter presses an auto-default button; with this off, Enter in the text box does
  // not add a line or close the window.
  for (QPushButton* b : {CmdMas_, CmdMenos_, aceptar, cancelar}) b->setAutoDefault(false);

  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(ListaF_, 0, 0, 1, 5);
  rejilla->addWidget(txtCampo_, 1, 0);
  rejilla->addWidget(CmdMas_, 1, 1);
  rejilla->addWidget(CmdMenos_, 1, 2);
  rejilla->addWidget(aceptar, 1, 3);
  rejilla->addWidget(cancelar, 1, 4);

  connect(CmdMas_, &QPushButton::clicked, this, &DlgNota::CmdMas_Click);
  connect(CmdMenos_, &QPushButton::clicked, this, &DlgNota::CmdMenos_Click);
  connect(aceptar, &QPushButton::clicked, this, &DlgNota::cmdAceptar_Click);
  connect(cancelar, &QPushButton::clicked, this, &DlgNota::CmdCancelar_Click);
  connect(txtCampo_, &QLineEdit::textChanged, this,
          [this](const QString& t) { CmdMas_->setEnabled(!t.trimmed().isEmpty()); });
  connect(ListaF_, &QListWidget::itemClicked, this, [this] { CmdMenos_->setEnabled(ListaF_->count() > 0); });
  // Everything starts enabled when the dialog loads, "+" too.
  for (QWidget* w : {static_cast<QWidget*>(ListaF_), static_cast<QWidget*>(txtCampo_), static_cast<QWidget*>(CmdMas_),
                     static_cast<QWidget*>(CmdMenos_)})
    w->setEnabled(true);
}

QString DlgNota::Nota() const {
  QStringList lineas;
  // A blank row can exist, because "+" starts enabled while the box is still empty; it is dropped
  // here.
  for (int i = 0; i < ListaF_->count(); ++i)
    if (!ListaF_->item(i)->text().trimmed().isEmpty()) lineas << ListaF_->item(i)->text();
  return lineas.join(kCrLf);
}

void DlgNota::setNota(const QString& texto) {
  ListaF_->clear();
  // Only the full CR LF pair splits, so a lone line feed stays inside its row. "pago d'enero", an
  // empty line and " saldo " become the rows "PAGO DENERO" and "SALDO".
  for (const QString& linea : QString(texto).remove(QLatin1Char('\'')).toUpper().split(kCrLf))
    if (!linea.trimmed().isEmpty()) ListaF_->addItem(linea.trimmed());
}

void DlgNota::CmdMas_Click() {
  const QString linea = txtCampo_->text().trimmed();
  // A line already in the list is not added again and stays in the box to be changed. Case counts,
  // so "Pago" and "PAGO" are two rows.
  if (ListaF_->findItems(linea, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
    ListaF_->addItem(linea);
    txtCampo_->clear();
  }
  txtCampo_->setFocus();
}

void DlgNota::CmdMenos_Click() {
  QListWidgetItem* actual = ListaF_->currentItem();
  // A row can be current without being selected; then nothing is taken out and only the box is
  // cleared.
  if (actual && actual->isSelected()) {
    txtCampo_->setText(actual->text());
    // takeItem hands the item over to the caller, so it is deleted here, after its text has been
    // copied to the box.
    delete ListaF_->takeItem(ListaF_->row(actual));
  } else {
    txtCampo_->clear();
  }
  txtCampo_->setFocus();
}

void DlgNota::cmdAceptar_Click() {
  // Ok is set before the dialog ends, because the opener goes on to read it as soon as the modal
  // call returns.
  Ok = true;
  hide();
  done(Accepted);
}

void DlgNota::CmdCancelar_Click() {
  Ok = false;
  hide();
  done(Rejected);
}

void DlgNota::BuscarCuentaBancaria() {
  zbt::ado::ZbtADO* ed = contexto_.ED;
  if (!ed) return;
  // The typed text is a prefix of the code's last two characters: "0" finds codes ending in 00 to
  // 09, and an empty box lists every account that has a code. TextoLike must escape with the same
  // "!" the query declares.
  const QString sql = QStringLiteral(
                          "SELECT RIGHT(Codigo,2) Codigo , CONCAT(Tipo, ' ', Banco, ' CTA. # ', Numero, ' ', "
                          "Observacion)Descripcion FROM ctas_bancarias WHERE RIGHT(Codigo,2) LIKE '") +
                      zbt::ado::TextoLike(txtCampo_->text()) + QStringLiteral("%' ESCAPE '!'");
  OrigenLista origen;
  origen.SQLLista = sql;
  EleccionLista eleccion;
  if (!ElegirDeLista(*ed, QStringLiteral("600; 8000"), QString(), 0, origen, eleccion)) return;
  // A chosen row becomes one joined line; when only a value comes back, it is used in upper case.
  txtCampo_->setText(eleccion.RegOF.isEmpty() ? eleccion.ValorDev.toUpper() : lineaDeFila(eleccion.RegOF));
}

bool DlgNota::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtCampo_) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F11) {
      BuscarCuentaBancaria();
      // The key is consumed here and does not reach the text box; a focus event goes on to its
      // normal handling.
      return true;
    }
    if (event->type() == QEvent::FocusIn) {
      QPalette p = txtCampo_->palette();
      p.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
      txtCampo_->setPalette(p);
    }
  }
  return QDialog::eventFilter(watched, event);
}
