/*
 * Shows a long text in a modal box with a button to accept and one that flips the debug mode. The
 * caller fills Sentencia and then calls load, which copies the text in and puts an arrow on the
 * application's cursor stack. Closing runs done, which takes that arrow off again.
 */
#include "FrmMostrarTexto.h"

#include <QApplication>
#include <QPushButton>
#include <QTextEdit>

#include "DebugMode.h"
#include "Twips.h"

namespace zbt::ui {

FrmMostrarTexto::FrmMostrarTexto(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Cadena SQL"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(twipsSize(7350, 4080));

  text_ = new QTextEdit(this);
  text_->setObjectName(QStringLiteral("TxtSQL"));
  text_->setAcceptRichText(false);
  text_->setLineWrapMode(QTextEdit::WidgetWidth);
  text_->setGeometry(twipsRect(120, 120, 7095, 3015));

  ok_ = new QPushButton(QStringLiteral("Aceptar"), this);
  ok_->setObjectName(QStringLiteral("OKButton0"));
  ok_->setGeometry(twipsRect(5655, 3255, 1560, 495));
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  debug_ = new QPushButton(QStringLiteral("Desactivar ModoDepuracion"), this);
  debug_->setObjectName(QStringLiteral("OKButton1"));
  debug_->setGeometry(twipsRect(120, 3255, 2895, 495));
  // Enter on this button when focused then goes to the dialog's default, Aceptar, instead of
  // flipping the mode.
  debug_->setAutoDefault(false);
  connect(debug_, &QPushButton::clicked, this, [this] {
    toggleDebugMode();
    relabelDebugButton();
  });
}

void FrmMostrarTexto::load() {
  // An hourglass the caller put up must not stay over the viewer.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  cursorOverridden_ = true;
  Descargado = false;
  text_->setPlainText(Sentencia);
  // Visibility is settled here only, so after a click the button stays to switch the mode back.
  debug_->setVisible(debugMode());
  relabelDebugButton();
}

void FrmMostrarTexto::relabelDebugButton() {
  debug_->setText(debugMode() ? QStringLiteral("Desactivar ModoDepuracion") : QStringLiteral("Activar ModoDepuracion"));
}

void FrmMostrarTexto::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  text_->setPlainText(Sentencia);  // what was typed into the box is not kept
}

void FrmMostrarTexto::done(int result) {
  // accept and reject both end here. The flag keeps a viewer that never ran load from popping
  // another's cursor.
  if (cursorOverridden_) {
    QApplication::restoreOverrideCursor();
    cursorOverridden_ = false;
  }
  Descargado = true;
  QDialog::done(result);
}

}  // namespace zbt::ui
