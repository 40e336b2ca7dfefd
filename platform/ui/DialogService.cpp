/*
 * Keeps the one installed dialog service and hands it to the callers of dialogs(), which ends the
 * program when none is installed. A service must therefore be installed before the first prompt
 * and stay alive while prompts can be shown, since just its pointer is kept.
 */
#include "DialogService.h"

#include <cstdio>
#include <cstdlib>

namespace zbt::ui {
namespace {
DialogService* g_service = nullptr;
}

QString promptKindName(PromptKind kind) {
  switch (kind) {
    case PromptKind::Message: return QStringLiteral("message");
    case PromptKind::Personal: return QStringLiteral("personal");
    case PromptKind::Text: return QStringLiteral("text");
    case PromptKind::Input: return QStringLiteral("input");
    case PromptKind::OpenFile: return QStringLiteral("open-file");
    case PromptKind::SaveFile: return QStringLiteral("save-file");
    case PromptKind::Folder: return QStringLiteral("folder");
    case PromptKind::Colour: return QStringLiteral("colour");
    case PromptKind::Font: return QStringLiteral("font");
    case PromptKind::PickList: return QStringLiteral("pick-list");
    case PromptKind::OpenWith: return QStringLiteral("open-with");
    case PromptKind::Timed: return QStringLiteral("timed");
  }
  return QStringLiteral("?");
}

DialogService& dialogs() {
  if (!g_service) {
    std::fputs("zbt::ui: no dialog service installed\n", stderr);
    std::abort();
  }
  return *g_service;
}

// The seconds are dropped here: this fallback waits on message() like an ordinary box, and the
// answer is ignored.
void DialogService::timedMessage(const QString& text, const QString& title, int) {
  message(MessageRequest{title, text, Buttons::Ok, Icon::Information, 0});
}

void installDialogs(DialogService* service) { g_service = service; }

Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title) {
  return dialogs().message(MessageRequest{title, text, buttons, icon, 0});
}

}  // namespace zbt::ui
