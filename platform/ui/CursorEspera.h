#pragma once
// The hourglass while a piece of work runs, and the pointer it replaced back
// on every way out (a return, an error, an exception).
#include <QGuiApplication>

namespace zbt::ui {

class CursorEspera {
 public:
  CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
  CursorEspera(const CursorEspera&) = delete;
  CursorEspera& operator=(const CursorEspera&) = delete;
};

}  // namespace zbt::ui
