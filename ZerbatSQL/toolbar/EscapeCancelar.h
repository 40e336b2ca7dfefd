#pragma once
// The record toolbar's Escape: while a record is in hand it presses
// "Cancelar", as the window's cancel button, for a key pressed inside the
// toolbar's own window only: the sub-window when the window sits in the
// program's window area (the main window's other windows keep their own
// Escape, the counter's close question among them), the window itself when
// it stands alone. Never while a modal window stands over the toolbar's
// window (an item dialog keeps its Escape even before it takes the focus),
// never while browsing or searching, and never after the toolbar: the key
// binding is the toolbar's own child and goes with it.
//
// A host that claims Escape for itself (a ShortcutOverride accepted inside
// its window) is left to it: the binding only acts on keys nobody claimed.
#include <QObject>
#include <QPointer>
#include <functional>

class QShortcut;
class QWidget;

class EscapeCancelar : public QObject {
 public:
  // `barra` owns this object and the binding; `cancelar` presses its button.
  EscapeCancelar(QWidget& barra, std::function<void()> cancelar);

  // A record in hand (and no search under way) or not.
  void Activar(bool activo);

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Actualizar();
  bool Bloqueada() const;

  QWidget& barra_;
  QShortcut* atajo_;
  QPointer<QWidget> ventana_;  // the top-level window watched for modal windows over it
  bool activo_ = false;
};
