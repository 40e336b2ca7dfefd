#pragma once
// A caption longer than its fixed-size button or label is drawn in a smaller
// type, half a point at a time down to a floor, so it shows whole instead of
// being cut at both ends. A caption that fits keeps the control's own type.
#include <QAbstractButton>
#include <QLabel>

namespace zbt::ui {

void AjustarLetraAlAncho(QAbstractButton* boton, double puntosMinimos = 6.0);
// A label starts again from its own type at every call, so it grows back
// when it is given more room.
void AjustarLetraAlAncho(QLabel* etiqueta, const QFont& letraPropia, double puntosMinimos = 6.0);

}  // namespace zbt::ui
