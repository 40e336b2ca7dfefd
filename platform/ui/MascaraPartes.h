#pragma once
// A widget that takes the mouse only over the parts it shows. Its mask is
// the union of its visible children, kept up to date as they are added,
// shown, hidden, moved or resized. A compound control whose rectangle runs
// past what it draws (a field's empty end, a toolbar's folded search panel)
// then leaves the clicks there to what lies beneath: the field of the same
// row, the fields under the toolbar.
class QWidget;

namespace zbt::ui {

void RecortarAPartes(QWidget* w);

}  // namespace zbt::ui
