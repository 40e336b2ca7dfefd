#pragma once
// "Libros Oficiales": the company's official books (the journal, the ledger
// and balance book, the inventory and balance book). The user picks a book
// and prints it: the window asks the print options for the book's report
// family ("06Generar" + its report name) and has the report generator show
// the chosen definition in its preview, whatever destination the options
// returned; the definitions take their data and month from their own views.
//
// Child of the main window, opened maximised by the launcher; never a data
// window. The exit button is the default and cancel button, asking first;
// while a book is printed Esc does not reach it.
#include <QWidget>
#include <array>

#include "ZerbatSQL/contexto/ContextoVentana.h"

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class frmLibros : public QWidget, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(bool EsFormDatos READ EsFormDatos)
  Q_PROPERTY(bool Cancelado READ Cancelado)

 public:
  explicit frmLibros(QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override;
  bool EsFormDatos() const { return false; }
  bool Cancelado() const { return false; }

  // Row i: {"", name shown, report name}; rows 3 and 4 empty.
  std::array<std::array<QString, 3>, 5> Libros;

  void ListLibros_Click();
  void Cmd1_Click(int Index);
  void cmdSalir_Click();
  // Whether Esc presses the exit button now.
  bool SalirCancela() const { return salirCancela_; }

  QListWidget* ListLibros() const { return ListLibros_; }
  QLabel* lblInfo(int i) const { return lblInfo_[i]; }
  QLabel* Lbl1(int) const { return Lbl1_; }
  QPushButton* Cmd1(int) const { return Cmd1_; }
  QPushButton* cmdSalir() const { return cmdSalir_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  void Construir();
  void AjustarInfo();

  ContextoVentana contexto_;
  QGroupBox* Frame1_ = nullptr;
  QGroupBox* fraInfo_ = nullptr;
  QGroupBox* Frame2_ = nullptr;
  QListWidget* ListLibros_ = nullptr;
  std::array<QLabel*, 3> lblInfo_{};
  QPushButton* Cmd1_ = nullptr;
  QLabel* Lbl1_ = nullptr;
  QFrame* barra_ = nullptr;
  QPushButton* cmdSalir_ = nullptr;
  bool salirCancela_ = true;
  bool maximizada_ = false;
};
