#pragma once
// What a person would find cut off in a window: a control that draws
// something reaching outside the window or any control holding it, or a
// text wider or taller than the control that shows it.
#include <QStringList>

class QWidget;

namespace zbt::test {

// One line per fault, naming the control; empty when nothing is cut.
QStringList Recortes(const QWidget& ventana);

}  // namespace zbt::test
