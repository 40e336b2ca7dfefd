#pragma once
// The one way the program talks to the user through modal prompts: message
// boxes, the button-list box, the text viewer, input boxes, file, folder,
// colour and font pickers, pick lists and "open this file with its program".
// The program installs the Qt implementation; tests install a scripted twin.
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zbt::ui {

// Button sets and icons carry the values of the original message-box flags,
// so code that adds them up (buttons + icon + default) reads the same.
enum class Buttons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class Icon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The error number a cancelled file dialog reports; callers test for it.
inline constexpr long kCancelError = 32755;

enum class PromptKind { Message, Personal, Text, Input, OpenFile, SaveFile, Folder, Colour, Font, PickList, OpenWith, Timed };
QString promptKindName(PromptKind kind);

struct MessageRequest {
  QString title;
  QString text;
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
  int defaultButton = 0;  // 0-based position of the default button in the set
};

// The button-list box: captions as one text separated by ";".
struct PersonalRequest {
  QString title;
  QString message;
  QString buttons;
  int defaultIndex = 0;
  int cancelIndex = 0;
  int buttonWidth = 0;  // twips; 0 means 1500
  long helpContext = 0;
  QString sql;          // statement kept behind the logo; "" for none
};

struct FileRequest {
  QString title;
  QString filter;    // "Libros de Excel (*.xlsx)|*.xlsx|Todos (*.*)|*.*" or Qt's own form
  QString folder;
  QString fileName;
};

struct FileResult {
  QString path;
  long error = 0;  // kCancelError when the user cancelled
  bool cancelled() const { return error == kCancelError; }
};

struct PickListRequest {
  QString title;
  QStringList columns;
  QList<QStringList> rows;
  int current = -1;
  QString sql;  // the statement the rows came from; "" for none
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual Answer message(const MessageRequest& request) = 0;
  // Returns the 0-based index of the pressed button, or cancelIndex.
  virtual int personal(const PersonalRequest& request) = 0;
  virtual void showText(const QString& text, const QString& title) = 0;
  // Cancel gives "".
  virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultValue) = 0;
  virtual FileResult openFile(const FileRequest& request) = 0;
  virtual FileResult saveFile(const FileRequest& request) = 0;
  // "" when cancelled.
  virtual QString pickFolder(const QString& title, const QString& folder) = 0;
  virtual std::optional<QColor> pickColour(const QColor& initial) = 0;
  virtual std::optional<QFont> pickFont(const QFont& initial) = 0;
  // Row index chosen, or -1.
  virtual int pickFromList(const PickListRequest& request) = 0;
  // Opens a file or address with the program the desktop associates with it.
  virtual bool openWithProgram(const QString& pathOrUrl) = 0;
  // An information box that closes by itself after the given seconds. A
  // service without a timer of its own shows it as a plain information box.
  virtual void timedMessage(const QString& text, const QString& title, int seconds);
};

// The installed service. Installing does not take ownership.
DialogService& dialogs();
void installDialogs(DialogService* service);

// Convenience wrapper for the common one-liner.
Answer message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
               const QString& title = QString());

}  // namespace zbt::ui
