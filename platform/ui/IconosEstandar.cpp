#include "platform/ui/IconosEstandar.h"

#include <algorithm>

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QHash>
#include <QObject>
#include <QPainter>
#include <QPair>
#include <QWidget>

namespace zbt::ui {

namespace {

// The style whose icons a widget shows. A widget with a style sheet (its
// own or an ancestor's) draws through a style-sheet layer made for it and
// gone with it; the program's style sheets set colours and borders, never
// icons, so its icons are those of the application's style, and asking that
// style keeps one set for every window instead of one per such widget.
QStyle* EstiloDeIconos(const QWidget* widget) {
  QStyle* aplicacion = QApplication::style();
  QStyle* estilo = widget ? widget->style() : aplicacion;
  if (estilo && estilo != aplicacion && estilo->inherits("QStyleSheetStyle")) return aplicacion;
  return estilo;
}

// The icon theme the program installs beside itself.
const QString kTemaPrograma = QStringLiteral("Adwaita");

// The sizes the program's buttons show their pictures at.
constexpr int kLados[] = {16, 20, 24, 32, 48};

// The theme's folders of full-colour pictures, in the order they are asked:
// the commands' own, then the places (the trash among them).
const char* const kContextos[] = {"legacy", "places"};

// The picture of that name in the theme the program installs, read from its
// files: a desktop without a theme of its own (or the platform of the
// tests) looks in no icon folder at all.
QIcon DelTemaPrograma(const QString& nombre) {
  const QStringList carpetas =
      QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons/") + kTemaPrograma, QStandardPaths::LocateDirectory);
  for (const char* contexto : kContextos) {
    QIcon icono;
    for (const QString& carpeta : carpetas)
      for (int lado : {16, 22, 24, 32, 48}) {
        const QString archivo =
            carpeta + QStringLiteral("/%1x%1/%2/").arg(lado).arg(QLatin1String(contexto)) + nombre + QStringLiteral(".png");
        if (QFileInfo::exists(archivo)) icono.addFile(archivo, QSize(lado, lado));
      }
    if (!icono.isNull()) return icono;
  }
  return {};
}

// The style greys a picture for a disabled button, but its standard pictures
// are grey already, and on the toolbar's grey plate an enabled button and a
// disabled one looked the same. The disabled form is the greyed picture
// faded to a third, so a command that is not offered looks so.
QIcon ConInactivoVisible(const QIcon& original) {
  QIcon icono;
  for (int lado : kLados) {
    const QPixmap normal = original.pixmap(QSize(lado, lado));
    if (normal.isNull()) continue;
    icono.addPixmap(normal, QIcon::Normal);
    const QPixmap gris = original.pixmap(QSize(lado, lado), QIcon::Disabled);
    QPixmap tenue(gris.size());
    tenue.setDevicePixelRatio(gris.devicePixelRatio());
    tenue.fill(Qt::transparent);
    QPainter pintor(&tenue);
    pintor.setOpacity(kOpacidadInactivo);
    pintor.drawPixmap(0, 0, gris);
    pintor.end();
    icono.addPixmap(tenue, QIcon::Disabled);
  }
  return icono.isNull() ? original : icono;
}

}  // namespace

QIcon iconoEstandar(const QWidget* widget, QStyle::StandardPixmap icono) {
  // Keyed by the style object: a style that goes away takes its icons with
  // it, so a later style at the same address never gets them.
  static QHash<QPair<const QStyle*, int>, QIcon> iconos;
  QStyle* estilo = EstiloDeIconos(widget);
  if (!estilo) return {};
  const QPair<const QStyle*, int> clave(estilo, int(icono));
  const auto it = iconos.constFind(clave);
  if (it != iconos.constEnd()) return *it;
  const bool primero = std::none_of(iconos.keyBegin(), iconos.keyEnd(), [estilo](const auto& k) { return k.first == estilo; });
  if (primero)
    QObject::connect(estilo, &QObject::destroyed, [estilo] {
      iconos.removeIf([estilo](const auto& e) { return e.key().first == estilo; });
    });
  const QIcon i = ConInactivoVisible(estilo->standardIcon(icono));
  iconos.insert(clave, i);
  return i;
}

QIcon iconoTema(const QWidget* widget, const QString& nombre, QStyle::StandardPixmap respaldo) {
  static QHash<QString, QIcon> iconos;
  const auto it = iconos.constFind(nombre);
  if (it != iconos.constEnd()) return *it;
  QIcon tema = QIcon::fromTheme(nombre);
  if (tema.isNull()) tema = DelTemaPrograma(nombre);
  if (tema.isNull()) return iconoEstandar(widget, respaldo);
  const QIcon i = ConInactivoVisible(tema);
  iconos.insert(nombre, i);
  return i;
}

}  // namespace zbt::ui
