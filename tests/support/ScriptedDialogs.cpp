/*
 * Answers the program's dialogs from a queue the test fills beforehand, so no window opens and
 * nothing waits for a person. The builder methods each append one reply tagged with the kind of
 * prompt it is meant for. Each dialog method describes its prompt and hands it to take, which
 * records it, pops the front reply and checks that the two match. Replies must therefore be queued
 * in the order the code under test asks. When take has nothing fitting, the test is marked failed
 * and the dialog method returns its cancelled or empty result, so the code under test still runs
 * on.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDir>

namespace zbt::test {
using ui::Answer;
using ui::PromptKind;

namespace {
QString buttonsName(ui::Buttons b) {
  switch (b) {
    case ui::Buttons::Ok: return QStringLiteral("Ok");
    case ui::Buttons::OkCancel: return QStringLiteral("OkCancel");
    case ui::Buttons::AbortRetryIgnore: return QStringLiteral("AbortRetryIgnore");
    case ui::Buttons::YesNoCancel: return QStringLiteral("YesNoCancel");
    case ui::Buttons::YesNo: return QStringLiteral("YesNo");
    case ui::Buttons::RetryCancel: return QStringLiteral("RetryCancel");
  }
  return {};
}
}  // namespace

ScriptedDialogs& scriptedDialogs() {
  // One instance serves the whole program, so replies and recorded prompts last from one test into
  // the next until reset is called.
  static ScriptedDialogs twin;
  return twin;
}

ScriptedDialogs& ScriptedDialogs::push(Reply r) {
  queue_.push_back(std::move(r));
  return *this;
}

ScriptedDialogs& ScriptedDialogs::answer(Answer a, const QString& e) { return push({PromptKind::Message, a, 0, {}, false, e}); }
ScriptedDialogs& ScriptedDialogs::choose(int i, const QString& e) { return push({PromptKind::Personal, Answer::Ok, i, {}, false, e}); }
// The -1 never reaches the caller: personal sees the cancel flag and returns the request's own
// cancelIndex.
ScriptedDialogs& ScriptedDialogs::closeBox(const QString& e) { return push({PromptKind::Personal, Answer::Cancel, -1, {}, true, e}); }
ScriptedDialogs& ScriptedDialogs::closeText(const QString& e) { return push({PromptKind::Text, Answer::Ok, 0, {}, false, e}); }
ScriptedDialogs& ScriptedDialogs::type(const QString& t, const QString& e) { return push({PromptKind::Input, Answer::Ok, 0, t, false, e}); }
ScriptedDialogs& ScriptedDialogs::openPath(const QString& p) { return push({PromptKind::OpenFile, Answer::Ok, 0, p, false, {}}); }
ScriptedDialogs& ScriptedDialogs::savePath(const QString& p) { return push({PromptKind::SaveFile, Answer::Ok, 0, p, false, {}}); }
ScriptedDialogs& ScriptedDialogs::cancelFile(PromptKind k) { return push({k, Answer::Cancel, 0, {}, true, {}}); }
ScriptedDialogs& ScriptedDialogs::folder(const QString& p) { return push({PromptKind::Folder, Answer::Ok, 0, p, p.isEmpty(), {}}); }
// A negative row stands for a list closed without a choice; pickFromList hands the index back as
// it is, so pick(-1) gives -1.
ScriptedDialogs& ScriptedDialogs::pick(int row, const QString& e) { return push({PromptKind::PickList, Answer::Ok, row, {}, row < 0, e}); }
ScriptedDialogs& ScriptedDialogs::openWith(bool ok) { return push({PromptKind::OpenWith, Answer::Ok, 0, {}, !ok, {}}); }
ScriptedDialogs& ScriptedDialogs::colour(const QColor& c) {
  colour_ = c;
  // An invalid colour queues a cancelled reply, and pickColour then returns nullopt.
  return push({PromptKind::Colour, Answer::Ok, 0, {}, !c.isValid(), {}});
}
ScriptedDialogs& ScriptedDialogs::font(const QFont& f) {
  font_ = f;
  return push({PromptKind::Font, Answer::Ok, 0, {}, false, {}});
}

ScriptedDialogs& ScriptedDialogs::timedOut(const QString& e) { return push({PromptKind::Timed, Answer::Ok, 0, {}, false, e}); }

void ScriptedDialogs::reset() {
  queue_.clear();
  prompts_.clear();
  opened_.clear();
}

std::optional<Reply> ScriptedDialogs::take(const Prompt& prompt) {
  // Recorded before any check, so prompts_ also holds the prompts that were unexpected or of the
  // wrong kind.
  prompts_ << prompt;
  const QString shown = QStringLiteral("[%1] %2: %3").arg(ui::promptKindName(prompt.kind), prompt.title, prompt.text);
  if (queue_.empty()) {
    ADD_FAILURE() << "unexpected prompt " << shown.toStdString();
    return std::nullopt;
  }
  Reply r = queue_.front();
  queue_.pop_front();
  // The reply has already left the queue here, so after a mismatch the next prompt is compared
  // with the reply that follows.
  if (r.kind != prompt.kind) {
    ADD_FAILURE() << "prompt " << shown.toStdString() << " came where a " << ui::promptKindName(r.kind).toStdString()
                  << " prompt was expected";
    return std::nullopt;
  }
  // Only marks the test failed: the reply is still returned, and the code under test goes on along
  // the scripted path.
  if (!r.expectContains.isEmpty() && !prompt.text.contains(r.expectContains)) {
    ADD_FAILURE() << "prompt " << shown.toStdString() << " does not say \"" << r.expectContains.toStdString() << "\"";
  }
  return r;
}

Answer ScriptedDialogs::message(const ui::MessageRequest& q) {
  auto r = take({PromptKind::Message, q.title, q.text, buttonsName(q.buttons), {}, {}, q.icon, q.defaultButton});
  return r ? r->answer : Answer::Cancel;
}

int ScriptedDialogs::personal(const ui::PersonalRequest& q) {
  auto r = take({PromptKind::Personal, q.title, q.message, q.buttons, q.sql, {}, ui::Icon::None, q.defaultIndex,
                 q.cancelIndex});
  // Without a usable reply the box counts as cancelled, the same result closeBox gives.
  return r && !r->cancel ? r->index : q.cancelIndex;
}

void ScriptedDialogs::showText(const QString& text, const QString& title) {
  take({PromptKind::Text, title, text, {}, {}, {}});
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultValue) {
  auto r = take({PromptKind::Input, title, prompt, {}, {}, defaultValue});
  return r ? r->text : QString();
}

ui::FileResult ScriptedDialogs::openFile(const ui::FileRequest& q) {
  auto r = take({PromptKind::OpenFile, q.title, q.filter, {}, {}, {}});
  // A missing reply and a cancelled one look alike to the caller: an empty path with kCancelError,
  // where a chosen path comes with 0.
  if (!r || r->cancel) return {QString(), ui::kCancelError};
  return {r->text, 0};
}

ui::FileResult ScriptedDialogs::saveFile(const ui::FileRequest& q) {
  // The proposed path stands as what the dialog offers.
  auto r = take({PromptKind::SaveFile, q.title, q.filter, {}, {}, QDir(q.folder).filePath(q.fileName)});
  if (!r || r->cancel) return {QString(), ui::kCancelError};
  return {r->text, 0};
}

QString ScriptedDialogs::pickFolder(const QString& title, const QString& folder) {
  auto r = take({PromptKind::Folder, title, folder, {}, {}, {}});
  return r ? r->text : QString();
}

std::optional<QColor> ScriptedDialogs::pickColour(const QColor&) {
  auto r = take({PromptKind::Colour, {}, {}, {}, {}, {}});
  if (!r || r->cancel) return std::nullopt;
  return colour_;
}

std::optional<QFont> ScriptedDialogs::pickFont(const QFont&) {
  auto r = take({PromptKind::Font, {}, {}, {}, {}, {}});
  if (!r || r->cancel) return std::nullopt;
  return font_;
}

int ScriptedDialogs::pickFromList(const ui::PickListRequest& q) {
  // The rows become the prompt's text, cells parted by tabs and rows by newlines, so the expected
  // text of pick is searched in what the list shows. Rows (1, Ana) and (2, Luis) make two lines,
  // and expecting "Luis" passes.
  QStringList lines;
  for (const QStringList& row : q.rows) lines << row.join('\t');
  auto r = take({PromptKind::PickList, q.title, lines.join('\n'), q.columns.join('\t'), q.sql, {}});
  return r ? r->index : -1;
}

bool ScriptedDialogs::openWithProgram(const QString& pathOrUrl) {
  auto r = take({PromptKind::OpenWith, {}, pathOrUrl, {}, {}, {}});
  // Noted whatever the reply, so opened_ lists the attempts, including those answered with
  // openWith(false).
  opened_ << pathOrUrl;
  return r && !r->cancel;
}

}  // namespace zbt::test

namespace zbt::test {
void ScriptedDialogs::timedMessage(const QString& text, const QString& title, int seconds) {
  // The seconds are only recorded, as text in the place of the buttons (5 becomes "5"); the call
  // returns at once, without waiting them out.
  take({PromptKind::Timed, title, text, QString::number(seconds), {}, {}});
}
}  // namespace zbt::test
