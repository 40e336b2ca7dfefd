#pragma once
// The page range dialog of the preview: all pages, the page on screen, or a
// list of pages and ranges. The caller sets TotalPaginas, runs it modally and
// reads Paginas: "TODO", "ACTUAL", a list joined by ", ", or "" (nothing).
#include <QDialog>
#include <QString>

class QLineEdit;
class QRadioButton;
class QPushButton;

namespace zbt::report {

class frmPrinter : public QDialog {
  Q_OBJECT
 public:
  explicit frmPrinter(QWidget* parent = nullptr);

  QString Paginas;
  int TotalPaginas = 0;

  QRadioButton* chkPaginas(int i) const { return opciones_[i]; }
  QLineEdit* txtPag() const { return txtPag_; }
  QPushButton* cmdImprimir() const { return imprimir_; }
  QPushButton* cmdCerrar() const { return cerrar_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void alImprimir();
  void alCerrar();

  QRadioButton* opciones_[3] = {};
  QLineEdit* txtPag_ = nullptr;
  QPushButton* imprimir_ = nullptr;
  QPushButton* cerrar_ = nullptr;
};

}  // namespace zbt::report
