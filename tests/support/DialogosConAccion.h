#pragma once
// The dialog twin with something done while each message box is up, as a
// user clicking elsewhere meanwhile or another workstation working while
// the question waits; the answers still come from the scripted twin.
#include <functional>

#include "ScriptedDialogs.h"

namespace zbt::test {

class DialogosConAccion : public ui::DialogService {
 public:
  // Called with the box's request before the twin answers it.
  std::function<void(const ui::MessageRequest&)> durante;

  // Installed for the life of the object; the twin comes back after it.
  DialogosConAccion() { ui::installDialogs(this); }
  ~DialogosConAccion() override { ui::installDialogs(&scriptedDialogs()); }
  DialogosConAccion(const DialogosConAccion&) = delete;
  DialogosConAccion& operator=(const DialogosConAccion&) = delete;

  ui::Answer message(const ui::MessageRequest& r) override {
    if (durante) durante(r);
    return scriptedDialogs().message(r);
  }
  int personal(const ui::PersonalRequest& r) override { return scriptedDialogs().personal(r); }
  void showText(const QString& t, const QString& ti) override { scriptedDialogs().showText(t, ti); }
  QString inputBox(const QString& p, const QString& t, const QString& d) override { return scriptedDialogs().inputBox(p, t, d); }
  ui::FileResult openFile(const ui::FileRequest& r) override { return scriptedDialogs().openFile(r); }
  ui::FileResult saveFile(const ui::FileRequest& r) override { return scriptedDialogs().saveFile(r); }
  QString pickFolder(const QString& t, const QString& f) override { return scriptedDialogs().pickFolder(t, f); }
  std::optional<QColor> pickColour(const QColor& c) override { return scriptedDialogs().pickColour(c); }
  std::optional<QFont> pickFont(const QFont& f) override { return scriptedDialogs().pickFont(f); }
  int pickFromList(const ui::PickListRequest& r) override { return scriptedDialogs().pickFromList(r); }
  bool openWithProgram(const QString& p) override { return scriptedDialogs().openWithProgram(p); }
  void timedMessage(const QString& t, const QString& ti, int s) override { scriptedDialogs().timedMessage(t, ti, s); }
};

}  // namespace zbt::test
