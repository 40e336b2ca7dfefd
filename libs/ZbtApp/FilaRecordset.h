#pragma once
// The data sets of the data environment as the library reads them: the
// current row of a recordset, the user's launcher rows, and a section's field
// table handed out as a recordset.
#include "libs/ZbtApp/FilaDatos.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtApp/cCampos.h"
#include "platform/recordset/Recordset.h"

namespace zbt::app {

// The current row; a missing column raises 3265, a recordset at BOF/EOF 3021.
class FilaRecordset : public FilaDatos {
 public:
  explicit FilaRecordset(recordset::RecordsetPtr rs) : rs_(std::move(rs)) {}
  bool existe(const QString& columna) const override;
  QVariant valor(const QString& columna) const override;
  QStringList columnas() const override;

 private:
  recordset::RecordsetPtr rs_;
};

// FormsRS: the launcher rows, positioned on the menu item a form is opened for.
class MenuRecordset : public FilasMenu {
 public:
  explicit MenuRecordset(recordset::RecordsetPtr rs) : rs_(std::move(rs)), fila_(rs_) {}
  bool buscarItem(const QString& IdItem) override;
  const FilaDatos* actual() const override;
  const recordset::RecordsetPtr& recordset() const { return rs_; }

 private:
  recordset::RecordsetPtr rs_;
  FilaRecordset fila_;
};

// rsg: one row per field with IndexC, NomCampo, Tabla, Campo (Null when the
// field is not saved), Tipo and Origen.
recordset::RecordsetPtr camposComoRecordset(const cCampos& campos);

}  // namespace zbt::app
