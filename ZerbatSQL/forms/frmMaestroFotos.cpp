// The product catalogues in the master window ("C0105", "C0705"): the four
// photos of the product shown, the click that enlarges one of them, and the
// unit-conversion button, open only for a product sold in a unit that holds
// several pieces.
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/Fotos.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

namespace {

struct Lugar {
  int izquierda, arriba, ancho, alto;
};
constexpr Lugar kMarcoFotos{6240, 120, 5655, 5535};
constexpr Lugar kFotos[] = {
    {120, 240, 2650, 2500}, {2900, 240, 2650, 2500}, {120, 2880, 2655, 2505}, {2880, 2880, 2655, 2505}};
constexpr int kAnchoAmpliada = 5400;
constexpr std::uint8_t kCubrir = 0, kAmpliar = 1, kDevolver = 4;

}  // namespace

bool frmMaestro::EsCatalogo() const {
  return f_ && (f_->CodForm == QLatin1String("C0105") || f_->CodForm == QLatin1String("C0705"));
}

// The frame lives in the field frame, hidden until a catalogue opens.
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

// The frame takes the right of the window and every place is kept so an
// enlarged photo can go back; then the units that convert into pieces.
void frmMaestro::PrepararCatalogo() {
  fraFotos->show();
  for (size_t i = 0; i < ImgProd.size(); ++i) {
    posicionFotos_[i] = kFotos[i].arriba;
    posicionFotos_[i + 5] = kFotos[i].izquierda;
    posicionFotos_[i + 10] = kFotos[i].alto;
    posicionFotos_[i + 15] = kFotos[i].ancho;
  }
  const int izquierda = zbt::ui::pixelsToTwips(width()) - kMarcoFotos.ancho - 200;
  posicionFotos_[4] = kMarcoFotos.arriba;
  posicionFotos_[9] = izquierda;
  posicionFotos_[14] = kMarcoFotos.alto;
  posicionFotos_[19] = kMarcoFotos.ancho;
  fraFotos->move(zbt::ui::twipsToPixels(izquierda), fraFotos->y());
  UnidadesConPiezas.clear();
  long filas = 0;
  const auto rs = contexto_.ED->ExecuteRS(
      QStringLiteral("SELECT GROUP_CONCAT(CONCAT('{',IdUnidad, '}')) Unidades FROM unidadescom WHERE IdUnidad > 1 "
                     "AND Piezas > 1;"),
      filas);
  if (!rs) {
    if (cmdConvertirUnd) cmdConvertirUnd->setEnabled(false);
    return;
  }
  if (rs->recordCount() > 0) {
    rs->moveFirst();
    UnidadesConPiezas = rs->value(QStringLiteral("Unidades")).toString();
  }
}

// The photos and the conversion button follow the product shown.
void frmMaestro::SeMovio() {
  if (!EsCatalogo()) return;
  const auto rs = Botones->ConjuntoDatos();
  if (!rs || rs->recordCount() == 0) return;
  if (rs->absolutePosition() > 0) {
    const QVariant id = rs->value(QStringLiteral("IdProd"));
    // A photo file that is no picture leaves that photo as it was.
    try {
      if (id.isValid() && !id.isNull()) CargarFoto(id.toString(), *this, Programa().CarpetaFotos);
    } catch (const zbt::vb::VbError&) {
    }
  }
  zbt::app::cCampoPtr def;
  if (cmdConvertirUnd && f_->SeccionM().Campos().ExisteCmp(QStringLiteral("UndComercial"), def) && def) {
    const int i = def->IndexCmp();
    const QString unidad = i >= 0 && i < campos_->Count() ? campo(i).Texto().toString().trimmed() : QString();
    cmdConvertirUnd->setEnabled(UnidadesConPiezas.contains(QLatin1Char('{') + unidad + QLatin1Char('}')));
  }
}

// A click enlarges a photo inside its frame, or puts an enlarged one back;
// a double click lets it cover the field frame until the next clicks.
bool frmMaestro::ClicFoto(QObject* objeto, QEvent* evento) {
  const auto t = evento->type();
  if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick) return false;
  for (size_t i = 0; i < ImgProd.size(); ++i) {
    if (objeto != ImgProd[i]) continue;
    std::uint8_t modo = kCubrir;
    if (t == QEvent::MouseButtonPress)
      modo = ImgProd[i]->width() == zbt::ui::twipsToPixels(kAnchoAmpliada) ? kDevolver : kAmpliar;
    UbicarFotos(modo, int(i), *Marco, posicionFotos_);
    return true;
  }
  return false;
}
