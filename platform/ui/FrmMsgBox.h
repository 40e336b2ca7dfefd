#pragma once
// The button-list message window: buttons given as one text separated by ";",
// the statement that caused the message kept behind the logo.
#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QFrame;

namespace zbt::ui {

// What the window does with its button text and width, apart from any widget.
struct MsgBoxLayout {
  QStringList captions;
  QList<int> buttonLefts;  // twips, inside the button frame
  int buttonWidth = 0;
  int frameWidth = 0;
  int labelWidth = 0;
  int windowWidth = 0;

  static constexpr int kMaxParts = 7;
  static constexpr int kDefaultWidth = 1500;
  static constexpr int kLogoWidth = 1815;
  static constexpr int kWindowHeight = 2925;

  // At most seven parts, the seventh keeping the rest of the text; the
  // buttons stop at the first empty part; captions keep their blanks.
  static QStringList splitCaptions(const QString& buttons);
  static MsgBoxLayout compute(const QString& buttons, int buttonWidth);
};

class FrmMsgBox : public QDialog {
  Q_OBJECT
 public:
  explicit FrmMsgBox(QWidget* parent = nullptr);

  QString TituloDlg;
  QString MensajeDlg;
  QString MsgBotones;
  int IdxDefault = 0;
  int idxCancel = 0;
  int AncBoton = MsgBoxLayout::kDefaultWidth;
  QString Sen_SQL;
  int IdxBoton = 0;
  bool Descargado = false;

  // Builds the buttons from the public properties (the window's load).
  void load();
  QList<QPushButton*> buttons() const { return buttons_; }
  QPushButton* logo() const { return logo_; }
  QLabel* messageLabel() const { return label_; }
  const MsgBoxLayout& layoutInfo() const { return layout_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void applyDefaultAndCancel();
  void pressed(int index);

  QPushButton* logo_ = nullptr;
  QLabel* label_ = nullptr;
  QFrame* frame_ = nullptr;
  QList<QPushButton*> buttons_;
  MsgBoxLayout layout_;
};

}  // namespace zbt::ui
