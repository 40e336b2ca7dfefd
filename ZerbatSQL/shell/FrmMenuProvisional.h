#pragma once
// The login window until the login area takes its place in the window
// factory: a maximised child window "Menu Principal" that says what the
// program is ready to connect to and offers the way out.
#include <QWidget>

class FrmMenuProvisional : public QWidget {
  Q_OBJECT
 public:
  explicit FrmMenuProvisional(QWidget* parent = nullptr);

  // The exit command the main window's third button runs.
  Q_INVOKABLE void cmdSalir_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool primeraVez_ = true;
};
