#pragma once
// Product codes generated from the product form: a few characters taken from
// its fields followed by a consecutive that continues the highest code of
// table productos with the same beginning. The pattern is the row "CodProd"
// of table configuracion (section GENERAL, key ForGenCodigo: CATCON,
// CATCONS, CATCONSE, CATCONSEC, CATNOMCON or PERSONALIZADO with sections
// Grupo1, Grupo2 ... of Origen, IdxCampo and Largo). It is read once on the
// data environment passed in and kept for the rest of the session.
//
// Errors (a field index the form does not have, a code longer than 255, a
// statement that fails, a consecutive that has run out of digits) raise
// zbt::vb::VbError for the saving command's handler.
#include <QString>
#include <functional>

namespace zbt::ado {
class ZbtADO;
}
class Sesion;

// What the generator reads of the product form's field controls.
class CamposProducto {
 public:
  virtual ~CamposProducto() = default;
  virtual int Count() const = 0;
  // The field's value as text.
  virtual QString Texto(int Indice) const = 0;
  // The text shown beside a lookup field.
  virtual QString Descripcion(int Indice) const = 0;
};

// The current code when it already fits the pattern, else a new code in
// upper case; "" when no pattern is configured or it is not one of the six.
// ED: the data environment the pattern and codes are read on; the pattern is
// kept in the session once read.
QString GenerarCodigoProducto(zbt::ado::ZbtADO& ED, Sesion& sesion, const CamposProducto& Campos, const QString& CodigoActual);

// The consecutive after the highest value the statement gives in its first
// column, with Digitos digits. When the highest value already has all nines
// the user is told to add digits and the call raises error 6 instead of
// starting again from zero.
QString SiguienteCodigo(zbt::ado::ZbtADO& ED, const QString& Sentencia, int Digitos);

// Saves a new product under a generated code: Guardar(code) writes the row
// on ED. When another workstation saved the same code meanwhile (duplicate
// key), a new code is drawn and the save tried again, up to ten times. The
// code saved, or "" when the save failed (ED keeps the error); a code typed
// by the user that fits the pattern is never changed.
QString GuardarConCodigoProducto(zbt::ado::ZbtADO& ED, Sesion& sesion, const CamposProducto& Campos, const QString& CodigoActual,
                                 const std::function<bool(const QString& Codigo)>& Guardar);
