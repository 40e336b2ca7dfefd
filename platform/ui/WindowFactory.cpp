/*
 * Keeps one map of window creators keyed by upper-cased class name; registration fills it and
 * createWindow calls the creator found there.
 */
#include "WindowFactory.h"

#include <map>

namespace zbt::ui {
namespace {

struct Entry {
  QString name;
  WindowCreator create;
};

// Built on first use, so a registration made during static initialisation finds it ready.
std::map<QString, Entry>& registry() {
  static std::map<QString, Entry> r;
  return r;
}

}  // namespace

void registerWindow(const QString& className, WindowCreator creator) {
  registry()[className.toUpper()] = Entry{className, std::move(creator)};
}

bool isWindowRegistered(const QString& className) { return registry().count(className.toUpper()) > 0; }

QStringList registeredWindows() {
  QStringList out;
  for (const auto& [key, entry] : registry()) out.append(entry.name);
  return out;
}

QWidget* createWindow(const QString& className, QWidget* parent) {
  const auto it = registry().find(className.toUpper());
  if (it == registry().end() || !it->second.create) return nullptr;
  QWidget* w = it->second.create(parent);
  // A name the creator has set itself is kept.
  if (w && w->objectName().isEmpty()) w->setObjectName(it->second.name);
  return w;
}

}  // namespace zbt::ui
