#pragma once
// The printer test page window: two pages to the program's current printer,
// each with one line of text centred on it. Nothing of the program opens it.
#include <QWidget>

class QLabel;

class FrmReport : public QWidget {
  Q_OBJECT
 public:
  explicit FrmReport(QWidget* parent = nullptr);
  // Prints the two test pages and tells the user; a printer that cannot take
  // the job gives the printing problem message instead.
  void ImprimirPrueba();

 private:
  QLabel* DocView_ = nullptr;
};

void RegistrarVentanasHerramientas();
