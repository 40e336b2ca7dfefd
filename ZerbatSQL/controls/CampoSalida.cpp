// Leaving a field: the host checks it first. Tab and Shift+Tab in a value
// box ask in the key handling (Campo.cpp); a click that would give the focus
// to another control of the same window is looked at here, where the window
// system hands the press to the window, before the program moves the focus:
// a refusal keeps the user in the field and the click does not take effect.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWindow>

#include "ZerbatSQL/controls/Campo.h"

namespace {

// The widget a press of the mouse gives the focus to, as the application
// picks it: the first enabled widget under the pointer, from the one
// clicked up to its window, that takes the focus by a click.
QWidget* EnfocadoPorClic(QWidget* w, QPoint lugar) {
  for (; w; w = w->parentWidget()) {
    QWidget* destino = w;
    while (destino->focusProxy()) destino = destino->focusProxy();
    const bool porClic = (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus &&
                         (destino->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
    if (w->isEnabled() && w->rect().contains(lugar) && porClic) return destino;
    if (w->isWindow()) return nullptr;
    lugar += w->pos();
  }
  return nullptr;
}

QWidget* SubVentana(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(w) || w->isWindow()) return w;
  return nullptr;
}

}  // namespace

// Whether a press of the mouse at that place of a widget takes the focus
// out of this field to another control of the same window (a press in
// another window, or on a control that takes no focus, such as a toolbar
// button, leaves the field alone).
bool Campo::saleHacia(QWidget* w, QPoint lugar) const {
  QWidget* destino = EnfocadoPorClic(w, lugar);
  // A target that holds the field (the frame of a window inside the main
  // window takes the focus of a click nothing inside it takes) is no leave.
  if (!destino || destino == this || isAncestorOf(destino) || destino->isAncestorOf(this)) return false;
  return SubVentana(destino) == SubVentana(const_cast<Campo*>(this));
}

// The host's check of a field being left; false keeps the user in it. A
// check that moved the focus itself (a value chosen from the list it
// opened) leaves it where it went.
bool Campo::validarSalida() {
  if (validando_ || !isVisible()) return true;
  validando_ = true;
  bool cancelar = false;
  emit Validate(cancelar);
  validando_ = false;
  rechazado_ = cancelar;
  if (!cancelar) {
    tecleado_ = false;
    return true;
  }
  QWidget* foco = QApplication::focusWidget();
  if (!foco || foco == this || isAncestorOf(foco)) focusProxy() ? focusProxy()->setFocus() : setFocus();
  return false;
}

bool Campo::TieneFoco() const {
  const QWidget* foco = QApplication::focusWidget();
  return foco && (foco == this || isAncestorOf(foco));
}

// A save started from a control that takes no focus (a toolbar button) or
// from a key pressed in the field never leaves the field: the check of what
// the user typed there runs here as leaving it would run it. A field left
// with a refused text (to another window) is checked again. A field that
// only holds the focus, its value as the program put it or as its last
// check passed it, has nothing new to check.
bool Campo::RevisarAntesDeGuardar() {
  if (!(TieneFoco() && tecleado_) && !rechazado_) return true;
  return validarSalida();
}

// While one of the field's boxes has the focus, every press of the mouse
// in the program is looked at first: one that would take the focus out of
// the field is held until the host has checked the field.
class Campo::VigiaClics : public QObject {
 public:
  explicit VigiaClics(Campo* c) : QObject(c), c_(c) {}
  // The press is taken where the window system hands it to the window,
  // before the program gives the focus to the control under the pointer.
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() != QEvent::MouseButtonPress) return false;
    auto* ventana = qobject_cast<QWindow*>(obj);
    auto* raton = static_cast<QMouseEvent*>(ev);
    if (!ventana || raton->button() != Qt::LeftButton) return false;
    QWidget* tope = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->windowHandle() == ventana) tope = t;
    if (!tope) return false;
    const QPoint p = raton->position().toPoint();
    QWidget* w = tope->childAt(p);
    if (!w) w = tope;
    return c_->saleHacia(w, w->mapFrom(tope, p)) && !c_->validarSalida();
  }

 private:
  Campo* c_;
};

void Campo::vigilarClics(bool si) {
  if (!vigia_) vigia_ = new VigiaClics(this);
  if (si) qApp->installEventFilter(vigia_);
  else qApp->removeEventFilter(vigia_);
}
