/*
 * Asks a question with buttons built from a semicolon-separated text and records the index of the
 * one pressed. The caller sets the public properties, calls load and runs the dialog. load gets
 * twip positions from MsgBoxLayout and turns them into widgets; clicks, Enter and Esc then meet in
 * pressed, while a close from the system sets Descargado instead.
 */
#include "FrmMsgBox.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QFontMetrics>
#include <QPushButton>

#include "DialogService.h"
#include "Twips.h"

namespace zbt::ui {

QStringList MsgBoxLayout::splitCaptions(const QString& buttons) {
  QStringList parts = buttons.split(';');
  // "1;2;3;4;5;6;7;8" has eight parts: six are kept and the seventh becomes "7;8".
  if (parts.size() > kMaxParts) {
    const QStringList rest = parts.mid(kMaxParts - 1);
    parts = parts.mid(0, kMaxParts - 1);
    parts << rest.join(';');
  }
  QStringList captions;
  for (const QString& part : parts) {
    // "A;;B" yields only "A", so a trailing semicolon adds no blank button.
    if (part.isEmpty()) break;
    captions << part;
  }
  return captions;
}

// Lays the buttons out left to right, 300 twips apart. Two captions at width 1500 start at 120 and
// 1920; the frame is 1920 + 1500 + 200 = 3620, the label 1805 and the window 3920. A width of zero
// or less becomes kDefaultWidth.
MsgBoxLayout MsgBoxLayout::compute(const QString& buttons, int buttonWidth) {
  MsgBoxLayout l;
  l.captions = splitCaptions(buttons);
  l.buttonWidth = buttonWidth > 0 ? buttonWidth : kDefaultWidth;
  int left = 120;
  for (int i = 0; i < l.captions.size(); ++i) {
    if (i > 0) left += l.buttonWidth + 300;
    l.buttonLefts << left;
  }
  l.frameWidth = left + l.buttonWidth + 200;
  l.labelWidth = l.frameWidth - kLogoWidth;
  l.windowWidth = l.frameWidth + 300;
  return l;
}

FrmMsgBox::FrmMsgBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Aqui aparece el titulo"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(twipsSize(6780, MsgBoxLayout::kWindowHeight));

  logo_ = new QPushButton(this);
  logo_->setObjectName(QStringLiteral("cmdLogo"));
  logo_->setGeometry(twipsRect(0, 0, 1815, 1815));
  logo_->setIcon(QIcon(QStringLiteral(":/imagenes/logo.png")));
  logo_->setIconSize(twipsSize(1600, 1600));
  logo_->setFlat(true);
  logo_->setEnabled(false);
  logo_->setAutoDefault(false);
  connect(logo_, &QPushButton::clicked, this, [this] { dialogs().showText(Sen_SQL, QString()); });

  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("MsgDlg"));
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setGeometry(twipsRect(1920, 120, 4740, 1695));

  frame_ = new QFrame(this);
  frame_->setObjectName(QStringLiteral("FraBotones"));
  frame_->setFrameShape(QFrame::NoFrame);
  frame_->setGeometry(twipsRect(120, 1800, 6540, 1005));
  frame_->setStyleSheet(QStringLiteral("QFrame#FraBotones { background: transparent; }"));
}

void FrmMsgBox::load() {
  Descargado = false;
  layout_ = MsgBoxLayout::compute(MsgBotones, AncBoton);
  // The widths were chosen for a smaller system font: a caption that does not
  // fit widens every button rather than losing its last letters.
  int necesario = 0;
  // Measured in pixels, with 16 added for the button's own edges, then compared in twips like the
  // layout.
  const QFontMetrics medidas(font());
  for (const QString& c : layout_.captions) necesario = std::max(necesario, pixelsToTwips(medidas.horizontalAdvance(c) + 16));
  if (necesario > layout_.buttonWidth) layout_ = MsgBoxLayout::compute(MsgBotones, necesario);
  // The property now holds the width in use, which may differ from the one the caller gave.
  AncBoton = layout_.buttonWidth;
  // A repeated load replaces the earlier buttons instead of stacking new ones over them.
  qDeleteAll(buttons_);
  buttons_.clear();
  for (int i = 0; i < layout_.captions.size(); ++i) {
    auto* b = new QPushButton(layout_.captions[i], frame_);
    b->setObjectName(QStringLiteral("Boton%1").arg(i));
    b->setGeometry(twipsRect(layout_.buttonLefts[i], 240, layout_.buttonWidth, 615));
    // A focused button without auto-default leaves Enter to keyPressEvent, which presses the
    // default one.
    b->setAutoDefault(false);
    b->show();
    connect(b, &QPushButton::clicked, this, [this, i] { pressed(i); });
    buttons_ << b;
  }
  logo_->setEnabled(!Sen_SQL.isEmpty());
  setWindowTitle(TituloDlg);
  // The message's lines as its caller broke them: a lone CR ends a line too.
  label_->setText(QString(MensajeDlg).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  frame_->resize(twipsToPixels(layout_.frameWidth), frame_->height());
  // One button of width 1000 gives a frame of 1320 and a label of -495, hence the floor at zero.
  label_->resize(twipsToPixels(std::max(layout_.labelWidth, 0)), label_->height());
  setFixedSize(twipsSize(layout_.windowWidth, MsgBoxLayout::kWindowHeight));
}

// Marks and focuses the button at IdxDefault; an index outside the list leaves none marked. Esc is
// handled in keyPressEvent.
void FrmMsgBox::applyDefaultAndCancel() {
  for (int i = 0; i < buttons_.size(); ++i) {
    const bool isDefault = (i == IdxDefault);
    buttons_[i]->setDefault(isDefault);
    if (isDefault) buttons_[i]->setFocus();
  }
}

void FrmMsgBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  applyDefaultAndCancel();
}

void FrmMsgBox::keyPressEvent(QKeyEvent* event) {
  // Enter presses the default button only; Esc the cancel button only.
  if (event->key() == Qt::Key_Escape) {
    if (idxCancel >= 0 && idxCancel < buttons_.size()) pressed(idxCancel);
    // Returning here keeps QDialog from rejecting the window on Esc; with idxCancel out of range
    // the key does nothing.
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (IdxDefault >= 0 && IdxDefault < buttons_.size()) pressed(IdxDefault);
    return;
  }
  QDialog::keyPressEvent(event);
}

void FrmMsgBox::pressed(int index) {
  IdxBoton = index;
  accept();
}

void FrmMsgBox::closeEvent(QCloseEvent* event) {
  // Closed by the system (Alt+F4, the window manager) without a button.
  Descargado = true;
  QDialog::closeEvent(event);
}

}  // namespace zbt::ui
