/*
 * Builds a fixed-size dialog with one starting field control and two buttons, and on the first
 * show adds controls as needed and binds them to the master fields. RecibirContexto has to come
 * before that first show, because the load runs once and does nothing without a definition. The
 * vector of controls is the shared state: its positions are the fields' Index values, not their
 * order in the section.
 */
#include "ZerbatSQL/controls/dlgDatos.h"

#include <QPushButton>

#include "ZerbatSQL/controls/Campo.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;

dlgDatos::dlgDatos(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgDatos"));
  setWindowTitle(QStringLiteral("Dialog Caption"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(zbt::ui::twipsSize(5955, 3195));
  auto* primero = new Campo(this);
  primero->setObjectName(QStringLiteral("Campos_0"));
  primero->setGeometry(twipsRect(120, 120, 4815, 495));
  campos_ << primero;
  auto* ok = new QPushButton(QStringLiteral("Aceptar"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setGeometry(twipsRect(4680, 2280, 1215, 375));
  auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  cancelar->setObjectName(QStringLiteral("CancelButton"));
  cancelar->setGeometry(twipsRect(4680, 2760, 1215, 375));
}

void dlgDatos::showEvent(QShowEvent* event) {
  if (!cargado_) {
    // Set before the load, so hiding and showing the dialog again neither adds controls nor binds
    // them anew.
    cargado_ = true;
    cargar();
  }
  QDialog::showEvent(event);
}

void dlgDatos::RecibirContexto(const ContextoVentana& contexto) { frm_ = contexto.definicion; }

void dlgDatos::cargar() {
  if (!frm_) return;
  auto& campos = frm_->SeccionM().Campos();
  const int n = campos.Count();
  for (int k = 1; k <= n; ++k) {
    const auto d = campos.Item(k);
    // A missing field or a negative Index has no position in the vector and is passed over.
    if (!d || d->Index < 0) continue;
    // A control per index; an index that skips a number gets the ones before it too.
    while (d->Index > campos_.size() - 1) {
      // With just Campos_0 present, a field of Index 2 runs this loop twice, making Campos_1 and
      // Campos_2; Campos_1 stays unbound until a field of Index 1 turns up.
      Campo* anterior = campos_.last();
      auto* c = new Campo(this);
      c->setObjectName(QStringLiteral("Campos_%1").arg(campos_.size()));
      c->setGeometry(anterior->x(), anterior->y() + anterior->height() + zbt::ui::twipsToPixels(120),
                     campos_.first()->width(), campos_.first()->height());
      // Needed because the dialog already counts as visible here, and Qt does not show a child
      // created after that by itself.
      c->show();
      campos_ << c;
    }
    // If two fields share an Index, the later one takes the control.
    campos_[d->Index]->Cmp = d.get();
  }
}
