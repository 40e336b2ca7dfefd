#pragma once
// ZbtFuente: one document type, a row of table comprobantes, and the
// numbering it is given by: a resolution tied to a cash box when the type
// manages resolutions, else the branch's counter in comprobantes_consec.
// Setting ID loads the row; the object exists also when the code is empty or
// names no type (every flag then reads False).
#include <QString>

namespace zbt::ado {

class ZbtADO;

class ZbtFuente {
 public:
  void setED(ZbtADO* ed) { ed_ = ed; }
  ZbtADO* ED() const { return ed_; }
  void setID(const QString& id);
  QString ID() const { return id_; }
  bool Existe() const { return existe_; }

  // Prepares the numbering for that cash box (-1 none) and branch; False with
  // the reason in MsgError.
  bool ConfigConsec(int CAJA, int SUCURSAL, QString& MsgError);

  bool ManejaResoluciones() const { return manejaResoluciones_; }
  bool ConsecutivoManual() const { return consecutivoManual_; }
  bool ManejaIVA() const { return manejaIVA_; }
  bool AfectaCostos() const { return afectaCostos_; }
  bool AfectaCostoDtoFn() const { return afectaCostoDtoFn_; }
  bool Interface() const { return interface_; }
  bool FormEspecifico() const { return formEspecifico_; }

  // What ConfigConsec prepared, for NuevoComprobante.
  int Caja() const { return caja_; }
  int Sucursal() const { return sucursal_; }
  QString PrefijoSucursal() const { return prefijo_; }
  QString FormatoSucursal() const { return formato_; }

  // The counter written as the branch numbers its documents: prefix and "-"
  // (neither when the prefix is empty) and the number in the branch format.
  QString Escribir(qint64 numero) const;

 private:
  ZbtADO* ed_ = nullptr;
  QString id_;
  bool existe_ = false;
  bool manejaResoluciones_ = false, consecutivoManual_ = false, manejaIVA_ = false, afectaCostos_ = false,
       afectaCostoDtoFn_ = false, interface_ = false, formEspecifico_ = false;
  int caja_ = -1;
  int sucursal_ = 0;
  QString prefijo_;
  QString formato_;
};

}  // namespace zbt::ado
