#pragma once
// The contract between the documents window and its item dialogs, the
// modal windows where a document's lines are entered (one class per family,
// registered by class name: "FrmItemsFV", "FrmItemsCT"...).
//
// The window makes one dialog per opening (CrearVentana, with its own
// context), sets the dialog's variables one by one in the contract's order
// (the family's own first: FUENTE, Conte, Contenedor and CodTercero where
// the choice gives them; then EsNuevoM, FrmCfg, SecCfg, CodInicial, TC,
// Llave, TipDoc, VariableFP and last FrmPadre), telling the dialog after
// each one (VariableFijada). The dialog loads as it is first shown modally,
// so its load sees every variable. When it closes the window reads
// Imprimir and deletes it.
//
// While shown, the dialog works on the document through the parent
// services (PadreItems): the toolbar, the item rows, the subtotal boxes and
// the credit control.
#include <QDialog>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "libs/ZbtApp/cFormulario.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"

class BotonesStandard;
class MatrizCampos;
namespace zbt::ado {
class ZbtFuente;
}

// What an item dialog may use of the window that opened it.
class PadreItems {
 public:
  virtual ~PadreItems() = default;
  virtual BotonesStandard& Botones() = 0;
  // The document's item rows (the toolbar's detail records).
  virtual zbt::recordset::RecordsetPtr RsSecondary() = 0;
  virtual MatrizCampos& txtST() = 0;
  // The value of the subtotal box of that title.
  virtual zbt::vb::Currency SubTotal(const QString& NombreST) = 0;
  // Whether a change raising the document total by NuevoValor may be made
  // (the client's credit).
  virtual bool PuedeAdicionar(zbt::vb::Currency NuevoValor) = 0;
  // The client's credit plan and the credit the dialog shows as available.
  virtual void ActualizarPlan(QString& Codigo, zbt::vb::Currency& Disponible) = 0;
};

// The variables of the contract, in the order the window sets them.
enum class VariableItems { FUENTE, Conte, Contenedor, CodTercero, EsNuevoM, FrmCfg, SecCfg, CodInicial, TC, Llave, TipDoc, VariableFP, FrmPadre };

class DialogoItems : public QDialog {
  Q_OBJECT
 public:
  using QDialog::QDialog;

  bool EsNuevoM = false;
  zbt::app::cFormularioPtr FrmCfg;
  zbt::app::cSeccionPtr SecCfg;  // the items section
  QString CodInicial;            // the product of the current item row
  std::uint8_t TC = 1;           // the price list of the document's client
  QVariant Llave;                // the document's key
  QString TipDoc;
  QString VariableFP;            // the payment form's class
  PadreItems* FrmPadre = nullptr;
  zbt::ado::ZbtFuente* FUENTE = nullptr;  // the document type, for the families given it
  QString Conte, Contenedor, CodTercero;
  // Set by the dialog when the user asked to print the document.
  bool Imprimir = false;

  // Told as each variable has been set.
  virtual void VariableFijada(VariableItems) {}
  // The public methods every dialog has: the current line shown (Limpiar
  // empties the fields), its position in the status bar, a product code
  // looked up and shown.
  virtual void Mostrar(bool Limpiar) = 0;
  virtual void PosRS() = 0;
  virtual bool EstaEnLista(const QString& Codigo, const QString& QueryTEXT) = 0;

 protected:
  // The dialog's load, run once as it is first shown.
  virtual void Cargar() = 0;
  void showEvent(QShowEvent* e) override;

 private:
  bool cargado_ = false;
};

// The class of the item dialog a definition asks for: its InterfaceItems (any
// case, spaces around ignored) or else its main section's object; nothing
// when neither names one. ConFuente tells whether the dialog is handed the
// document type. Metodo is the record's (1: goods entered by lots).
std::optional<QString> DialogoItemsDe(const QString& InterfaceItems, const QString& ObjetoSQL, int Metodo,
                                      bool* ConFuente = nullptr);
