#pragma once
// "Interface Contable", the posting screen: the accountant posts in one run
// the entry or the exit documents of the working date (listed in the grid
// first), a level-5 user pre-approves the day or reverts its pre-approval,
// and the sales side exports the point-earning lines of a period and prints
// the fiscal summary, whole or one report per sales document of the day.
//
// The window is a child of the main window, opened maximised by the
// launcher from the definition whose FormPrg names it; it uses nothing of
// that definition but its title. It never counts as a data window
// (EsFormDatos false). The exit button is the default and cancel button:
// Enter and Esc press it, except that Esc belongs to the print while a
// report is printed record by record; the window sees that Esc before its
// controls and the print asks about it before the next record.
//
// While one of its commands runs (a posting run, a print, their questions),
// its buttons start nothing else.
#include <QWidget>
#include <array>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "platform/recordset/Recordset.h"

class QGroupBox;
class QFrame;
class QPushButton;
class RejillaEsp;
class ImpresionPorRegistro;

class frmInterface : public QWidget, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(bool EsFormDatos READ EsFormDatos)

 public:
  explicit frmInterface(QWidget* parent = nullptr);
  ~frmInterface() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  bool EsFormDatos() const { return false; }
  // A per-record print is under way; Esc was pressed during it.
  bool Imprimiendo() const;
  bool CancelarImpresion() const;

  // The documents the last run listed.
  zbt::recordset::RecordsetPtr RsDocumentos;

  // The handlers, as the controls call them.
  void cmdContab_Click(int Index);
  void cmdAP_Click(int Index);
  void Picture1_Click();
  void cmdExportar_Click();
  void cmdInformes_Click();
  void cmdSalir_Click();

  QPushButton* cmdContab(int i) const { return cmdContab_[i]; }
  QPushButton* cmdAP(int i) const { return cmdAP_[i]; }
  QPushButton* cmdExportar() const { return cmdExportar_; }
  QPushButton* cmdInformes() const { return cmdInformes_; }
  QPushButton* cmdSalir() const { return cmdSalir_; }
  QFrame* Picture1() const { return Picture1_; }
  RejillaEsp* RejillaDoc() const { return RejillaDoc_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // Refused while a command runs: a print lets window events through.
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  void Construir();
  void ImprimirRegistroARegistro(const struct OpcionesImpresion& opciones);
  bool NivelCinco() const;

  ContextoVentana contexto_;
  std::array<QPushButton*, 2> cmdContab_{};
  std::array<QPushButton*, 2> cmdAP_{};
  QPushButton* cmdExportar_ = nullptr;
  QPushButton* cmdInformes_ = nullptr;
  QPushButton* cmdSalir_ = nullptr;
  QFrame* Picture1_ = nullptr;
  QGroupBox* FraDoc_ = nullptr;
  RejillaEsp* RejillaDoc_ = nullptr;
  std::unique_ptr<ImpresionPorRegistro> impresion_;
  bool ocupado_ = false;
  bool salirCancela_ = true;  // Esc presses cmdSalir
  bool maximizada_ = false;
};
