/*
 * Runs a modal pick from a comma-separated text. The caller fills ListaValores and ParteIni before
 * exec, which rebuilds the rows from them, preselects one and hands over to the dialog loop.
 * Accepting leaves the selected row's text in ValorRetornado, and rejecting empties it, so the
 * field is read after exec returns.
 */
#include "ZerbatSQL/controls/FrmListaValores.h"

#include <QListWidget>
#include <QPushButton>

#include "platform/ui/Twips.h"
#include "platform/vb/Like.h"

// The initial text enters the pattern unescaped, so pattern characters in it act as wildcards.
// With "A, B1, B2" and " B " the pattern is "B*" and the result is row 1.
int FilaInicial(const QStringList& valores, const QString& parteIni) {
  const QString ini = parteIni.trimmed();
  if (ini.isEmpty()) return valores.isEmpty() ? -1 : 0;
  for (int i = 0; i < valores.size(); ++i)
    if (zbt::vb::Like(valores[i].trimmed(), ini + QLatin1Char('*'))) return i;
  return -1;
}

FrmListaValores::FrmListaValores(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Escoja un Valor"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  using zbt::ui::twipsRect;
  setFixedSize(zbt::ui::twipsSize(6120, 3195));
  lista_ = new QListWidget(this);
  lista_->setObjectName(QStringLiteral("Lista"));
  lista_->setGeometry(twipsRect(0, 0, 6015, 2595));
  auto* ok = new QPushButton(QStringLiteral("Aceptar"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setGeometry(twipsRect(1320, 3195 - 615 + 120, 1215, 375));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  cancel->setGeometry(twipsRect(3120, 3195 - 615 + 120, 1215, 375));
  connect(ok, &QPushButton::clicked, this, [this] {
    // A current row can still be unselected, so both states are checked before its text is taken.
    const auto* fila = lista_->currentRow() >= 0 ? lista_->currentItem() : nullptr;
    ValorRetornado = fila && fila->isSelected() ? fila->text() : QString();
    accept();
  });
  // Esc reaches reject() as well.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(this, &QDialog::rejected, this, [this] { ValorRetornado.clear(); });
}

void FrmListaValores::cargar() {
  lista_->clear();
  ValorRetornado.clear();
  // Every piece counts, empty ones included; an empty text has no piece.
  const QStringList piezas = ListaValores.isEmpty() ? QStringList() : ListaValores.split(QLatin1Char(','));
  // One row per piece, in order, keeps list rows equal to the indexes FilaInicial returns: "a,,b"
  // gives three rows, the middle one blank.
  for (const QString& p : piezas) lista_->addItem(p.trimmed());
  const int fila = FilaInicial(piezas, ParteIni);
  if (fila >= 0) lista_->setCurrentRow(fila);
  else lista_->setCurrentRow(-1);
}

int FrmListaValores::exec() {
  cargar();
  lista_->setFocus();
  return QDialog::exec();
}
