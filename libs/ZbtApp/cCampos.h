#pragma once
// The field definitions of one section of a loaded form, with the tables their
// values are saved to (Tbls).
#include "libs/ZbtApp/TablasPrmt.h"
#include "libs/ZbtApp/ZbtCamposSL.h"

namespace zbt::app {

class cCampos : public ZbtCamposSL {
 public:
  TablasPrmt& Tbls() { return tbls_; }
  const TablasPrmt& Tbls() const { return tbls_; }

  // A row of the table "campos" read as the definition text would give it:
  // the columns of the table under the names of the text's field table.
  cCampoPtr AddCampoTabla(const FilaDatos& fila);

  // The field table as a data set: IndexC, NomCampo, Tabla, Campo (Null when
  // the field is not saved), Tipo and Origen.
  recordset::RecordsetPtr rsg() const;

 protected:
  void alRegistrar(const cCampo& c) override;

 private:
  TablasPrmt tbls_;
};

using cCamposPtr = std::shared_ptr<cCampos>;

}  // namespace zbt::app
