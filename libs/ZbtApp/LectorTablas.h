#pragma once
// Builds a form definition from the rows of the tables "formularios" and
// "campos", the same model a definition text gives.
#include <QString>
#include <optional>
#include <vector>

#include "libs/ZbtApp/FilaDatos.h"
#include "libs/ZbtApp/cFormulario.h"

namespace zbt::app {

// Where the rows come from (the data environment, in the program).
class FuenteTablas {
 public:
  virtual ~FuenteTablas() = default;
  virtual std::optional<FilaLista> formulario(const QString& IdForm) = 0;
  // The row whose ObjetoSQL names a secondary section.
  virtual std::optional<FilaLista> formularioPorObjeto(const QString& ObjetoSQL) = 0;
  // The rows of a form in IndexC order.
  virtual std::vector<FilaLista> campos(const QString& IdForm) = 0;
};

// Nothing when the form has no row (nothing is shown: the caller tells).
cFormularioPtr LeerDefinicionTablas(FuenteTablas& fuente, const QString& CodForm);

}  // namespace zbt::app
