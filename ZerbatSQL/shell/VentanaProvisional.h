#pragma once
// Stand-ins for the windows of areas not installed yet, registered under the
// windows' class names so that the menus open something: shown beside the
// others it says what it stands for; asked for modally it says so through
// the dialog service and closes. The area that builds a window registers it
// after the shell and replaces its stand-in.
#include <QDialog>

class VentanaProvisional : public QDialog {
  Q_OBJECT
 public:
  VentanaProvisional(const QString& clase, QWidget* parent = nullptr);
  int exec() override;
  static QString Texto(const QString& clase);

 private:
  QString clase_;
};

// The calculator's stand-in: asks the number through the input box.
// Properties: ValorInicial (in), Acepto and Acum (out).
class CalculadoraProvisional : public QDialog {
  Q_OBJECT
  Q_PROPERTY(double ValorInicial MEMBER ValorInicial)
  Q_PROPERTY(bool Acepto MEMBER Acepto)
  Q_PROPERTY(double Acum MEMBER Acum)
 public:
  using QDialog::QDialog;
  int exec() override;
  double ValorInicial = 0;
  bool Acepto = false;
  double Acum = 0;
};

// Registers a stand-in for every window the menus open that no area has
// registered.
void RegistrarVentanasProvisionales();
// The class names the menus open.
QStringList VentanasDeMenus();
