#pragma once
// The splash window shown by "Acerca de ZerbatSQL": the program's version, its
// build date and comment, the platform, and the release notes on request.
#include <QDialog>

class QLabel;
class QPushButton;

class frmSplash : public QDialog {
  Q_OBJECT
 public:
  explicit frmSplash(QWidget* parent = nullptr);

  // "Notas versión": the [Notas] section of the version block in the text
  // viewer; nothing when it is empty.
  void cmdNotas_Click();
  // Double click on the product picture: the block's bytes written to
  // tmp/nv.txt of the program folder, read back, and its [NOTAS] shown.
  void ImgProd_DblClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* lblPlataforma = nullptr;
  QLabel* lblComentario = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* LblFecha = nullptr;
  QLabel* lblCompanyProduct = nullptr;
  QLabel* ImgProd = nullptr;
  QPushButton* cmdNotas = nullptr;
  QPushButton* CmdCerrar = nullptr;
};
