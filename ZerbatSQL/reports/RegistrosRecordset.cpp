/*
 * Passes the report library's reads and moves on to the shared recordset. It keeps no position or
 * copy of its own, so each answer reflects the recordset at that moment.
 */
#include "ZerbatSQL/reports/RegistrosRecordset.h"

#include "platform/recordset/RecordsetError.h"

using zbt::recordset::Recordset;

int RegistrosRecordset::RecordCount() const { return static_cast<int>(rs_->recordCount()); }
bool RegistrosRecordset::bof() const { return rs_->bof(); }
bool RegistrosRecordset::eof() const { return rs_->eof(); }
void RegistrosRecordset::moverA(int posicion) { rs_->setAbsolutePosition(posicion); }
int RegistrosRecordset::cantidadCampos() const { return rs_->fieldCount(); }

QString RegistrosRecordset::nombreCampo(int indice) const {
  // An index out of range gives an empty name and never reaches at().
  if (indice < 0 || indice >= rs_->fieldCount()) return {};
  return rs_->fields().at(indice).name;
}

QVariant RegistrosRecordset::valor(int indice) const { return rs_->value(indice); }
QVariant RegistrosRecordset::valor(const QString& nombreCampo) const { return rs_->value(nombreCampo); }

std::shared_ptr<zbt::report::Registros> ComoRegistros(const zbt::recordset::RecordsetPtr& rs) {
  // Stops a null here, because the adapter's methods dereference rs_ untested.
  if (!rs) return nullptr;
  return std::make_shared<RegistrosRecordset>(rs);
}
