/*
 * Builds the exit button of a step window and handles its keys, its maximised frame and its
 * closing. The frame is the window's parent when that is a QMdiSubWindow; without one, maximising
 * shows nothing and closing applies to the window itself.
 */
#include "ZerbatSQL/controls/BotonSalir.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>

#include "platform/ui/IconosEstandar.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsToPixels;

QPushButton* CrearBotonSalir(QWidget* barra) {
  auto* b = new QPushButton(barra);
  b->setObjectName(QStringLiteral("cmdSalir"));
  b->setIcon(zbt::ui::iconoEstandar(barra, QStyle::SP_DialogCloseButton));
  b->setIconSize(QSize(twipsToPixels(400), twipsToPixels(400)));
  b->setToolTip(QStringLiteral("Salir"));
  b->setAutoDefault(true);
  return b;
}

void RecibirTeclas(QWidget* ventana) { ventana->setFocusPolicy(Qt::ClickFocus); }

void MaximizarMarco(QWidget* ventana, bool& maximizada) {
  if (maximizada) return;
  // The caller keeps this flag. It is set even when there is no frame, so later calls return at
  // once and a frame the user has restored stays restored.
  maximizada = true;
  if (auto* marco = qobject_cast<QMdiSubWindow*>(ventana->parentWidget())) marco->showMaximized();
}

bool TeclaSalir(const QKeyEvent* e, QPushButton* salir, bool escCancela) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (!enter && !(e->key() == Qt::Key_Escape && escCancela)) return false;
  // click() does nothing on a disabled button, yet the key still counts as taken.
  salir->click();
  return true;
}

void CerrarConMarco(QWidget* ventana) {
  if (auto* marco = qobject_cast<QMdiSubWindow*>(ventana->parentWidget())) {
    marco->close();
    return;
  }
  ventana->close();
}
