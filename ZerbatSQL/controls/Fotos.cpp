/*
 * Shows a product's photos in the host window and moves them about. CargarFoto fills the four
 * labels from files, and UbicarFotos enlarges one label or puts it back. Both look the controls up
 * by name on every call and keep nothing between calls, so the host may rebuild its controls in
 * between.
 */
#include "ZerbatSQL/controls/Fotos.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

namespace {

constexpr int kFotos = 4;
constexpr int kNoEsImagen = 481;    // the language's "invalid picture"
constexpr int kSinControl = 438;    // the object has no such member

// The search covers the host's children at any depth, and the host keeps ownership. Throwing here
// means callers need no null check.
template <typename T>
T& Control(QWidget& anfitrion, const QString& nombre) {
  T* c = anfitrion.findChild<T*>(nombre);
  if (!c) throw zbt::vb::VbError(kSinControl, QStringLiteral("La ventana no tiene el control ") + nombre);
  return *c;
}

QLabel& Imagen(QWidget& anfitrion, int n) { return Control<QLabel>(anfitrion, QStringLiteral("ImgProd_%1").arg(n)); }

}  // namespace

void CargarFoto(const QString& codigo, QWidget& anfitrion, QString& carpeta) {
  QString base;
  if (!carpeta.isEmpty()) {
    carpeta = carpeta.trimmed();
    base = zbt::basic::rutaLocal(carpeta);
  } else {
    base = zbt::basic::sistemaArchivos().RutaApp() + QStringLiteral("/Imagenes");
  }
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  // A code that names a path would reach outside the photo folder: it has
  // no photos.
  const QString nombre = codigo.trimmed();
  const bool valido = !nombre.isEmpty() && !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\')) &&
                      !nombre.contains(QStringLiteral(".."));
  // Events are handled between photos, so the host has to stay alive until the loop ends.
  for (int n = 1; n <= kFotos; ++n) {
    // A slow network folder must not freeze the window.
    QCoreApplication::processEvents();
    // Files count from 1 and labels from 0: "ABC12-1.jpg" goes to ImgProd_0.
    QLabel& img = Imagen(anfitrion, n - 1);
    const QString ruta = valido ? zbt::basic::rutaExistente(base + nombre + QStringLiteral("-%1.jpg").arg(n)) : QString();
    if (valido && QFileInfo(ruta).isFile()) {
      QPixmap foto;
      // The throw stops the loop: labels before this one already show the new product, while this
      // one and those after it keep what they had.
      if (!foto.load(ruta)) throw zbt::vb::VbError(kNoEsImagen, QStringLiteral("Imagen no válida: ") + ruta);
      img.setScaledContents(true);
      img.setPixmap(foto);
      img.setProperty("Tag", QStringLiteral("IMG"));
    } else {
      // A photo of the product shown before never stays behind a missing one.
      img.clear();
      img.setProperty("Tag", QStringLiteral("NONE"));
    }
  }
}

void UbicarFotos(std::uint8_t modo, int indice, QWidget& anfitrion, const PosicionFotos& p) {
  using zbt::ui::twipsRect;
  QWidget& marco = Control<QWidget>(anfitrion, QStringLiteral("fraFotos"));
  QLabel& img = Imagen(anfitrion, indice);
  // The frame is raised first and the image after it; the other way round the frame could cover an
  // image that is its sibling.
  marco.raise();
  img.raise();
  switch (modo) {
    case 0:
      // The window's own size is already in pixels, so this mode does without twipsRect.
      marco.setGeometry(0, 0, anfitrion.width(), anfitrion.height());
      img.raise();
      img.setGeometry(0, 0, anfitrion.width(), anfitrion.height());
      break;
    case 1:
      marco.setGeometry(twipsRect(p[9], p[4], p[19], p[14]));
      img.raise();
      img.setGeometry(twipsRect(120, 240, 5400, 5200));
      break;
    case 4:
      marco.setGeometry(twipsRect(p[9], p[4], p[19], p[14]));
      // Each group of p has five places, the images at 0 to 3 and the frame at 4. For indice 2 the
      // left is p[7], the top p[2], the width p[17] and the height p[12].
      img.setGeometry(twipsRect(p[indice + 5], p[indice], p[indice + 15], p[indice + 10]));
      break;
    default:
      break;
  }
}
