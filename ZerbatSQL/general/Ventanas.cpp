/*
 * Opens files and addresses, maps shortcut keys to button positions, and lists, finds and closes
 * the program's windows. VentanasAbiertas puts the main window first, and IndiceFormulario counts
 * on that order when it starts searching at 1.
 */
#include "ZerbatSQL/general/Ventanas.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/ui/DialogService.h"

namespace {

constexpr int kTeclasBuscadas = 12;
constexpr std::uint8_t kNinguna = 255;

// A web or mail address rather than a path (a drive letter is not a scheme).
bool EsDireccion(const QString& ruta) {
  // The scheme needs at least two characters before the colon: "mailto:" matches and "C:" does
  // not.
  static const QRegularExpression esquema(QStringLiteral("^([a-zA-Z][a-zA-Z0-9+.-]+:|www\\.)"));
  return esquema.match(ruta).hasMatch();
}

}  // namespace

void AbrirArchivo(const QString& Ruta) {
  const QString ruta = Ruta.trimmed();
  if (ruta.isEmpty()) return;
  zbt::ui::dialogs().openWithProgram(EsDireccion(ruta) ? ruta : zbt::basic::rutaExistente(ruta));
}

std::uint8_t IndiceTeclaAtajo(int KeyCode, std::uint8_t Tabla) {
  const auto& teclas = Tabla == 2 ? Programa().TeclasAtajoCtrl : Programa().TeclasAtajo;
  // An entry of 0 marks a button without a key; unless it is skipped, a key code of 0 would press
  // it.
  for (int i = 0; i < kTeclasBuscadas; ++i)
    if (teclas[size_t(i)] != 0 && teclas[size_t(i)] == KeyCode) return std::uint8_t(i);
  return kNinguna;
}

QList<QWidget*> VentanasAbiertas() {
  QList<QWidget*> ventanas;
  if (AnfitrionVentanas* anfitrion = Programa().Anfitrion) ventanas << anfitrion->VentanaPrincipal() << anfitrion->VentanasHijas();
  // The main window is a top-level widget too, so contains keeps it from being listed twice.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !ventanas.contains(w)) ventanas << w;
  return ventanas;
}

std::int16_t IndiceFormulario(const QString& Titulo, qintptr Handle, const QList<QWidget*>& Ventanas) {
  QString clave = Titulo.trimmed();
  const int corchete = clave.indexOf(u'[');
  if (corchete >= 0) clave = clave.mid(corchete + 1).trimmed();
  for (int i = 1; i < Ventanas.size(); ++i) {
    const QWidget* w = Ventanas[i];
    // internalWinId does not create a native window; it gives 0 where there is none, which no
    // positive Handle equals.
    const bool coincide = Handle > 0 ? qintptr(w->internalWinId()) == Handle : w->windowTitle().trimmed() == clave;
    if (coincide) return std::int16_t(i);
  }
  return 0;
}

int CerrarVentanasHijas(AnfitrionVentanas* anfitrion, const QWidget* excepto) {
  if (!anfitrion) return 0;
  QWidget* lanzador = nullptr;
  int quedan = 0;
  const auto cerrar = [](QWidget* w) {
    // A child shown in an MDI frame is closed through the frame, or an empty frame would stay
    // behind.
    auto* marco = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    return marco ? marco->close() : w->close();
  };
  for (QWidget* w : anfitrion->VentanasHijas()) {
    if (w == excepto) continue;
    if (w->objectName() == QLatin1String("FrmMenu")) {
      lanzador = w;
      continue;
    }
    if (!cerrar(w)) ++quedan;
  }
  // If any window stayed open the launcher is not asked, yet it is counted: two refusals give 3.
  if (lanzador && (quedan > 0 || !cerrar(lanzador))) ++quedan;
  return quedan;
}
