/*
 * Holds one process-wide flag and an optional command that, once installed, replaces the plain
 * flip in toggleDebugMode.
 */
#include "DebugMode.h"

namespace zbt::ui {
namespace {
bool g_debug = false;
std::function<void()> g_toggle;
}  // namespace

bool debugMode() { return g_debug; }
void setDebugMode(bool on) { g_debug = on; }
void setDebugToggleCommand(std::function<void()> command) { g_toggle = std::move(command); }

void toggleDebugMode() {
  if (g_toggle)
    g_toggle();
  else
    g_debug = !g_debug;
}

}  // namespace zbt::ui
