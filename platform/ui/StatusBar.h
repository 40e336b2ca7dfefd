#pragma once
// Status-bar texts. The main window registers itself as the sink; until then
// a status text has nowhere to go and the call reports false.
#include <QString>
#include <functional>

namespace zbt::ui {

using StatusSink = std::function<void(const QString& text, int panel)>;

void setStatusSink(StatusSink sink);
// Panels are numbered from 1.
bool statusText(const QString& text, int panel = 1);

}  // namespace zbt::ui
