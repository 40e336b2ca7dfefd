#pragma once
// The note editor: a multi-line note edited as a list of lines. A line is
// typed and added with "+", taken back for editing with "-", and F11 fills it
// from the company's bank accounts. The opener sets Nota, shows the dialog
// modally and, when Ok, reads Nota back. The accounts are read on the data
// environment the window is given.
#include <QDialog>

#include "ZerbatSQL/contexto/ContextoVentana.h"

class QListWidget;
class QLineEdit;
class QPushButton;

class DlgNota : public QDialog, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(QString Nota READ Nota WRITE setNota)
  Q_PROPERTY(bool Ok MEMBER Ok)
 public:
  explicit DlgNota(QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override { contexto_ = contexto; }

  bool Ok = false;
  // The lines not blank, joined with CR LF.
  QString Nota() const;
  // Apostrophes removed, upper case, one trimmed line per non-blank line.
  void setNota(const QString& texto);

  QListWidget* ListaF() const { return ListaF_; }
  QLineEdit* txtCampo() const { return txtCampo_; }
  QPushButton* CmdMas() const { return CmdMas_; }
  QPushButton* CmdMenos() const { return CmdMenos_; }

  void CmdMas_Click();
  void CmdMenos_Click();
  void cmdAceptar_Click();
  void CmdCancelar_Click();
  // F11 in the text box: the bank-account pick list.
  void BuscarCuentaBancaria();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QListWidget* ListaF_;
  QLineEdit* txtCampo_;
  QPushButton* CmdMas_;
  QPushButton* CmdMenos_;
  ContextoVentana contexto_;
};
