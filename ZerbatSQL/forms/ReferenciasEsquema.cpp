#include "ZerbatSQL/forms/ReferenciasEsquema.h"

#include <map>

#include "ZerbatSQL/basedatos/ReferenciasTablas.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/toolbar/ReferenciasMaestro.h"

void RegistrarReferenciasEsquema() {
  static const bool registrado = [] {
    // Keyed by the lower-case table name, so each table gets one behaviour
    // of each kind whatever order the lines come in.
    std::map<QString, std::vector<Dependiente>> dependientes;
    std::map<QString, std::vector<Referencia>> referencias;
    for (const ColumnaReferencia& c : ColumnasReferencia()) {
      const MaestroReferido* m = MaestroReferidoDe(QString::fromLatin1(c.maestro));
      if (!m) continue;
      // A role's rows share its master's key: deleting that master is
      // refused by what names the role too.
      const QString borrado = QString::fromLatin1(m->de ? m->de : m->tabla).toLower();
      dependientes[borrado].push_back({c.tabla, c.columna, c.condicion, c.columnaMaestro});
      if (!c.libre)
        referencias[QString::fromLatin1(c.tabla).toLower()].push_back(
            {c.columna, m->tabla, c.columnaMaestro ? c.columnaMaestro : m->llave, m->nombre, c.ninguno});
    }
    for (auto& [tabla, lista] : dependientes) {
      Comportamiento c;
      c.barra.Dependencias = SinDependientes(std::move(lista));
      RegistrarComportamiento(Por::Tabla, tabla, std::move(c));
    }
    for (auto& [tabla, lista] : referencias) {
      Comportamiento c;
      c.barra.AlGuardar = ReferenciasVigentes(std::move(lista));
      RegistrarComportamiento(Por::Tabla, tabla, std::move(c));
    }
    return true;
  }();
  (void)registrado;
}
