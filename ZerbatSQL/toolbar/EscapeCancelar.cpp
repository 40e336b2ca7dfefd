#include "ZerbatSQL/toolbar/EscapeCancelar.h"

#include <QApplication>
#include <QEvent>
#include <QShortcut>
#include <QWidget>

// The binding's context is its window (Qt's WindowShortcut): for a widget
// inside a sub-window of a window area that means the focus inside that
// sub-window, otherwise that window being the active one. Qt passes over a
// window a modal one blocks only in the second case: inside a window area
// it looks at the focus alone, which stays in the sub-window until the
// modal window takes it, so the binding is switched off meanwhile here.
EscapeCancelar::EscapeCancelar(QWidget& barra, std::function<void()> cancelar)
    : QObject(&barra), barra_(barra), atajo_(new QShortcut(QKeySequence(Qt::Key_Escape), &barra)) {
  atajo_->setContext(Qt::WindowShortcut);
  atajo_->setEnabled(false);
  connect(atajo_, &QShortcut::activated, this, std::move(cancelar));
}

void EscapeCancelar::Activar(bool activo) {
  activo_ = activo;
  Actualizar();
}

// A modal window shown or hidden over the toolbar's window tells that window
// (WindowBlocked, WindowUnblocked), so the binding follows it.
void EscapeCancelar::Actualizar() {
  QWidget* ventana = barra_.window();
  if (ventana != ventana_) {
    if (ventana_) ventana_->removeEventFilter(this);
    ventana_ = ventana;
    ventana->installEventFilter(this);
  }
  atajo_->setEnabled(activo_ && !Bloqueada());
}

bool EscapeCancelar::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == ventana_ && (evento->type() == QEvent::WindowBlocked || evento->type() == QEvent::WindowUnblocked))
    Actualizar();
  return QObject::eventFilter(objeto, evento);
}

// A window is blocked by the modal window on top unless it is that window or
// one opened from it (the program's modal windows are application modal).
bool EscapeCancelar::Bloqueada() const {
  const QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return false;
  for (const QWidget* w = barra_.window(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
    if (w == modal) return false;
  return true;
}
