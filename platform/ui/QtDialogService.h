#pragma once
#include <QPointer>
#include <QWidget>

#include "DialogService.h"

namespace zbt::ui {

// The dialog service on Qt widgets, modal to the whole program.
class QtDialogService : public DialogService {
 public:
  // Prompts are centred on the owner (the main window once it exists).
  void setOwner(QWidget* owner) { owner_ = owner; }

  Answer message(const MessageRequest& request) override;
  int personal(const PersonalRequest& request) override;
  void showText(const QString& text, const QString& title) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultValue) override;
  FileResult openFile(const FileRequest& request) override;
  FileResult saveFile(const FileRequest& request) override;
  QString pickFolder(const QString& title, const QString& folder) override;
  std::optional<QColor> pickColour(const QColor& initial) override;
  std::optional<QFont> pickFont(const QFont& initial) override;
  int pickFromList(const PickListRequest& request) override;
  bool openWithProgram(const QString& pathOrUrl) override;
  void timedMessage(const QString& text, const QString& title, int seconds) override;

 private:
  QWidget* owner() const;
  QPointer<QWidget> owner_;
};

// "Libros (*.xlsx)|*.xlsx|Todos|*.*" -> "Libros (*.xlsx);;Todos (*.*)".
// A filter already in Qt's form is returned unchanged.
QString qtFileFilter(const QString& filter);

}  // namespace zbt::ui
