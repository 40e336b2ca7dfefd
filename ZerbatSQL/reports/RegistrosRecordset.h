#pragma once
// The program's recordsets as the report library reads them: the company data
// set and a report's data rows. The adapter shares the recordset, so the
// library reads the record the generator stands on and a move through the
// library (the company of the session) moves the recordset itself.
#include <memory>

#include "ZbtReportes/modelo/Registros.h"
#include "platform/recordset/Recordset.h"

class RegistrosRecordset : public zbt::report::Registros {
 public:
  explicit RegistrosRecordset(zbt::recordset::RecordsetPtr rs) : rs_(std::move(rs)) {}

  int RecordCount() const override;
  bool bof() const override;
  bool eof() const override;
  void moverA(int posicion) override;
  int cantidadCampos() const override;
  QString nombreCampo(int indice) const override;
  QVariant valor(int indice) const override;
  QVariant valor(const QString& nombreCampo) const override;

  const zbt::recordset::RecordsetPtr& recordset() const { return rs_; }

 private:
  zbt::recordset::RecordsetPtr rs_;
};

// The adapter over rs, or nothing for no recordset.
std::shared_ptr<zbt::report::Registros> ComoRegistros(const zbt::recordset::RecordsetPtr& rs);
