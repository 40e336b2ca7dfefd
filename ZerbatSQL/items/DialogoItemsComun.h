#pragma once
// What the item dialogs with a code box and record buttons (the counter,
// transfer, container-goods and order dialogs and their twins) do alike:
// closing with a line in hand, the record commands' way through the error
// box, the buttons' states by the items section's rights, the status bar's
// panels and the code box's keys and focus. A dialog says only whether a
// line is in hand and how one command runs; where dialogs differ in a step
// they share, their ReglasItems say how.
//
// The window's pieces (frames, buttons, the closing question) are those of
// MarcoItems.h.
#include <QString>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/documents/DialogoItems.h"
#include "ZerbatSQL/general/LargoColumnas.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/items/ComandosItems.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/ErrorStep.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class ZbtVistas;
namespace zbt::ado {
class ZbtADO;
}
namespace zbt::app {
class cSeccion;
}

// Where the dialogs differ in a shared step.
struct ReglasItems {
  // Exit (ComandoItems::Salir) with a line in hand asks the closing question; when
  // false it does nothing until the line is saved or cancelled.
  bool salirPregunta = true;
  // The position panel after a command: as the rows give it, counted from
  // 0, or only after a step not aborted, as the rows give it.
  enum class Posicion { ComoViene, DesdeCero, SoloSiSigue } posicion = Posicion::ComoViene;
  // Told when the load failed, as the dialog closes.
  QString errorCarga = QStringLiteral("Ocurrio un error cargando el Formulario Items");
  // The new-record window F3 (new) and F6 (the typed code) open from the
  // code box while a line is in hand ("" none: F3 does nothing then, and F6
  // is the box's own).
  QString ventanaProducto;
};

