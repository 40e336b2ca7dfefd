#pragma once
// The tip of the day: one tip of TIPOFDAY.TXT (program folder, one tip per
// line) chosen at random, another on request, and the check box that decides
// whether tips are shown at start.
#include <QDialog>
#include <QRandomGenerator>
#include <QStringList>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

class frmTip : public QDialog {
  Q_OBJECT
 public:
  // Loads the tips of the program folder and shows one.
  explicit frmTip(QWidget* parent = nullptr);

  // False when the file name is empty or the file does not exist.
  bool CargarSugerencias(const QString& Archivo);
  // Chooses a tip at random (every tip equally likely) and shows it.
  void MostrarSiguiente();
  QString TextoMostrado() const;
  int NumeroSugerencia() const { return actual_; }
  const QStringList& Sugerencias() const { return tips_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void guardarPreferencia(bool mostrar);

  QStringList tips_;
  int actual_ = 0;
  int anchoPanelDer_ = 0;
  QRandomGenerator azar_;
  QWidget* PanelInf = nullptr;
  QCheckBox* chkLoadTipsAtStartup = nullptr;
  QWidget* PanelDer = nullptr;
  QPushButton* cmdNextTip = nullptr;
  QPushButton* cmdOK = nullptr;
  QFrame* Display = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lblTipText = nullptr;
};
