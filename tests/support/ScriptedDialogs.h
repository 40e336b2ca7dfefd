#pragma once
// The dialog service of the tests: every prompt is recorded and answered from
// a queue the test fills beforehand. A prompt nobody queued an answer for, or
// of another kind than the next answer, fails the running test with its text.
#include <QList>
#include <QString>
#include <deque>

#include "platform/ui/DialogService.h"

namespace zbt::test {

struct Prompt {
  ui::PromptKind kind;
  QString title;
  QString text;
  QString buttons;  // captions, or the button set's name
  QString sql;
  QString defaultValue;  // what an input box offers before anything is typed
  ui::Icon icon = ui::Icon::None;
  // What a user gets without choosing: the 0-based button Enter presses (in
  // a message box's set or a button-list box), and the button-list box's
  // answer when it is closed without one (-1 for the other prompts).
  int defaultIndex = 0;
  int cancelIndex = -1;
};

struct Reply {
  ui::PromptKind kind;
  ui::Answer answer = ui::Answer::Ok;
  int index = 0;
  QString text;
  bool cancel = false;
  QString expectContains;  // when set, the prompt's text must contain it
};

class ScriptedDialogs : public ui::DialogService {
 public:
  // Queue answers, in the order the prompts will come.
  ScriptedDialogs& answer(ui::Answer a, const QString& expectContains = {});
  ScriptedDialogs& choose(int index, const QString& expectContains = {});         // button-list box
  ScriptedDialogs& closeBox(const QString& expectContains = {});                  // closed without a button
  ScriptedDialogs& closeText(const QString& expectContains = {});                // text viewer
  ScriptedDialogs& type(const QString& text, const QString& expectContains = {});  // input box ("" = cancel)
  ScriptedDialogs& openPath(const QString& path);                                // open-file dialog
  ScriptedDialogs& savePath(const QString& path);                                // save-file dialog
  ScriptedDialogs& cancelFile(ui::PromptKind kind = ui::PromptKind::OpenFile);
  ScriptedDialogs& folder(const QString& path);
  ScriptedDialogs& pick(int row, const QString& expectContains = {});
  ScriptedDialogs& openWith(bool ok = true);
  ScriptedDialogs& colour(const QColor& c);
  ScriptedDialogs& font(const QFont& f);
  ScriptedDialogs& timedOut(const QString& expectContains = {});  // self-closing box

  const QList<Prompt>& prompts() const { return prompts_; }
  bool pending() const { return !queue_.empty(); }
  size_t pendingCount() const { return queue_.size(); }
  QStringList openedWithProgram() const { return opened_; }
  void reset();

  ui::Answer message(const ui::MessageRequest& request) override;
  int personal(const ui::PersonalRequest& request) override;
  void showText(const QString& text, const QString& title) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultValue) override;
  ui::FileResult openFile(const ui::FileRequest& request) override;
  ui::FileResult saveFile(const ui::FileRequest& request) override;
  QString pickFolder(const QString& title, const QString& folder) override;
  std::optional<QColor> pickColour(const QColor& initial) override;
  std::optional<QFont> pickFont(const QFont& initial) override;
  int pickFromList(const ui::PickListRequest& request) override;
  bool openWithProgram(const QString& pathOrUrl) override;
  // Recorded with its seconds as the buttons text; it answers nothing.
  void timedMessage(const QString& text, const QString& title, int seconds) override;

 private:
  std::optional<Reply> take(const Prompt& prompt);
  ScriptedDialogs& push(Reply r);

  std::deque<Reply> queue_;
  QList<Prompt> prompts_;
  QStringList opened_;
  QColor colour_;
  QFont font_;
};

// The twin the shared test main installs.
ScriptedDialogs& scriptedDialogs();

}  // namespace zbt::test
