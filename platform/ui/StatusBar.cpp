/*
 * Holds one program-wide sink and hands each status text to it once set.
 */
#include "StatusBar.h"

namespace zbt::ui {
namespace {
StatusSink g_sink;
}

void setStatusSink(StatusSink sink) { g_sink = std::move(sink); }

bool statusText(const QString& text, int panel) {
  if (!g_sink) return false;
  g_sink(text, panel);
  return true;
}

}  // namespace zbt::ui
