#pragma once
// A caption longer than its fixed-size button is drawn in a smaller type,
// half a point at a time down to a floor, so it shows whole instead of being
// cut at both ends. A caption that fits keeps the button's own type.
#include <QAbstractButton>

namespace zbt::ui {

void AjustarLetraAlAncho(QAbstractButton* boton, double puntosMinimos = 6.0);

}  // namespace zbt::ui