class DialogoItemsComun : public DialogoItems, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit DialogoItemsComun(const ReglasItems& reglas, QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override { contexto_ = contexto; }

  // The record command of a button index (ComandoItems: its buttons, keys and
  // callers press the same index).
  void cmdBD_Click(int Index);
  QString Panel(int n) const;
  // The search list over the typed words (F11; PorCodigo with Shift, Ctrl or Alt).
  virtual void Buscar(bool PorCodigo) = 0;
  // The buttons and boxes for "Edicion" or "Navegacion".
  virtual void EstadoBotones(const QString& Modo) = 0;

  zbt::recordset::RecordsetPtr RsPrimary;
  QLineEdit* txtCodigo = nullptr;
  QLabel* lblProducto = nullptr;
  QLabel* txtST0 = nullptr;
  std::map<int, QPushButton*> cmdBD;
  bool PresionoF1 = false;
  bool ErrorCarga = false;
  QString UltimoSQL;
  // What a save without a product is told.
  static const QString kSinProducto;

 protected:
  // Whether a line is being entered or edited.
  virtual bool LineaEnMano() const = 0;
  // Shows the line the rows stand on as a move to it shows it (its values
  // formatted, its product's caption, its stock): Index the move (0 first,
  // 1 previous, 2 next, 3 last; the rows already moved), -1 after a cancel.
  // With no line to show the boxes show their defaults.
  virtual void MostrarLinea(int Index) = 0;
  // Lets the line in hand go (its flags cleared, nothing written).
  virtual void SoltarLinea() = 0;
  // Any other command (never exit); false when it ends early, without the position.
  virtual bool Comando(int Index) = 0;
  // The command's step under the error box (what it throws told there);
  // nothing when the dialog declines the command before it.
  virtual std::optional<zbt::ui::StepResult> CorrerComando(int Index, const std::function<void()>& paso);
  // The items section allows new, edit and delete.
  bool Permitido(int Index) const;
  // The buttons and the code box for "Edicion" or "Navegacion" (any case);
  // nothing for another mode, otherwise whether it is edition.
  std::optional<bool> EstadoComun(const QString& Modo);
  static QString Posicion(const zbt::recordset::RecordsetPtr& rs, bool comoViene);
  // The code box locked (browsing) or open to typing, and looking it.
  static void BloquearCodigo(QLineEdit* caja, bool bloqueada);
  // False, told, with the cursor back in the code box, when it names no product.
  bool ConProducto();
  // False, told with the field's caption, when a value the section would
  // write does not read as its field's type (a number, a date, a flag).
  static bool ValoresLegibles(const zbt::app::cSeccion& seccion);
  // The limit of the number column tabla.columna, as the server describes
  // it; nothing when it does not. The columns are read once a dialog.
  std::optional<LimiteNumero> LimiteColumna(const QString& tabla, const QString& columna);
  // Why the text typed into the box captioned campo, written to
  // tabla.columna, breaks the line's rules (ValoresLinea.h: a number, within
  // its column and an amount, a unit value not negative, a discount from 0 to
  // 100 %); empty when it keeps them. comoMonto: the dialog reads it as an
  // amount, not as the digits typed.
  QString RechazoEnLinea(const QString& tabla, const QString& columna, const QString& texto, const QString& campo, bool comoMonto = true);
  // False, told, when the section's quantity, unit value or discount breaks
  // the line's rules (ValoresLinea.h).
  bool MontosEnLimite(const zbt::app::cSeccion& seccion);
  // False, told by the field's caption, when a text the section would write
  // does not fit its column or holds a character the column's set cannot
  // (ValoresLinea.h); nothing is written then.
  bool TextosEnColumna(const zbt::app::cSeccion& seccion);
  // The section's line under every rule before it is written: each value
  // reads as its type, the amounts and the texts fit their columns.
  bool ValoresEnRegla(const zbt::app::cSeccion& seccion) {
    return ValoresLegibles(seccion) && MontosEnLimite(seccion) && TextosEnColumna(seccion);
  }
  // A new line begins: editing, the code box with the focus, Save not the
  // default, no product, the boxes at their defaults.
  void EmpezarLinea();
  // Cancel: the line in hand let go and the line the rows stand on shown as
  // a move to it shows it, never the cancelled line's caption or the raw
  // values the boxes hold while editing.
  void CancelarLinea();
  // After a delete the rows stand at posicion, or on the last when fewer are left.
  static void Reubicar(zbt::recordset::Recordset& rs, qint64 posicion);

  // Makes txtCodigo in marco at l, t, w × h twips: large, centred, without
  // a frame, read-only until a line is in hand; an edit by the user drops
  // Save as the default and the search's mark, then calls alEditar.
  void CrearCajaCodigo(QWidget* marco, int l, int t, int w, int h, const std::function<void()>& alEditar = {});
  // The code box: its keys (true when taken), and its focus coming and going.
  bool TeclaCodigo(QKeyEvent* k);
  virtual void EnterCodigo() = 0;
  virtual void Ordenar(int Index) { cmdBD_Click(Index); }
  // A letter typed into the code box.
  virtual void CodigoTecleado() {}
  void CodigoConFoco();
  void CodigoSinFoco(QEvent* e);
  virtual bool ValidarCodigo() = 0;

  // The document the lines belong to (the opener's header, by its key
  // Llave) read again on ED() before a line is saved or deleted: another
  // workstation may have removed or approved it since the dialog opened.
  // False, told, when it did; nothing is written then.
  bool DocumentoVigente();
  // What escribir writes on ED() (false when its statement failed, the
  // reason left in ED()), under one guard, after the document's row is taken
  // (FOR UPDATE) and read again: another workstation's approval or delete
  // either waits until the line is committed or, committed first, refuses
  // it (told). A deadlock asks to run it all again.
  enum class EnDocumento { Escrito, Fallido, Rechazado };
  EnDocumento EscribirEnDocumento(const std::function<bool()>& escribir);
  // The document as read now (Bloquear: its row taken until the
  // transaction on ED() ends: a save holding its own guard takes it so),
  // and the refusal told when it takes no change (true then).
  Vigencia LeerDocumento(bool Bloquear);
  bool AvisarDocumento(Vigencia v);

  // The documents window's data environment: the lines go where the header
  // goes (the session's while no window lends one).
  zbt::ado::ZbtADO& ED() const;
  zbt::ado::ZbtADO& EDSesion() const;
  ZbtVistas& Vistas() const;

  bool PuedeCerrar();
  // The status panels in barra, each of its least width in twips.
  void CrearPaneles(QStatusBar* barra, std::initializer_list<int> anchos);
  void SetPanel(int n, const QString& texto);
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

  ContextoVentana contexto_;
  std::vector<QLabel*> paneles_;
  bool cerrando_ = false;
  // The load stopped on purpose: the dialog closes as it is shown, untold.
  bool cargaDetenida_ = false;
  ReglasItems reglas_;
  // The code the last lookup found, so leaving the box does not ask again
  // and a save knows whether the box holds a line looked up.
  QString codigoValido_;

 private:
  // Whether the document's table carries an approval and a pre-approval
  // mark, read once.
  std::optional<MarcasDocumento> marcas_;
  std::optional<LargosColumnas> columnas_;
  void Salir();
  void AbrirProducto(int Modo);
};
