#pragma once
// Puts an image button into one of the states its looks are drawn in, the way
// the window system would: the cursor entering, a left press, the focus
// arriving, the button disabled, or the host showing it as its default.
#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>

#include "ZerbatSQL/controls/ZbtButton.h"

namespace zbt::test {

enum class Estado { Arriba, Encima, Abajo, Deshabilitado, Foco, Predeterminado };

inline const char* NombreEstado(Estado e) {
  static const char* nombres[] = {"up", "hover", "down", "disabled", "focus", "default"};
  return nombres[static_cast<int>(e)];
}

inline void PonerEstado(ZbtButton& b, Estado e) {
  switch (e) {
    case Estado::Arriba:
      break;
    case Estado::Encima: {
      QEnterEvent entrar(QPointF(2, 2), QPointF(2, 2), b.mapToGlobal(QPointF(2, 2)));
      QApplication::sendEvent(&b, &entrar);
      break;
    }
    case Estado::Abajo: {
      QMouseEvent pulsar(QEvent::MouseButtonPress, QPointF(2, 2), b.mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&b, &pulsar);
      break;
    }
    case Estado::Deshabilitado:
      b.setEnabledButton(false);
      break;
    case Estado::Foco: {
      QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
      QApplication::sendEvent(&b, &foco);
      break;
    }
    case Estado::Predeterminado:
      b.setDisplayAsDefault(true);
      break;
  }
}

}  // namespace zbt::test
