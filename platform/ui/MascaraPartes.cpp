/*
 * Keeps a widget's mask equal to the area of its shown children. An event filter on the widget and
 * its child widgets recomputes the region when one of them changes.
 */
#include "platform/ui/MascaraPartes.h"

#include <QChildEvent>
#include <QEvent>
#include <QRegion>
#include <QVariant>
#include <QWidget>

namespace zbt::ui {

namespace {

class VigiaPartes : public QObject {
 public:
  // Parented to the widget, so it is destroyed with it.
  explicit VigiaPartes(QWidget* w) : QObject(w), w_(w) {
    w_->installEventFilter(this);
    for (QObject* hijo : w_->children())
      if (hijo->isWidgetType()) hijo->installEventFilter(this);
    Recortar();
  }

  bool eventFilter(QObject* obj, QEvent* ev) override {
    switch (ev->type()) {
      case QEvent::ChildAdded:
        if (obj == w_) {
          QObject* hijo = static_cast<QChildEvent*>(ev)->child();
          if (hijo->isWidgetType()) hijo->installEventFilter(this);
        }
        Recortar();
        break;
      case QEvent::ChildRemoved:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize:
        Recortar();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Recortar() {
    QRegion partes;
    for (QObject* hijo : w_->children()) {
      auto* h = qobject_cast<QWidget*>(hijo);
      // isHidden, unlike isVisible, still counts children whose parent is not shown yet. Child
      // windows are left out, as their geometry is in screen coordinates.
      if (h && !h->isHidden() && !h->isWindow()) partes += h->geometry();
    }
    if (partes.isEmpty()) w_->clearMask();
    else if (w_->mask() != partes) w_->setMask(partes);
  }

  QWidget* w_;
};

}  // namespace

void RecortarAPartes(QWidget* w) {
  static const char* const kMarca = "zbtRecortadoAPartes";
  // The property makes a second call do nothing, so one watcher serves each widget.
  if (!w || w->property(kMarca).toBool()) return;
  w->setProperty(kMarca, true);
  new VigiaPartes(w);
}

}  // namespace zbt::ui
