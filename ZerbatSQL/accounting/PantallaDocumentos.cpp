/*
 * Builds and places the document frame and its grid for a window. Construir must run before
 * Ajustar, which uses the two pointers it stores.
 */
#include "ZerbatSQL/accounting/PantallaDocumentos.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <algorithm>

#include "ZerbatSQL/controls/RejillaEsp.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

void PantallaDocumentos::Construir(QWidget* ventana) {
  FraDoc = new QGroupBox(QStringLiteral("Documentos: "), ventana);
  FraDoc->setObjectName(QStringLiteral("FraDoc"));
  RejillaDoc = new RejillaEsp(FraDoc);
  RejillaDoc->setObjectName(QStringLiteral("RejillaDoc"));
  RejillaDoc->setGeometry(twipsRect(240, 360, 11895, 6735));
  RejillaDoc->setTituloSup(QString());
  RejillaDoc->setTituloInf(QString());
  RejillaDoc->ModoBt(false);
}

void PantallaDocumentos::Ajustar(QWidget* ventana, QFrame* barra, QPushButton* salir) const {
  const int alto = twipsToPixels(1095);
  barra->setGeometry(0, ventana->height() - alto, ventana->width(), alto);
  salir->setGeometry(ventana->width() - twipsToPixels(800), twipsToPixels(240), twipsToPixels(615), twipsToPixels(615));
  // A window too small for the margins gives size 0 instead of a negative one. The frame is placed
  // before the grid because the grid's size is taken from the frame's new width and height.
  FraDoc->setGeometry(twipsToPixels(120), twipsToPixels(120), std::max(ventana->width() - twipsToPixels(400), 0),
                      std::max(ventana->height() - twipsToPixels(1800), 0));
  RejillaDoc->resize(std::max(FraDoc->width() - twipsToPixels(400), 0), std::max(FraDoc->height() - twipsToPixels(500), 0));
}
