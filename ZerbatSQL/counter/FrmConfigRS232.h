#pragma once
// The workstation's serial port set up for its barcode scanner and its
// scale ("Configuracion RS232"): the port and its line settings, what the
// scanner and the scale send, two tests that read the device with the
// choices on screen, and "Aplicar"/"Aceptar" that apply them to the port,
// store them under "COM" and set the program's scanner and scale values.
//
// A test changes the one port the whole program shares; leaving the dialog
// by "Cancelar" puts back the settings last applied and closes a port the
// test opened, so the scanner of the other windows finds it as it was.
// Values the port cannot take are refused before anything is applied.
#include <QDialog>
#include <optional>

#include "ZerbatSQL/shell/ConfRs232.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
namespace zbt::serial {
class PuertoSerie;
}

class FrmConfigRS232 : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QObject* MSCOM READ MSCOMObjeto WRITE setMSCOM)
 public:
  explicit FrmConfigRS232(QWidget* parent = nullptr);

  zbt::serial::PuertoSerie* MSCOM() const { return MSCOM_; }
  QObject* MSCOMObjeto() const;
  void setMSCOM(QObject* NuevoCOM);

  // The choices on screen applied to the port, stored and made the program's;
  // false (and a message saying which value) when one cannot be used.
  bool AplicarConf();
  void Aceptar();
  void Cancelar();
  void Restablecer();
  void TestScanner();
  void TestBascula();
  void Timer1_Timer();

  QComboBox *Puertos, *Baudios, *Paridad, *Bits, *Parada, *cmbUndMed;
  QLineEdit *txtPrefijoScanner, *txtPedirPeso, *TxtTEST;
  QCheckBox *chkUsarScannerSerial, *ChkEnviarEnter, *chkUsarBasculaSerial;
  QPushButton *cmdTestScanner, *cmdTestBascula, *Default, *CancelarBoton, *AceptarBoton, *AplicarBoton;
  QTimer* Timer1;
  // The last line settings applied, and what the running test reads.
  QString cSetting;
  QString Proposito = QStringLiteral("CODIGO");

 protected:
  void reject() override;

 private:
  void CrearControles();
  void Mostrar(const ConfRs232& c);
  void MostrarPuerto(const ConfRs232& c);
  // The five port values on screen, checked; nothing (and the message) when
  // one cannot be used.
  std::optional<ConfRs232> PuertoDePantalla();
  // Points the port at the screen's choices and opens it for a test.
  bool AbrirParaPrueba(const QString& aviso);
  void TerminarPrueba();
  void Restaurar();
  // The number a reading carries after its first n characters, up to its
  // last but one, as the tests show it (" 375").
  static QString NumeroLeido(const QString& lectura, int n);

  zbt::serial::PuertoSerie* MSCOM_ = nullptr;
  ConfRs232 aplicada_;
  // A test moved the port away from the applied settings / opened it.
  bool pruebaCambio_ = false;
  bool pruebaAbrio_ = false;
  QString lectura_;
};
