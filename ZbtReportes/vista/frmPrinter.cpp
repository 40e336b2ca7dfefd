/*
 * Asks which pages to print and leaves the answer in Paginas. The three radio buttons choose
 * between two fixed words and the typed list, which PaginasDeRango expands using TotalPaginas, so
 * the caller must set that before running the dialog. Touching the text box selects the range
 * option by itself.
 */
#include "ZbtReportes/vista/frmPrinter.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ZbtReportes/vista/RangoPaginas.h"

namespace zbt::report {

frmPrinter::frmPrinter(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Opciones"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  auto* marco = new QGroupBox(QStringLiteral("Imprimir: "), this);
  auto* columna = new QVBoxLayout(marco);
  static const char* const textos[] = {"Todas las páginas", "Solo la página actual", "Rango de  páginas"};
  for (int i = 0; i < 3; ++i) {
    opciones_[i] = new QRadioButton(QString::fromUtf8(textos[i]), marco);
    opciones_[i]->setObjectName(QStringLiteral("chkPaginas%1").arg(i));
    columna->addWidget(opciones_[i]);
  }
  opciones_[0]->setChecked(true);
  txtPag_ = new QLineEdit(marco);
  txtPag_->setObjectName(QStringLiteral("txtPag"));
  txtPag_->installEventFilter(this);
  // textEdited fires for the user's typing and not for setText, so filling the box from code
  // leaves the chosen option alone.
  connect(txtPag_, &QLineEdit::textEdited, this, [this] { opciones_[2]->setChecked(true); });
  columna->addWidget(txtPag_);
  columna->addWidget(new QLabel(QStringLiteral("Ejemplo 1, 3, 5; 8-10"), marco));

  auto* botones = new QVBoxLayout;
  imprimir_ = new QPushButton(QStringLiteral("Imprimir"), this);
  cerrar_ = new QPushButton(QStringLiteral("Cerrar"), this);
  imprimir_->setDefault(true);
  botones->addWidget(imprimir_);
  botones->addWidget(cerrar_);
  botones->addStretch();
  connect(imprimir_, &QPushButton::clicked, this, &frmPrinter::alImprimir);
  connect(cerrar_, &QPushButton::clicked, this, &frmPrinter::alCerrar);

  auto* fila = new QHBoxLayout(this);
  fila->addWidget(marco);
  fila->addLayout(botones);
}

bool frmPrinter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtPag_ && event->type() == QEvent::FocusIn) opciones_[2]->setChecked(true);
  // The event is passed on so that the text box still takes the focus in its normal way.
  return QDialog::eventFilter(watched, event);
}

void frmPrinter::alImprimir() {
  if (opciones_[0]->isChecked()) {
    Paginas = QStringLiteral("TODO");
  } else if (opciones_[1]->isChecked()) {
    Paginas = QStringLiteral("ACTUAL");
  } else {
    // A blank text gives an empty Paginas although the dialog is accepted; the caller reads that
    // as nothing to print.
    Paginas = PaginasDeRango(txtPag_->text(), TotalPaginas);
  }
  accept();
}

void frmPrinter::alCerrar() {
  // Cleared because the caller reads Paginas without looking at the result of exec().
  Paginas.clear();
  reject();
}

}  // namespace zbt::report
