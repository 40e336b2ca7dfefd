#include "platform/ui/LetraAjustada.h"

#include <QFontMetrics>

namespace zbt::ui {

namespace {

// The type, from `letra` down, in which `texto` fits `ancho` pixels; false
// when it already fits (or the type is set in pixels, left as it is).
bool LetraQueCabe(QFont& letra, const QString& texto, int ancho, double puntosMinimos) {
  if (letra.pointSizeF() <= 0) return false;
  bool cambio = false;
  while (QFontMetrics(letra).horizontalAdvance(texto) > ancho && letra.pointSizeF() - 0.5 >= puntosMinimos) {
    letra.setPointSizeF(letra.pointSizeF() - 0.5);
    cambio = true;
  }
  return cambio;
}

}  // namespace

void AjustarLetraAlAncho(QAbstractButton* boton, double puntosMinimos) {
  QFont letra = boton->font();
  // The frame and the style's margins take a few pixels of each side.
  if (!LetraQueCabe(letra, boton->text(), boton->width() - 8, puntosMinimos)) return;
  boton->setFont(letra);
  boton->setToolTip(boton->toolTip().isEmpty() ? boton->text() : boton->toolTip());
}

void AjustarLetraAlAncho(QLabel* etiqueta, const QFont& letraPropia, double puntosMinimos) {
  QFont letra = letraPropia;
  const int margenes = etiqueta->contentsMargins().left() + etiqueta->contentsMargins().right() + 2 * etiqueta->margin();
  LetraQueCabe(letra, etiqueta->text(), etiqueta->width() - margenes, puntosMinimos);
  etiqueta->setFont(letra);
}

}  // namespace zbt::ui
