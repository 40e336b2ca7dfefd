#pragma once
// The definition tables read through the session's data environment.
#include "libs/ZbtApp/LectorTablas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::app {

class FuenteTablasADO : public FuenteTablas {
 public:
  explicit FuenteTablasADO(ado::ZbtADO* ed) : ed_(ed) {}
  ado::ZbtADO* entorno() const { return ed_; }

  std::optional<FilaLista> formulario(const QString& IdForm) override;
  std::optional<FilaLista> formularioPorObjeto(const QString& ObjetoSQL) override;
  std::vector<FilaLista> campos(const QString& IdForm) override;

  // The text of a definitions table's row (column "form", key "CodForm"); "" when none.
  QString textoDefinicion(const QString& tabla, const QString& nombre);

 private:
  std::optional<FilaLista> primeraFila(const QString& sql);
  ado::ZbtADO* ed_;
};

}  // namespace zbt::app
