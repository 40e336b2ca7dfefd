/*
 * Keeps the main window's placement between runs. GuardarPosicion writes it in twips, and
 * RestaurarPosicion reads the texts back, lets CalcularPosicion decide what they ask for, and
 * applies that to the window. The decision uses no window and no file, just texts and a screen
 * size. Both ends depend on RutaINI, so the profile must have been found before either is of use.
 */
#include "PosicionVentana.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ZerbatSQL/contexto/Programa.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::settings::EscribirINI;
using zbt::settings::LeerINI;
using zbt::ui::pixelsToTwips;
using zbt::ui::twipsToPixels;

namespace {

const QString kVentana = QStringLiteral("VENTANA");

QSize pantallaTwips() {
  const QScreen* s = QGuiApplication::primaryScreen();
  // Without a screen, 1024 x 768 pixels are assumed, so the limits in CalcularPosicion still have
  // a size.
  const QSize px = s ? s->size() : QSize(1024, 768);
  return {pixelsToTwips(px.width()), pixelsToTwips(px.height())};
}

}  // namespace

PosicionGuardada CalcularPosicion(const QString& Estado, const QString& Izq, const QString& Sup, const QString& Ancho,
                                  const QString& Alto, const QSize& Pantalla) {
  PosicionGuardada p;
  try {
    // The result starts as Maximizar, so state 2 returns at once and the other texts are not even
    // converted.
    if (zbt::vb::CByte(Estado) == 2) return p;
    int izq = zbt::vb::CInt(Izq);
    int sup = zbt::vb::CInt(Sup);
    int ancho = zbt::vb::CInt(Ancho);
    int alto = zbt::vb::CInt(Alto);
    // On a screen 15360 twips wide, a stored width of 20000 becomes 15360.
    ancho = std::min(ancho, Pantalla.width());
    alto = std::min(alto, Pantalla.height());
    // With state 0 and no stored size, the "0" defaults end here and the window stays as it is.
    if (ancho <= 0 || alto <= 0) {
      p.accion = PosicionGuardada::Accion::Dejar;
      return p;
    }
    p.accion = PosicionGuardada::Accion::Mover;
    // A negative position is raised to 0; a large one is kept.
    p.twips = QRect(std::max(izq, 0), std::max(sup, 0), ancho, alto);
  } catch (const zbt::vb::VbError&) {
    p.accion = PosicionGuardada::Accion::Maximizar;
  }
  return p;
}

void RestaurarPosicion(QWidget& ventana) {
  const QString& ini = Programa().RutaINI;
  auto leer = [&](const char* clave, const char* defecto) {
    return LeerINI(ini, kVentana, QString::fromLatin1(clave), QString::fromLatin1(defecto));
  };
  // The default state "2" opens the window maximised when nothing has been saved.
  const PosicionGuardada p =
      CalcularPosicion(leer("Estado", "2"), leer("Izq", "0"), leer("Sup", "0"), leer("Ancho", "0"), leer("Alto", "0"),
                       pantallaTwips());
  switch (p.accion) {
    case PosicionGuardada::Accion::Maximizar:
      // Without a window manager a maximised state alone leaves the size as
      // it was; the window first takes the whole free area of its screen.
      if (const QScreen* s = QGuiApplication::primaryScreen()) ventana.setGeometry(s->availableGeometry());
      ventana.setWindowState(ventana.windowState() | Qt::WindowMaximized);
      break;
    case PosicionGuardada::Accion::Dejar:
      break;
    case PosicionGuardada::Accion::Mover:
      // The maximised state is cleared first, so that the move and the size apply to a normal
      // window.
      ventana.setWindowState(ventana.windowState() & ~Qt::WindowMaximized);
      ventana.move(twipsToPixels(p.twips.left()), twipsToPixels(p.twips.top()));
      ventana.resize(twipsToPixels(p.twips.width()), twipsToPixels(p.twips.height()));
      break;
  }
}

void GuardarPosicion(const QWidget& ventana) {
  const QString& ini = Programa().RutaINI;
  if (ini.isEmpty()) return;
  // Just the state is written; the last normal position and size stay in the file.
  if (ventana.isMaximized()) {
    EscribirINI(ini, kVentana, QStringLiteral("Estado"), 2);
    return;
  }
  EscribirINI(ini, kVentana, QStringLiteral("Estado"), 0);
  EscribirINI(ini, kVentana, QStringLiteral("Izq"), pixelsToTwips(ventana.x()));
  EscribirINI(ini, kVentana, QStringLiteral("Sup"), pixelsToTwips(ventana.y()));
  EscribirINI(ini, kVentana, QStringLiteral("Ancho"), pixelsToTwips(ventana.width()));
  EscribirINI(ini, kVentana, QStringLiteral("Alto"), pixelsToTwips(ventana.height()));
}
