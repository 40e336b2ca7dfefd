/*
 * Declares a dialog whose public text is filled in first, then loaded, then shown.
 */
#pragma once
// The modal viewer for long texts (statements, definitions, error lists, logs).
#include <QCursor>
#include <QDialog>

class QTextEdit;
class QPushButton;

namespace zbt::ui {

class FrmMostrarTexto : public QDialog {
  Q_OBJECT
 public:
  explicit FrmMostrarTexto(QWidget* parent = nullptr);

  // Set it before load; showing the window copies it into the box again.
  QString Sentencia;
  bool Descargado = false;

  void load();
  QTextEdit* textBox() const { return text_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* debugButton() const { return debug_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void relabelDebugButton();

  QTextEdit* text_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* debug_ = nullptr;
  // True between load's cursor push and the pop in done.
  bool cursorOverridden_ = false;
};

}  // namespace zbt::ui
