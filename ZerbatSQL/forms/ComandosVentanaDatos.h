#pragma once
// What the master-detail and documents windows share beside their record
// toolbar: the keys they take before their controls, where the definition
// comes from (Ctrl+Shift+F9), the approval of the shown record (Ctrl+F5),
// the look-up variables the field controls ask for, and the header saved
// as the item grid takes the focus.
#include <QRect>
#include <QString>
#include <memory>

class BotonesStandard;
class Campo;
class MatrizCampos;
class QKeyEvent;
class QWidget;
struct ContextoVentana;
namespace zbt::app {
class cFormulario;
}
namespace zbt::ado {
class ZbtADO;
}

// Another window of the session beside the caller: the class created with
// the caller's context on the data environment given and the definition it
// shows, then handed to the window host (or shown by itself without one);
// a window that refused its load is dropped.
void AbrirVentanaDeSesion(const ContextoVentana& contexto, zbt::ado::ZbtADO* ed, const QString& clase,
                          const std::shared_ptr<zbt::app::cFormulario>& definicion);

// Esc without Shift, Ctrl or Alt.
bool EsEscape(const QKeyEvent* k);
// The key's Shift, Ctrl and Alt, the others left out.
Qt::KeyboardModifiers Modificadores(const QKeyEvent* k);
// One Tab keystroke to the focused control (or `desde`): the focus moves as
// the user's own Tab moves it, the field it leaves checked first.
void EnviarTab(QWidget* desde = nullptr);

// Enter in a field with a look-up: the typed value is looked up; one it
// does not hold, in a field whose list is forced, opens the list (a pick
// moves on by itself); otherwise the focus moves on to the next field.
void EnterConBusqueda(Campo& c);

// Ctrl+Shift+F9: "Este formulario [code(-company type)] esta definido en"
// the database or the resource file.
void MostrarOrigenDefinicion(const zbt::app::cFormulario& f, int CodTipoEmpresa);

// Ctrl+F5: the approval dialog of the toolbar's shown record, on the
// toolbar's data environment; nothing without a current record.
void AbrirAprobacion(QWidget* padre, const ContextoVentana& contexto, BotonesStandard& b);

// The subtotal boxes of a data window's band, in the frame fraST: box 0 at
// the place given (twips), "SubTotal" in the "SubTotal" style, 1400 twips of
// title and 2500 of text; the toolbar loads the others.
std::unique_ptr<MatrizCampos> CajasSubTotal(QWidget* fraST, const QRect& lugarTwips);
// Each box as wide as its title and text, at the left given (twips); gives
// the widest box in pixels.
int DisponerCajasSubTotal(MatrizCampos& cajas, int izquierdaTwips);

// A data window is closing: a record in hand keeps it open ("Hay cambios
// sin guardar", the window to the front). True when the close goes on.
bool CierreSinPendientes(QWidget& ventana, BotonesStandard& b);

// A look-up variable of a field control: the text of the field of that name
// (any case); an empty "TIPOCOMPROBANTE" is no value; "CLIENTE" gives "CV"
// when no field has it; any other unknown name is told.
void BuscarDatoCampos(MatrizCampos& campos, const QString& Variable, QString& Valor, bool& Ok);

// The record in hand saved as the focus goes from the header to the item
// grid; it stays in hand (edited) so its items are typed against a header
// that exists. False when the save failed (the toolbar told why).
bool GuardarCabecera(BotonesStandard& b);
