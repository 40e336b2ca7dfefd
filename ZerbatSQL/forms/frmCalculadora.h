#pragma once
// "Calculadora": the keypad with large keys that fills a numeric field. The
// user starts from a value, chains the four operations on typed numbers and
// returns the result. Set ValorInicial, exec, read Acepto and Acum, delete:
// accepting (ENTER twice) and cancelling (Esc) only hide the dialog.
// Results are doubles; a division by zero gives 0.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QLabel;

class frmCalculadora : public QDialog {
  Q_OBJECT
  Q_PROPERTY(double ValorInicial WRITE setValorInicial)
  Q_PROPERTY(bool Acepto MEMBER Acepto)
  Q_PROPERTY(double Acum MEMBER Acum)
 public:
  explicit frmCalculadora(QWidget* parent = nullptr);

  void setValorInicial(double v);
  double Acum = 0;
  bool Acepto = false;
  double NewValDisp = 0;

  QLineEdit* Display() const { return display_; }
  QPushButton* CmdAceptar() const { return aceptar_; }
  QString Estado() const;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // A key as the dialog sees it before the display; true when it is taken.
  bool Tecla(QKeyEvent* e);
  void InsertarTexto(const QString& Texto);
  void AplicarOperador(QChar Op);
  void Decimal();
  void Aceptar();
  void Cancelar();

  QLineEdit* display_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QLabel* status_ = nullptr;
  QChar OperacionPendiente;
  QChar NuevaOperacion;
  bool PrimerValor = true;
  int EstadoEntrada = 0;  // 0 start, 1 digit, 2 decimal separator, 3 operation just applied
};
