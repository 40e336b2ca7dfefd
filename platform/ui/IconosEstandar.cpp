#include "platform/ui/IconosEstandar.h"

#include <algorithm>

#include <QApplication>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QWidget>

namespace zbt::ui {

QIcon iconoEstandar(const QWidget* widget, QStyle::StandardPixmap icono) {
  // Keyed by the style object: a style that goes away takes its icons with
  // it, so a later style at the same address never gets them.
  static QHash<QPair<const QStyle*, int>, QIcon> iconos;
  QStyle* estilo = widget ? widget->style() : QApplication::style();
  if (!estilo) return {};
  const QPair<const QStyle*, int> clave(estilo, int(icono));
  const auto it = iconos.constFind(clave);
  if (it != iconos.constEnd()) return *it;
  const bool primero = std::none_of(iconos.keyBegin(), iconos.keyEnd(), [estilo](const auto& k) { return k.first == estilo; });
  if (primero)
    QObject::connect(estilo, &QObject::destroyed, [estilo] {
      iconos.removeIf([estilo](const auto& e) { return e.key().first == estilo; });
    });
  const QIcon i = estilo->standardIcon(icono);
  iconos.insert(clave, i);
  return i;
}

}  // namespace zbt::ui
