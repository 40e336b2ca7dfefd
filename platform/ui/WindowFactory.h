#pragma once
// Windows are created by class name. Each area registers the windows it
// builds; a later registration of a name replaces the earlier one, so a
// stand-in gives way to the real window when its area is registered after.
// Names are matched without regard to case, as the original did.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace zbt::ui {

using WindowCreator = std::function<QWidget*(QWidget* parent)>;

void registerWindow(const QString& className, WindowCreator creator);
bool isWindowRegistered(const QString& className);
QStringList registeredWindows();
// A new window of that class, or nullptr when no area registered it. The
// window's object name is the class name as registered.
QWidget* createWindow(const QString& className, QWidget* parent = nullptr);

template <class T>
T* createWindowAs(const QString& className, QWidget* parent = nullptr) {
  QWidget* w = createWindow(className, parent);
  T* typed = qobject_cast<T*>(w);
  if (w && !typed) delete w;
  return typed;
}

}  // namespace zbt::ui
