// The master window's photo frame: four images in a frame of the field
// area, hidden until a definition's behaviour shows and fills it (the
// product catalogues do, from the inventory area), and what a shown record
// means to the definition's behaviour.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ZerbatSQL/forms/frmMaestro.h"
#include "platform/ui/Twips.h"

namespace {

struct Lugar {
  int izquierda, arriba, ancho, alto;
};
constexpr Lugar kMarcoFotos{6240, 120, 5655, 5535};
constexpr Lugar kFotos[] = {
    {120, 240, 2650, 2500}, {2900, 240, 2650, 2500}, {120, 2880, 2655, 2505}, {2880, 2880, 2655, 2505}};

}  // namespace

// The frame lives in the field frame, hidden.
void frmMaestro::CrearFotos() {
  fraFotos = new QGroupBox(QStringLiteral("Fotos: "), Marco);
  fraFotos->setObjectName(QStringLiteral("fraFotos"));
  fraFotos->setGeometry(
      zbt::ui::twipsRect(kMarcoFotos.izquierda, kMarcoFotos.arriba, kMarcoFotos.ancho, kMarcoFotos.alto));
  fraFotos->hide();
  for (size_t i = 0; i < ImgProd.size(); ++i) {
    auto* img = new QLabel(fraFotos);
    img->setObjectName(QStringLiteral("ImgProd_%1").arg(i));
    img->setScaledContents(true);
    img->setFrameShape(QFrame::Box);
    img->setGeometry(zbt::ui::twipsRect(kFotos[i].izquierda, kFotos[i].arriba, kFotos[i].ancho, kFotos[i].alto));
    ImgProd[i] = img;
  }
  cmdConvertirUnd = findChild<QPushButton*>(QStringLiteral("cmdConvertirUnd"));
}

PosicionFotos frmMaestro::LugaresFotos() {
  PosicionFotos p{};
  for (size_t i = 0; i < 4; ++i) {
    p[i] = kFotos[i].arriba;
    p[i + 5] = kFotos[i].izquierda;
    p[i + 10] = kFotos[i].alto;
    p[i + 15] = kFotos[i].ancho;
  }
  p[4] = kMarcoFotos.arriba;
  p[9] = kMarcoFotos.izquierda;
  p[14] = kMarcoFotos.alto;
  p[19] = kMarcoFotos.ancho;
  return p;
}

// A record was shown: the definition's behaviour follows it.
void frmMaestro::SeMovio() { Ejecutar(comportamientos_, &Comportamiento::maestro, &GanchosMaestro::SeMovio, *this); }
