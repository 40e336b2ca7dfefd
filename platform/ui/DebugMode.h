#pragma once
// The program-wide debug switch. While it is on no error prompt is armed and
// statements and connection texts may be shown. The main window owns the
// command that toggles it; windows that offer the switch call toggleDebugMode().
#include <functional>

namespace zbt::ui {

bool debugMode();
void setDebugMode(bool on);
// The command run by toggleDebugMode(); by default it just flips the flag.
void setDebugToggleCommand(std::function<void()> command);
void toggleDebugMode();

}  // namespace zbt::ui
