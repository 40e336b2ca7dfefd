/*
 * Stands in for a grid until something needs the real one. Setters pass through Poner, which
 * stores each value in its own slot or, once the grid exists, applies it at once. The first get
 * that obtains a grid replays the stored values into it. Operations that act on rows or return
 * results go through barra, which forces the grid into being, so the values they depend on should
 * be set before them.
 */
#include "ZerbatSQL/controls/RejillaDiferida.h"

#include "ZerbatSQL/controls/RejillaEsp.h"

// Returns null while there is no maker or the maker yields nothing; the stored values then stay
// for a later attempt.
RejillaEsp* RejillaDiferida::get() const {
  if (rejilla_ || !hacer_) return rejilla_;
  // The member is assigned before the replay, so a setter called back meanwhile reaches the new
  // grid instead of being stored.
  rejilla_ = hacer_();
  if (!rejilla_) return nullptr;
  // The replay follows slot order, not the order in which the setters were called. Emptying each
  // slot also releases what its function had captured.
  for (Valor& v : pendientes_) {
    if (v) v(*rejilla_);
    v = nullptr;
  }
  return rejilla_;
}

// Needs a maker that yields a grid, since the result is dereferenced directly.
RejillaBarra& RejillaDiferida::barra() const { return *get(); }

// Before the grid exists a repeated setter overwrites its slot: setTD("A") then setTD("B") hands
// over only "B".
void RejillaDiferida::Poner(Guardado cual, Valor valor) {
  if (rejilla_)
    valor(*rejilla_);
  else
    pendientes_[size_t(cual)] = std::move(valor);
}

void RejillaDiferida::setFrmCfg(zbt::app::cFormularioPtr frm) {
  Poner(kFrmCfg, [frm](RejillaBarra& r) { r.setFrmCfg(frm); });
}
void RejillaDiferida::setSecCfg(zbt::app::cSeccionPtr seccion) {
  Poner(kSecCfg, [seccion](RejillaBarra& r) { r.setSecCfg(seccion); });
}
void RejillaDiferida::setCmps(zbt::app::cCamposPtr campos) {
  Poner(kCmps, [campos](RejillaBarra& r) { r.setCmps(campos); });
}
void RejillaDiferida::setNombreTabla(const QString& tabla) {
  // The text is captured by value because the function may run long after the caller's string is
  // gone.
  Poner(kNombreTabla, [tabla](RejillaBarra& r) { r.setNombreTabla(tabla); });
}
void RejillaDiferida::setNombreLlave(const QString& llave) {
  Poner(kNombreLlave, [llave](RejillaBarra& r) { r.setNombreLlave(llave); });
}
void RejillaDiferida::setSePuedeInsertar(bool si) {
  Poner(kInsertar, [si](RejillaBarra& r) { r.setSePuedeInsertar(si); });
}
void RejillaDiferida::setSePuedeActualizar(bool si) {
  Poner(kActualizar, [si](RejillaBarra& r) { r.setSePuedeActualizar(si); });
}
void RejillaDiferida::setSePuedeEliminar(bool si) {
  Poner(kEliminar, [si](RejillaBarra& r) { r.setSePuedeEliminar(si); });
}
void RejillaDiferida::setEsPrincipal(bool si) {
  Poner(kEsPrincipal, [si](RejillaBarra& r) { r.setEsPrincipal(si); });
}
void RejillaDiferida::setComandosPrincipal(ComandosPrincipal comandos) {
  Poner(kComandosPrincipal, [comandos](RejillaBarra& r) { r.setComandosPrincipal(comandos); });
}
void RejillaDiferida::setEntornoDatos(zbt::ado::ZbtADO& ed) {
  // Captured by reference, unlike the other values: the environment must still be alive when the
  // grid is made.
  Poner(kEntornoDatos, [&ed](RejillaBarra& r) { r.setEntornoDatos(ed); });
}
void RejillaDiferida::setCN(zbt::ado::ConexionPtr cn) {
  Poner(kCN, [cn](RejillaBarra& r) { r.setCN(cn); });
}
void RejillaDiferida::setFormulario(const QString& codigo) {
  Poner(kFormulario, [codigo](RejillaBarra& r) { r.setFormulario(codigo); });
}
void RejillaDiferida::setClavePadre(const QString& campo) {
  Poner(kClavePadre, [campo](RejillaBarra& r) { r.setClavePadre(campo); });
}
void RejillaDiferida::setClaveHija(const QString& campo) {
  Poner(kClaveHija, [campo](RejillaBarra& r) { r.setClaveHija(campo); });
}
void RejillaDiferida::setSep(const QString& comilla) {
  Poner(kSep, [comilla](RejillaBarra& r) { r.setSep(comilla); });
}
void RejillaDiferida::setTD(const QString& td) {
  Poner(kTD, [td](RejillaBarra& r) { r.setTD(td); });
}
void RejillaDiferida::setConcepto(const QString& concepto) {
  Poner(kConcepto, [concepto](RejillaBarra& r) { r.setConcepto(concepto); });
}
void RejillaDiferida::setTercero(const QString& tercero) {
  Poner(kTercero, [tercero](RejillaBarra& r) { r.setTercero(tercero); });
}
void RejillaDiferida::setTituloSup(const QString& texto) {
  Poner(kTituloSup, [texto](RejillaBarra& r) { r.setTituloSup(texto); });
}
void RejillaDiferida::setTituloInf(const QString& texto) {
  Poner(kTituloInf, [texto](RejillaBarra& r) { r.setTituloInf(texto); });
}
void RejillaDiferida::setPrincipalModEdit(bool si) {
  Poner(kPrincipalModEdit, [si](RejillaBarra& r) { r.setPrincipalModEdit(si); });
}

// Visibility has no slot, so even hiding makes the grid.
void RejillaDiferida::setVisible(bool visible) { barra().setVisible(visible); }
void RejillaDiferida::Cargar(zbt::recordset::RecordsetPtr& rsSecun, const QVariant& Matriz,
                             const QVector<int16_t>& AnchoCols, const QVariant& Relacion) {
  // rsSecun is both read and replaced by the grid, so the call cannot be put off like a setter.
  barra().Cargar(rsSecun, Matriz, AnchoCols, Relacion);
}
void RejillaDiferida::ModoBt(bool ModEdicion) { barra().ModoBt(ModEdicion); }
void RejillaDiferida::MoverA(int32_t Posicion) { barra().MoverA(Posicion); }
zbt::vb::Currency RejillaDiferida::SubTotal(int32_t Operacion, int IdxCampo) const {
  // A const query can also be the call that makes the grid, which is why get and barra are const.
  return barra().SubTotal(Operacion, IdxCampo);
}
bool RejillaDiferida::Guardar(int Fila) { return barra().Guardar(Fila); }
// A grid not made yet has had nothing typed in it.
bool RejillaDiferida::TerminarEdicionCelda() { return !rejilla_ || rejilla_->TerminarEdicionCelda(); }
