#include "platform/ui/LetraAjustada.h"

#include <QFontMetrics>

namespace zbt::ui {

void AjustarLetraAlAncho(QAbstractButton* boton, double puntosMinimos) {
  QFont letra = boton->font();
  if (letra.pointSizeF() <= 0) return;  // a type set in pixels is left as it is
  // The frame and the style's margins take a few pixels of each side.
  const int ancho = boton->width() - 8;
  bool cambio = false;
  while (QFontMetrics(letra).horizontalAdvance(boton->text()) > ancho && letra.pointSizeF() - 0.5 >= puntosMinimos) {
    letra.setPointSizeF(letra.pointSizeF() - 0.5);
    cambio = true;
  }
  if (cambio) {
    boton->setFont(letra);
    boton->setToolTip(boton->toolTip().isEmpty() ? boton->text() : boton->toolTip());
  }
}

}  // namespace zbt::ui
